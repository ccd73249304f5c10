#pragma once

#include "scores/HiScores.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace scores::testing {

// A file's or a table's bytes, as the score file holds them.
using Bytes = std::string;

inline Bytes ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

// The names in a folder.
inline std::set<std::string> Names(const std::filesystem::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

inline Bytes TableBytes(const HiScoreTable& table) {
    return Bytes(reinterpret_cast<const char*>(table.data()), kScoreFileBytes);
}

// A table holding one result.
inline HiScoreTable Table(const char* name, int32_t points) {
    HiScoreTable table{};
    InsertScore(table, name, points);
    return table;
}

} // namespace scores::testing
