/*
 * Checks the score file's byte layout and how loading and saving treat missing, short, long and
 * unusable paths. Fixtures build a path inside a fresh TempDir, the test loads or saves through
 * it, and whole tables are compared as raw bytes, so padding and bytes after a name's end count
 * too. The random content comes from a fixed seed, which lets a test work out what a file held
 * without reading it back.
 */
#include "scores/HiScores.h"
#include "tests/scores/TableFiles.h"
#include "tests/scores/TempDir.h"

#include <cstring>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <sys/stat.h>

namespace scores {
namespace {

using testing::Bytes;
using testing::ReadFile;
using testing::TableBytes;
using testing::TempDir;
using testing::WriteFile;

// The fixed seed makes a shorter result a prefix of a longer one: RandomBytes(50) equals the first
// 50 bytes of RandomBytes(500). The load test relies on this.
Bytes RandomBytes(std::size_t count) {
    std::mt19937 generator(1252);
    std::uniform_int_distribution<int> byte(0, 255);
    Bytes bytes(count, '\0');
    for (char& c : bytes) {
        c = static_cast<char>(byte(generator));
    }
    return bytes;
}

// Needs at least kScoreFileBytes bytes, as the copy does not look at the size.
HiScoreTable TableFromBytes(const Bytes& bytes) {
    HiScoreTable table;
    std::memcpy(table.data(), bytes.data(), kScoreFileBytes);
    return table;
}

// Makes the fixture in dir and returns the path to load from or save to.
using Fixture = std::function<std::string(const TempDir& dir)>;

std::string FileOf(std::size_t size, const TempDir& dir) {
    std::string path = dir.File("hsco.dat");
    WriteFile(path, RandomBytes(size));
    return path;
}

std::string DirectoryNamedScoreFile(const TempDir& dir) {
    std::string path = dir.File("hsco.dat");
    std::filesystem::create_directory(path);
    return path;
}

// Not even root can open anything below a regular file.
std::string UnderRegularFile(const TempDir& dir) {
    WriteFile(dir.File("plain"), "x");
    return dir.File("plain") + "/hsco.dat";
}

struct LoadCase {
    const char* Label;
    Fixture Make;
    // How many leading bytes of the table the load should replace; the rest must keep their old
    // value.
    std::size_t BytesFromFile;
};

TEST(LoadHiScoresTest, FillsAsFarAsTheFileReachesAndSurvivesBadFiles) {
    // An entry takes 12 bytes, ten of name and two of points, so 50 bytes fill entries 0 to 3 and
    // two bytes of entry 4's name. 95 bytes leave out just the high byte of the last entry's
    // points.
    const LoadCase cases[] = {
        {"missing file", [](const TempDir& dir) { return dir.File("hsco.dat"); }, 0},
        {"empty file", [](const TempDir& dir) { return FileOf(0, dir); }, 0},
        {"50 bytes end inside entry 4's name", [](const TempDir& dir) { return FileOf(50, dir); },
         50},
        {"95 bytes", [](const TempDir& dir) { return FileOf(95, dir); }, 95},
        {"exactly 96 random bytes", [](const TempDir& dir) { return FileOf(96, dir); }, 96},
        {"extra bytes are ignored", [](const TempDir& dir) { return FileOf(500, dir); }, 96},
        {"directory named hsco.dat", DirectoryNamedScoreFile, 0},
        {"path below a regular file", UnderRegularFile, 0},
    };
    const Bytes before(kScoreFileBytes, '\xEE');
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.Label);
        TempDir dir;
        std::string path = c.Make(dir);
        HiScoreTable table = TableFromBytes(before);

        LoadHiScores(table, path.c_str());

        // For the 50-byte file this is 50 random bytes followed by 46 of '\xEE'.
        Bytes expected = RandomBytes(c.BytesFromFile) + before.substr(c.BytesFromFile);
        EXPECT_EQ(TableBytes(table), expected);
    }
}

TEST(SaveHiScoresTest, FirstGameWritesTheExpected96Bytes) {
    TempDir dir;
    // Starts from a file longer than a table, so a save that wrote over it without shortening it
    // would leave 200 bytes.
    std::string path = FileOf(200, dir);
    HiScoreTable table{};
    InsertScore(table, "Kettlebug", 4);
    std::ostringstream errors;

    SaveHiScores(table, path.c_str(), errors);

    Bytes expected(kScoreFileBytes, '\0');
    // The nine letters take bytes 0 to 8 and byte 9 stays zero. The points follow low byte first,
    // so 4 is stored as 04 00 in bytes 10 and 11.
    expected.replace(0, 9, "Kettlebug");
    expected[10] = '\x04';
    EXPECT_EQ(ReadFile(path), expected);
    EXPECT_EQ(errors.str(), "");
}

TEST(SaveHiScoresTest, RoundTripKeepsEveryByte) {
    HiScoreTable table = TableFromBytes(RandomBytes(kScoreFileBytes));
    // Line ends, 1A and FF are bytes that text-mode files or a check for end of file can change or
    // stop at. memcpy is needed because the name holds a zero in the middle and has no terminator.
    std::memcpy(table[0].Name, "\r\n\x1A\xFF\xFF\0\r\n\x1A\xFF", 10);
    table[0].Points = 13;    // 0D 00
    table[1].Points = 26;    // 1A 00
    table[2].Points = 2573;  // 0D 0A
    table[3].Points = 65535; // FF FF
    // The last byte lies past the name's end and must survive as well, which copying the name as a
    // string would not ensure.
    std::memcpy(table[4].Name, "Bo\0\0\0\0\0\0\0\x01", 10);
    TempDir dir;
    std::string path = dir.File("hsco.dat");
    std::ostringstream errors;

    SaveHiScores(table, path.c_str(), errors);
    HiScoreTable loaded{};
    LoadHiScores(loaded, path.c_str());

    // The file is compared too, since a change made by saving and undone by loading would not show
    // in the loaded table.
    EXPECT_EQ(ReadFile(path), TableBytes(table));
    EXPECT_EQ(TableBytes(loaded), TableBytes(table));
    EXPECT_EQ(errors.str(), "");
}

TEST(SaveHiScoresTest, ReportsEveryWriteThatDidNotReachTheFile) {
    struct SaveCase {
        const char* Label;
        Fixture Make;
    };
    const SaveCase cases[] = {
        {"directory named hsco.dat", DirectoryNamedScoreFile},
        {"path below a regular file", UnderRegularFile},
    };
    HiScoreTable table{};
    InsertScore(table, "Kettlebug", 4);
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.Label);
        TempDir dir;
        std::string path = c.Make(dir);
        std::ostringstream errors;

        // Trouble with the file must be reported through the stream, not by an exception.
        EXPECT_NO_THROW(SaveHiScores(table, path.c_str(), errors));

        EXPECT_EQ(errors.str(), "Cannot open output file.\n");
    }
}

TEST(ScoreFileTest, DefaultsToHscoDatInTheWorkingDirectory) {
    TempDir dir;
    std::filesystem::path previous = std::filesystem::current_path();
    // The working directory belongs to the whole process, so it is put back before the checks and
    // before the TempDir goes away.
    std::filesystem::current_path(dir.Path());
    HiScoreTable table{};
    InsertScore(table, "Kettlebug", 4);
    HiScoreTable loaded{};
    std::ostringstream errors;

    SaveHiScores(table, kScoreFileName, errors);
    // Called without a path, so this tests the default argument against the file just saved under
    // kScoreFileName.
    LoadHiScores(loaded);

    std::filesystem::current_path(previous);
    EXPECT_EQ(ReadFile(dir.File("hsco.dat")), TableBytes(table));
    EXPECT_EQ(TableBytes(loaded), TableBytes(table));
}

} // namespace
} // namespace scores
