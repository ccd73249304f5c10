#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <string_view>
#include <type_traits>

namespace scores {

// One result, laid out exactly as it is stored in the score file.
struct HiScoreEntry {
    char Name[10];
    uint16_t Points;
};

constexpr std::size_t kNameSize = sizeof(HiScoreEntry::Name);
constexpr std::size_t kTableSize = 8;

static_assert(std::is_standard_layout_v<HiScoreEntry> &&
              std::is_trivially_copyable_v<HiScoreEntry>);
static_assert(sizeof(HiScoreEntry) == 12);
static_assert(offsetof(HiScoreEntry, Name) == 0);
static_assert(offsetof(HiScoreEntry, Points) == 10);
// The file is the table's memory copied byte for byte, and Points is little-endian there.
static_assert(std::endian::native == std::endian::little);

using HiScoreTable = std::array<HiScoreEntry, kTableSize>;
static_assert(sizeof(HiScoreTable) == kTableSize * sizeof(HiScoreEntry));

constexpr std::size_t kScoreFileBytes = sizeof(HiScoreTable);
constexpr const char* kScoreFileName = "hsco.dat";

// Fills the table from the file as far as the file reaches; bytes beyond keep their values.
// A file that cannot be opened or read leaves the table as it is.
void LoadHiScores(HiScoreTable& table, const char* path = kScoreFileName);

// Writes the 96 bytes of the table. Whenever they may not have reached the file, prints
// "Cannot open output file." to errors; never throws.
// The table is written only where it may be opened for writing. The old table is replaced
// whole or not at all: the bytes go to a new file beside it, which takes its name once it is
// on disk.
void SaveHiScores(const HiScoreTable& table, const char* path = kScoreFileName,
                  std::ostream& errors = std::cerr);
class FileCalls;
// The same, through the given file-system calls.
void SaveHiScores(const HiScoreTable& table, const char* path, std::ostream& errors,
                  FileCalls& calls);

// Enters the result before the first entry with strictly fewer points, if there is one.
// The name ends at its first zero byte and is cut to 10 bytes; Points gets the low 16 bits.
void InsertScore(HiScoreTable& table, std::string_view nameBytes, int32_t score);

// The name's bytes up to the first zero byte, at most 10.
std::string_view NameBytes(const HiScoreEntry& entry);

} // namespace scores
