/*
 * Checks where the per-user score file belongs and how its folder is made ready for a save. The
 * path tests hand both environment values in as arguments, so the process environment plays no
 * part. The folder tests that touch the disk each work inside their own TempDir and compare POSIX
 * permission bits.
 */
#include "scores/ScoreFolder.h"

#include "TempDir.h"

#include "tests/CaseName.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace {

using scores::testing::TempDir;

using tanglepath::test::PrintTo;

struct PathCase {
    const char* Label;
    // Null stands for a variable that is unset, as distinct from one set to an empty string.
    const char* XdgDataHome;
    const char* Home;
    std::optional<std::string> Expected;
};

class UserScoreFilePath : public testing::TestWithParam<PathCase> {};

// An absolute data home wins, even with no home. A null, empty or relative one is passed over for
// .local/share under the home folder, and without an absolute path in either there is no result.
TEST_P(UserScoreFilePath, FollowsTheBaseDirectoryRules) {
    const PathCase& c = GetParam();
    EXPECT_EQ(scores::UserScoreFilePath(c.XdgDataHome, c.Home), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UserScoreFilePath,
    testing::Values(PathCase{"DataHome", "/d/data", "/home/p", "/d/data/tanglepath/hsco.dat"},
                    PathCase{"HomeWhenDataHomeUnset", nullptr, "/home/p",
                             "/home/p/.local/share/tanglepath/hsco.dat"},
                    PathCase{"HomeWhenDataHomeEmpty", "", "/home/p",
                             "/home/p/.local/share/tanglepath/hsco.dat"},
                    PathCase{"RelativeDataHomeIgnored", "data", "/home/p",
                             "/home/p/.local/share/tanglepath/hsco.dat"},
                    PathCase{"DataHomeWithoutHome", "/d/data", nullptr,
                             "/d/data/tanglepath/hsco.dat"},
                    PathCase{"Neither", nullptr, nullptr, std::nullopt},
                    PathCase{"BothEmpty", "", "", std::nullopt},
                    PathCase{"BothRelative", "data", "home", std::nullopt}),
    [](const testing::TestParamInfo<PathCase>& info) { return std::string(info.param.Label); });

mode_t ModeOf(const std::filesystem::path& path) {
    // Zeroed first, so a failed stat is reported and then yields mode 0. The mask drops the file
    // type bits, leaving a value that compares with 0700.
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

TEST(CreateFolderFor, MakesEveryMissingFolderPrivateAndLeavesTheFileAlone) {
    TempDir dir;
    const std::filesystem::path top = dir.Path() / "share";
    const std::string file = (top / "tanglepath" / "hsco.dat").string();
    ASSERT_TRUE(scores::CreateFolderFor(file));
    EXPECT_EQ(ModeOf(top), 0700u);
    EXPECT_EQ(ModeOf(top / "tanglepath"), 0700u);
    EXPECT_FALSE(std::filesystem::exists(file));
    // A second save finds the folder there.
    EXPECT_TRUE(scores::CreateFolderFor(file));
}

TEST(CreateFolderFor, KeepsTheModeOfAFolderThatExists) {
    TempDir dir;
    const std::filesystem::path folder = dir.Path() / "tanglepath";
    ASSERT_EQ(::mkdir(folder.c_str(), 0750), 0);
    // The umask may cut the mode given to mkdir, so chmod sets exactly 0750, which differs from
    // the 0700 of a newly made folder.
    ASSERT_EQ(::chmod(folder.c_str(), 0750), 0);
    EXPECT_TRUE(scores::CreateFolderFor((folder / "hsco.dat").string()));
    EXPECT_EQ(ModeOf(folder), 0750u);
}

TEST(CreateFolderFor, FailsWhereAFileStandsInTheWay) {
    TempDir dir;
    // The temporary stream closes at the end of this statement, so the file is on disk before the
    // call.
    std::ofstream(dir.File("tanglepath")) << "not a folder";
    EXPECT_FALSE(scores::CreateFolderFor((dir.Path() / "tanglepath" / "hsco.dat").string()));
}

TEST(CreateFolderFor, ARelativeFileNameNeedsNoFolder) {
    EXPECT_TRUE(scores::CreateFolderFor("hsco.dat"));
}

} // namespace
