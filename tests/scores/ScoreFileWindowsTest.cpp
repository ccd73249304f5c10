// The score file on Windows: replaced through MoveFileExW, UTF-8 paths, and a table that
// another program holds open.
#include "scores/HiScores.h"
#include "scores/ScoreFolder.h"
#include "tests/scores/TableFiles.h"
#include "tests/scores/TempDir.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

namespace scores {
namespace {

using testing::Bytes;
using testing::ReadFile;
using testing::Table;
using testing::TableBytes;
using testing::TempDir;

TEST(WindowsScoreFileTest, ReplacesTheOldTableAndLeavesNoOtherFile) {
    TempDir dir;
    const std::string path = dir.File("hsco.dat");
    // The temporary stream closes at the end of the statement, so the save does not run into a
    // handle of the test's own.
    std::ofstream(path, std::ios::binary) << Bytes(kScoreFileBytes, '\x55');
    std::ostringstream errors;

    SaveHiScores(Table("Kettlebug", 2573), path.c_str(), errors);

    EXPECT_EQ(ReadFile(path), TableBytes(Table("Kettlebug", 2573)));
    EXPECT_EQ(errors.str(), "");
    int files = 0;
    // Every entry counts, so a new file left under its temporary name would make two.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        ++files;
    }
    EXPECT_EQ(files, 1) << "the new table's file took the old one's name";
}

TEST(WindowsScoreFileTest, PathsAreUtf8) {
    TempDir dir;
    const std::filesystem::path folder = dir.Path() / std::filesystem::path(u8"Łódź Ωμέγα");
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    // The same folder spelled as raw UTF-8 bytes: C5 81 is Ł, C3 B3 is ó and C5 BA is ź. The
    // literal is split before the d because a hex escape takes in every hex digit that follows,
    // and d is one.
    const std::string path = (dir.Path().string() + "\\" +
                              "\xC5\x81\xC3\xB3"
                              "d\xC5\xBA " +
                              "\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1" + "\\hsco.dat");
    std::ostringstream errors;

    SaveHiScores(Table("Ada", 1), path.c_str(), errors);
    HiScoreTable loaded{};
    LoadHiScores(loaded, path.c_str());

    EXPECT_EQ(errors.str(), "");
    // Read through the path made from the u8 literal, so a name garbled the same way by saving and
    // loading would still be noticed.
    EXPECT_EQ(ReadFile(folder / "hsco.dat"), TableBytes(Table("Ada", 1)));
    EXPECT_EQ(TableBytes(loaded), TableBytes(Table("Ada", 1)));
}

TEST(WindowsScoreFileTest, ALeftoverOfAKilledSaveIsRemovedButNotOneARunningSaveHolds) {
    TempDir dir;
    const std::string path = dir.File("hsco.dat");
    std::ofstream(path, std::ios::binary) << Bytes(kScoreFileBytes, '\x55');
    std::ofstream(dir.File(".hsco.dat-ab12cd"), std::ios::binary) << "half a table";
    std::ofstream(dir.File(".hsco.dat-run012"), std::ios::binary) << "being written";
    // Starts like a leftover, but the added extension means that it is none and has to stay.
    std::ofstream(dir.File(".hsco.dat-ab12cd.txt"), std::ios::binary) << "not a leftover";
    // A running save has its new file open, without sharing its deletion.
    HANDLE held = CreateFileA(dir.File(".hsco.dat-run012").c_str(), GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    std::ostringstream errors;

    SaveHiScores(Table("Kettlebug", 4), path.c_str(), errors);

    // The handle stays open during the whole save; closing it earlier would make the file look
    // like that of a dead save.
    CloseHandle(held);
    EXPECT_EQ(errors.str(), "");
    EXPECT_EQ(ReadFile(path), TableBytes(Table("Kettlebug", 4)));
    EXPECT_EQ(testing::Names(dir.Path()),
              (std::set<std::string>{"hsco.dat", ".hsco.dat-run012", ".hsco.dat-ab12cd.txt"}));
}

// A backup tool or an editor may hold the table open without sharing it.
TEST(WindowsScoreFileTest, ATableHeldOpenByAnotherProgramIsReportedAndKept) {
    TempDir dir;
    const std::string path = dir.File("hsco.dat");
    const HiScoreTable before = Table("Old", 8);
    std::ofstream(path, std::ios::binary) << TableBytes(before);
    // A share mode of 0 keeps everyone else from opening the file until the handle is closed, so
    // the save and the load below both meet a locked table.
    HANDLE held = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    std::ostringstream errors;

    SaveHiScores(Table("New", 9), path.c_str(), errors);
    // Differs from both the old and the new table, so anything read from the file would show.
    HiScoreTable loaded = Table("Kept", 1);
    LoadHiScores(loaded, path.c_str());

    // Has to come before the file is read back below, which the handle would prevent.
    CloseHandle(held);
    EXPECT_EQ(errors.str(), "Cannot open output file.\n");
    EXPECT_EQ(TableBytes(loaded), TableBytes(Table("Kept", 1)))
        << "an unreadable file changes nothing";
    EXPECT_EQ(ReadFile(path), TableBytes(before));
}

TEST(WindowsScoreFileTest, TheUserTableLivesInTheRoamingApplicationData) {
    struct Case {
        const char* AppData;
        std::optional<std::string> Expected;
    };
    // Only full paths count. "C:Roaming" is taken from the current folder of drive C and so is as
    // relative as "Roaming". "D:\\" already ends in a separator and must not get a second one.
    const Case cases[] = {
        {"C:\\Users\\Ada\\AppData\\Roaming",
         "C:\\Users\\Ada\\AppData\\Roaming\\Tanglepath\\hsco.dat"},
        {"D:\\", "D:\\Tanglepath\\hsco.dat"},
        {"\\\\server\\home", "\\\\server\\home\\Tanglepath\\hsco.dat"},
        {"Roaming", std::nullopt},
        {"C:Roaming", std::nullopt},
        {"", std::nullopt},
        {nullptr, std::nullopt},
    };
    for (const Case& c : cases) {
        // The unset case has a null pointer, which must not be streamed as text.
        SCOPED_TRACE(c.AppData != nullptr ? c.AppData : "(unset)");
        EXPECT_EQ(WindowsUserScoreFilePath(c.AppData), c.Expected);
    }
}

TEST(WindowsScoreFileTest, TheFirstSaveMakesTheUserTablesFolderWhateverItsName) {
    TempDir dir;
    // A user name beyond the ANSI code page: "Łódź".
    const std::string appData = dir.Path().string() + "\\\xC5\x81\xC3\xB3"
                                                      "d\xC5\xBA";
    // The TempDir's path is expected to be a full one, so the optional holds a value here.
    const std::string path = *WindowsUserScoreFilePath(appData.c_str());
    std::ostringstream errors;

    // Two levels are missing at this point, the user's folder and the game's folder inside it, and
    // one call has to make both.
    ASSERT_TRUE(CreateFolderFor(path));
    SaveHiScores(Table("Ada", 4), path.c_str(), errors);

    EXPECT_EQ(errors.str(), "");
    EXPECT_EQ(ReadFile(dir.Path() / std::filesystem::path(u8"Łódź") / "Tanglepath" / "hsco.dat"),
              TableBytes(Table("Ada", 4)));
}

} // namespace
} // namespace scores
