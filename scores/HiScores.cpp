/*
 * Makes room for a result by moving lower rows down one place, dropping the last. Names are cut at
 * their first zero byte on reading and storing, so a ten-byte name needs no terminator.
 */
#include "scores/HiScores.h"

#include <algorithm>

namespace scores {

namespace {

// Writes the name's bytes and its terminator when it has one; the bytes after it are kept.
void CopyName(char (&destination)[kNameSize], std::string_view name) {
    std::copy(name.begin(), name.end(), destination);
    if (name.size() < kNameSize) {
        destination[name.size()] = '\0';
    }
}

std::string_view CNameBytes(std::string_view bytes) {
    bytes = bytes.substr(0, std::min(bytes.size(), kNameSize));
    return bytes.substr(0, std::min(bytes.find('\0'), bytes.size()));
}

} // namespace

std::string_view NameBytes(const HiScoreEntry& entry) {
    return CNameBytes(std::string_view(entry.Name, kNameSize));
}

void InsertScore(HiScoreTable& table, std::string_view nameBytes, int32_t score) {
    // Equal points stay ahead of the newcomer, and a negative score finds no row.
    auto lower = std::find_if(table.begin(), table.end(), [score](const HiScoreEntry& entry) {
        return static_cast<int32_t>(entry.Points) < score;
    });
    if (lower == table.end()) {
        return;
    }
    // Runs upwards from the last row so each entry is copied before being overwritten.
    for (auto j = table.end() - 1; j != lower; --j) {
        j->Points = (j - 1)->Points;
        CopyName(j->Name, NameBytes(*(j - 1)));
    }
    // 70000 is ranked as 70000 but stored as 4464.
    lower->Points = static_cast<uint16_t>(static_cast<uint32_t>(score) & 0xFFFFu);
    CopyName(lower->Name, CNameBytes(nameBytes));
}

} // namespace scores
