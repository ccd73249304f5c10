// The save obeys the same permissions as opening the table for writing would. The player is
// the unprivileged user "nobody", in a child process, so that root's privileges do not hide
// the rules; the other user is root.
#include "scores/HiScores.h"
#include "tests/scores/TableFiles.h"
#include "tests/scores/TempDir.h"

#include <filesystem>
#include <grp.h>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace scores {
namespace {

using testing::Bytes;
using testing::Names;
using testing::ReadFile;
using testing::Table;
using testing::TableBytes;
using testing::TempDir;
using testing::WriteFile;

constexpr uid_t kPlayer = 65534; // nobody
constexpr gid_t kPlayerGroup = 65534;

// Saves as the player and returns what the save printed.
std::string SaveAsPlayer(const HiScoreTable& table, const std::string& path) {
    int out[2];
    // This text and the one for a failed child match neither an empty string nor the save's
    // message, so the case fails whichever outcome it expects.
    if (::pipe(out) != 0) {
        return "no pipe";
    }
    // Giving up root cannot be undone, and the parent still needs it to set up the next case.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(out[0]);
        // The order matters: once setuid has given up root, the process may no longer change its
        // groups. Clearing the extra groups keeps root's group memberships from granting the
        // player access.
        if (::setgroups(0, nullptr) != 0 || ::setgid(kPlayerGroup) != 0 || ::setuid(kPlayer) != 0) {
            ::_exit(3);
        }
        std::ostringstream errors;
        SaveHiScores(table, path.c_str(), errors);
        const std::string text = errors.str();
        const bool whole =
            ::write(out[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ::_exit(whole ? 0 : 4);
    }
    ::close(out[1]);
    std::string printed;
    char buffer[256];
    // Reads until the child's end closes, and before waitpid, so a child with much to print cannot
    // block on a full pipe while the parent waits for its exit.
    for (ssize_t got; (got = ::read(out[0], buffer, sizeof buffer)) > 0;) {
        printed.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return "the player's save did not run";
    }
    return printed;
}

struct FileState {
    Bytes Content;
    mode_t Mode;
    uid_t Owner;
    gid_t Group;
    // Compares all four fields, so one check covers content, mode, owner and group.
    bool operator==(const FileState&) const = default;
};

FileState StateOf(const std::string& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return {ReadFile(path), info.st_mode & 07777, info.st_uid, info.st_gid};
}

// Other is root: the test runs as root and leaves such a table as it made it.
enum class Owner { NoFile, Player, Other };

struct PermissionCase {
    const char* Label;
    mode_t FolderMode; // the folder is root's
    Owner TableOwner;
    mode_t TableMode;
    bool Saved;
};

// In a sticky folder only root or the owner of the file or folder may replace a file, so another's
// 0666 table there can only be written in place. In an open 0777 folder the player could rename
// over root's 0644 table without being allowed to write it, so the save must go by the table's own
// permission.
const PermissionCase kCases[] = {
    {"a read-only table", 0777, Owner::Player, 0444, false},
    {"a read-only table in a sticky folder", 01777, Owner::Player, 0444, false},
    {"another's table the player may not write", 0777, Owner::Other, 0644, false},
    {"another's writable table in a sticky folder", 01777, Owner::Other, 0666, true},
    {"another's writable table in an open folder", 0777, Owner::Other, 0666, true},
    {"the player's table in a folder that takes no new file", 0555, Owner::Player, 0644, true},
    {"no table in a folder that takes no new file", 0555, Owner::NoFile, 0, false},
    {"no table in an open folder", 0777, Owner::NoFile, 0, true},
};

TEST(SavePermissionTest, TheTableIsSavedExactlyWhereItMayBeOpenedForWriting) {
    // Without root, neither chown nor the change of user in the child would work.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "standing in a second user takes root";
    }
    const HiScoreTable fresh = Table("New", 4);
    for (const PermissionCase& c : kCases) {
        SCOPED_TRACE(c.Label);
        TempDir dir;
        const std::string path = dir.File("hsco.dat");
        if (c.TableOwner != Owner::NoFile) {
            WriteFile(path, TableBytes(Table("Old", 90)));
            if (c.TableOwner == Owner::Player) {
                ASSERT_EQ(::chown(path.c_str(), kPlayer, kPlayerGroup), 0);
            }
            ASSERT_EQ(::chmod(path.c_str(), c.TableMode), 0);
        }
        // Set with chmod, since the umask could cut bits from a mode given at creation.
        ASSERT_EQ(::chmod(dir.Path().c_str(), c.FolderMode), 0);
        const FileState before = StateOf(path);

        const std::string printed = SaveAsPlayer(fresh, path);

        EXPECT_EQ(printed, c.Saved ? "" : "Cannot open output file.\n");
        if (c.TableOwner == Owner::NoFile) {
            EXPECT_EQ(Names(dir.Path()),
                      c.Saved ? std::set<std::string>{"hsco.dat"} : std::set<std::string>{});
            if (c.Saved) {
                EXPECT_EQ(ReadFile(path), TableBytes(fresh));
            }
            continue;
        }
        // A successful save may change the bytes alone. For root's 0666 table this rules out a
        // replacement file: it would belong to the player, who cannot give it back to root.
        FileState expected = before;
        if (c.Saved) {
            expected.Content = TableBytes(fresh);
        }
        EXPECT_EQ(StateOf(path), expected) << "the same bytes, mode, owner and group";
        EXPECT_EQ(Names(dir.Path()), std::set<std::string>{"hsco.dat"});
    }
}

} // namespace
} // namespace scores
