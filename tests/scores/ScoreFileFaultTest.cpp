/*
 * Runs SaveHiScores on a POSIX system through failing calls, kills and races, and checks what
 * stays on disk. Two FileCalls subclasses can be passed as the save's last argument: one makes a
 * chosen call fail with a chosen errno, the other makes real calls but stops for good at one
 * point, so that the parent can kill the process there. The usual case writes an old table into a
 * fresh TempDir, saves a new one, then compares the printed text, the table's bytes and the names
 * in the folder. Forked children leave through _exit, so they never run on into the test runner's
 * own code.
 */
#include "scores/FileCalls.h"
#include "scores/HiScores.h"
#include "tests/scores/TableFiles.h"
#include "tests/scores/TempDir.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace scores {
namespace {

using testing::Bytes;
using testing::Names;
using testing::ReadFile;
using testing::Table;
using testing::TableBytes;
using testing::TempDir;
using testing::WriteFile;

// Compared as a whole, newline included, so a failed save must print this once and nothing more.
constexpr const char* kFailure = "Cannot open output file.\n";

// The mask drops the file type that st_mode also carries: a regular file of mode 0640 has st_mode
// 0100640.
mode_t ModeOf(const std::string& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

// MakeTemp stands for both ways of making a new file, unnamed or from a pattern. FirstWrite and
// ShortWrite differ in whether any bytes land before the error.
enum class Step { MakeTemp, FirstWrite, ShortWrite, Fsync, Name, Close, Rename };

// The system's calls, but for one that fails as a full or broken disk would.
class FaultyCalls : public FileCalls {
public:
    FaultyCalls(Step step, int error) : step_(step), error_(error) {}

    // Fails at the same step as MakeTemp, so the save cannot get its new file by the other way.
    int MakeUnnamed(const char* folder, mode_t mode) override {
        return step_ == Step::MakeTemp ? Fail() : FileCalls::MakeUnnamed(folder, mode);
    }
    int MakeTemp(char* pattern) override {
        return step_ == Step::MakeTemp ? Fail() : FileCalls::MakeTemp(pattern);
    }
    int NameUnnamed(int fd, const char* path) override {
        return step_ == Step::Name ? Fail() : FileCalls::NameUnnamed(fd, path);
    }
    // To the system a short write is a success: the caller gets a count below what it asked for
    // and has to go on with the rest. Offered 96 bytes, the first call writes 48 and returns 48;
    // the next one returns -1 with the chosen errno.
    ssize_t Write(int fd, const void* bytes, std::size_t count) override {
        if (step_ == Step::FirstWrite) {
            return Fail();
        }
        if (step_ == Step::ShortWrite) {
            // Half the bytes fit, then the disk is full.
            if (wrote_) {
                return Fail();
            }
            wrote_ = true;
            return FileCalls::Write(fd, bytes, count / 2);
        }
        return FileCalls::Write(fd, bytes, count);
    }
    int Fsync(int fd) override { return step_ == Step::Fsync ? Fail() : FileCalls::Fsync(fd); }
    int Close(int fd) override {
        // The descriptor is really closed before the error is reported, as a disk may report a
        // late error on close. Without that, each such case would leak a descriptor into the test
        // process.
        if (step_ == Step::Close) {
            FileCalls::Close(fd);
            return Fail();
        }
        return FileCalls::Close(fd);
    }
    // On failure the real rename is not made, so the old table still stands under its name.
    int Rename(const char* from, const char* to) override {
        return step_ == Step::Rename ? Fail() : FileCalls::Rename(from, to);
    }

private:
    // Sets errno as a real call would, because the outcome depends on it: the tests below expect
    // ENOSPC from MakeTemp to end the save, but EACCES to lead to a write in place.
    int Fail() {
        errno = error_;
        return -1;
    }
    Step step_;
    int error_;
    // Never reset, so each save needs a fresh object.
    bool wrote_ = false;
};

struct FaultCase {
    const char* Label;
    Step At;
    int Error;
};

// Faults after which the save must give up. Step::Name is not among them, since the save is
// expected to recover from it by another route.
const FaultCase kFaults[] = {
    {"no room for a new file", Step::MakeTemp, ENOSPC},
    {"full disk on the first write", Step::FirstWrite, ENOSPC},
    {"short write, then a full disk", Step::ShortWrite, ENOSPC},
    {"fsync fails", Step::Fsync, EIO},
    {"close reports a deferred error", Step::Close, EIO},
    {"rename fails", Step::Rename, EIO},
};

// The old table must keep its bytes, mode and name, and the new file must be gone even when the
// fault comes as late as close or rename.
TEST(SaveFaultTest, AFailedSaveLeavesTheOldTableAndNoNewFile) {
    const HiScoreTable old = Table("Old", 90);
    for (const FaultCase& c : kFaults) {
        SCOPED_TRACE(c.Label);
        TempDir dir;
        const std::string path = dir.File("hsco.dat");
        WriteFile(path, TableBytes(old));
        ::chmod(path.c_str(), 0640);
        FaultyCalls calls(c.At, c.Error);
        std::ostringstream errors;

        SaveHiScores(Table("New", 4), path.c_str(), errors, calls);

        EXPECT_EQ(errors.str(), kFailure);
        EXPECT_EQ(ReadFile(path), TableBytes(old));
        EXPECT_EQ(ModeOf(path), 0640u);
        EXPECT_EQ(Names(dir.Path()), std::set<std::string>{"hsco.dat"});
    }
}

// With no old table, not even a part of the new one may appear: a cut-off hsco.dat would be loaded
// as far as it reaches.
TEST(SaveFaultTest, AFailedFirstSaveLeavesNoFile) {
    for (const FaultCase& c : kFaults) {
        SCOPED_TRACE(c.Label);
        TempDir dir;
        FaultyCalls calls(c.At, c.Error);
        std::ostringstream errors;

        SaveHiScores(Table("New", 4), dir.File("hsco.dat").c_str(), errors, calls);

        EXPECT_EQ(errors.str(), kFailure);
        EXPECT_TRUE(Names(dir.Path()).empty());
    }
}

// EACCES means that the folder takes no new file, while the table itself may still be writable, so
// the save writes over it. The real folder would take one; only the fake refuses.
TEST(SaveFaultTest, AWritableTableInAFolderThatTakesNoNewFileIsWrittenInPlace) {
    TempDir dir;
    const std::string path = dir.File("hsco.dat");
    WriteFile(path, TableBytes(Table("Old", 90)));
    FaultyCalls calls(Step::MakeTemp, EACCES);
    std::ostringstream errors;

    SaveHiScores(Table("New", 4), path.c_str(), errors, calls);

    EXPECT_EQ(errors.str(), "");
    EXPECT_EQ(ReadFile(path), TableBytes(Table("New", 4)));
}

// The refused naming leaves MakeTemp and Rename working, so the save can still finish with a file
// that has a name from the start. The list of names shows that this one does not stay behind
// either.
TEST(SaveFaultTest, AFileThatCannotBeNamedGivesWayToANamedOne) {
    TempDir dir;
    const std::string path = dir.File("hsco.dat");
    WriteFile(path, TableBytes(Table("Old", 90)));
    FaultyCalls calls(Step::Name, EPERM);
    std::ostringstream errors;

    SaveHiScores(Table("New", 4), path.c_str(), errors, calls);

    EXPECT_EQ(errors.str(), "");
    EXPECT_EQ(ReadFile(path), TableBytes(Table("New", 4)));
    EXPECT_EQ(Names(dir.Path()), std::set<std::string>{"hsco.dat"});
}

// A rename would give hsco.dat a new file and leave kept.dat with the old bytes, so the table is
// read back through both names.
TEST(SaveTest, AHardLinkedTableIsWrittenSoThatEveryNameShowsIt) {
    TempDir dir;
    const std::string path = dir.File("hsco.dat");
    WriteFile(path, TableBytes(Table("Old", 90)));
    ASSERT_EQ(::link(path.c_str(), dir.File("kept.dat").c_str()), 0);
    std::ostringstream errors;

    SaveHiScores(Table("New", 4), path.c_str(), errors);

    EXPECT_EQ(errors.str(), "");
    EXPECT_EQ(ReadFile(path), TableBytes(Table("New", 4)));
    EXPECT_EQ(ReadFile(dir.File("kept.dat")), TableBytes(Table("New", 4)));
}

TEST(SaveTest, ReplacingKeepsTheOldPermissionBits) {
    // 0660 cannot come from creating a file alone under the common umask 022, which would cut it
    // to 0640; the old bits have to be carried over.
    for (const mode_t mode : {0600u, 0644u, 0660u}) {
        SCOPED_TRACE(mode);
        TempDir dir;
        const std::string path = dir.File("hsco.dat");
        WriteFile(path, TableBytes(Table("Old", 90)));
        ::chmod(path.c_str(), mode);
        std::ostringstream errors;

        SaveHiScores(Table("New", 4), path.c_str(), errors);

        EXPECT_EQ(errors.str(), "");
        EXPECT_EQ(ModeOf(path), mode);
        EXPECT_EQ(Names(dir.Path()), std::set<std::string>{"hsco.dat"});
    }
}

TEST(SaveTest, ANewFileGetsTheModeTheUmaskAllows) {
    TempDir dir;
    // 0666 without the bits of 027 is 0640. The umask belongs to the whole process, so it is put
    // back before the check, which would otherwise affect later tests if it ended this one.
    const mode_t previous = ::umask(027);
    std::ostringstream errors;
    SaveHiScores(Table("New", 4), dir.File("hsco.dat").c_str(), errors);
    ::umask(previous);

    EXPECT_EQ(ModeOf(dir.File("hsco.dat")), 0640u);
}

// Renaming onto the link's own path would put a plain file in its place. The relative link also
// checks that its text is resolved from the link's folder: "kept/table.dat" means that file below
// the TempDir, not below the working folder.
TEST(SaveTest, ALinkedTableStaysALinkAndItsTargetIsReplaced) {
    for (const bool relative : {true, false}) {
        SCOPED_TRACE(relative ? "relative link" : "absolute link");
        TempDir dir;
        std::filesystem::create_directory(dir.Path() / "kept");
        const std::string target = dir.File("kept/table.dat");
        WriteFile(target, TableBytes(Table("Old", 90)));
        const std::string link = dir.File("hsco.dat");
        std::filesystem::create_symlink(relative ? "kept/table.dat" : target, link);
        std::ostringstream errors;

        SaveHiScores(Table("New", 4), link.c_str(), errors);

        EXPECT_EQ(errors.str(), "");
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        EXPECT_EQ(ReadFile(target), TableBytes(Table("New", 4)));
        // Both folders are listed, so a stray new file shows whether it was made beside the target
        // or beside the link.
        EXPECT_EQ(Names(dir.Path() / "kept"), std::set<std::string>{"table.dat"});
        EXPECT_EQ(Names(dir.Path()), (std::set<std::string>{"hsco.dat", "kept"}));
    }
}

TEST(SaveTest, ADeviceIsWrittenInPlace) {
    std::ostringstream errors;
    SaveHiScores(Table("New", 4), "/dev/null", errors);
    EXPECT_EQ(errors.str(), "");
    // A rename over the device, possible when running as root, would have left a regular file
    // here.
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

TEST(SaveTest, AFifoWithAReaderGetsTheBytes) {
    TempDir dir;
    const std::string path = dir.File("hsco.dat");
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    // The reader has to exist before the save, as a FIFO without one is reported as a failure.
    // O_NONBLOCK lets this open return at once; without it the open would wait for a writer that
    // this same thread has yet to start.
    const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    std::ostringstream errors;

    SaveHiScores(Table("New", 4), path.c_str(), errors);

    // One byte more than a table, so that a save writing too much would show in the count. The
    // bytes wait in the FIFO because the reader stayed open during the save.
    char got[kScoreFileBytes + 1];
    EXPECT_EQ(::read(reader, got, sizeof got), static_cast<ssize_t>(kScoreFileBytes));
    ::close(reader);
    EXPECT_EQ(Bytes(got, kScoreFileBytes), TableBytes(Table("New", 4)));
    EXPECT_EQ(errors.str(), "");
    EXPECT_TRUE(std::filesystem::is_fifo(path));
}

// Where the save stops when the process is killed.
enum class KillPoint { MidWrite, BeforeFsync, AfterName, BeforeRename, AfterRename };

// Real calls that stop for good at one point, after telling the parent they got there.
class StoppingCalls : public FileCalls {
public:
    StoppingCalls(KillPoint at, int signal) : at_(at), signal_(signal) {}

    ssize_t Write(int fd, const void* bytes, std::size_t count) override {
        // Of 96 bytes offered, 48 are in the file when the child stops.
        if (at_ == KillPoint::MidWrite) {
            FileCalls::Write(fd, bytes, count / 2);
            Stop();
        }
        return FileCalls::Write(fd, bytes, count);
    }
    int Fsync(int fd) override {
        if (at_ == KillPoint::BeforeFsync) {
            Stop();
        }
        return FileCalls::Fsync(fd);
    }
    // The real call comes first, so at AfterName the new file already has its name in the folder
    // when the process dies.
    int NameUnnamed(int fd, const char* path) override {
        const int result = FileCalls::NameUnnamed(fd, path);
        if (at_ == KillPoint::AfterName) {
            Stop();
        }
        return result;
    }
    int Rename(const char* from, const char* to) override {
        if (at_ == KillPoint::BeforeRename) {
            Stop();
        }
        const int result = FileCalls::Rename(from, to);
        if (at_ == KillPoint::AfterRename) {
            Stop();
        }
        return result;
    }

private:
    // Does not return: the child either exits with 3 or waits here until SIGKILL. The loop is
    // needed because pause returns after any handled signal.
    void Stop() {
        const char ready = 1;
        // The parent waits for this byte; without it, say so by the exit status instead.
        if (::write(signal_, &ready, 1) != 1) {
            ::_exit(3);
        }
        for (;;) {
            ::pause();
        }
    }
    KillPoint at_;
    // The write end of the parent's pipe, not a signal number.
    int signal_;
};

// Runs a save in a child that is killed once it reaches the given point.
void KillASave(const std::string& path, const HiScoreTable& table, KillPoint at) {
    int ready[2];
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        StoppingCalls calls(at, ready[1]);
        std::ostringstream errors;
        SaveHiScores(table, path.c_str(), errors, calls);
        ::_exit(0);
    }
    ::close(ready[1]);
    char got = 0;
    // The parent has closed its own write end, so if the child exits without reaching the point,
    // the read returns 0 and fails the check instead of hanging.
    EXPECT_EQ(::read(ready[0], &got, 1), 1) << "the child reached its kill point";
    ::close(ready[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child that finished its save or exited with 3 was not ended by a signal, so this confirms
    // that it was killed while stopped.
    EXPECT_TRUE(WIFSIGNALED(status));
}

// Whether new files in the folder can be made without a name, as on most Linux file systems.
bool TakesUnnamedFiles(const std::filesystem::path& folder) {
    // Asks the real system by trying. The probe leaves nothing behind, since a file without a name
    // vanishes when its descriptor is closed.
    const int fd = SystemFileCalls().MakeUnnamed(folder.c_str(), 0600);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    return true;
}

TEST(SaveCrashTest, AKilledSaveLeavesNothingOnceTheNextSaveIsDone) {
    struct KillCase {
        const char* Label;
        KillPoint At;
        // Whether the new file has a name yet where it can be made without one.
        bool Named;
    };
    // Named is true from the naming on, and a rename needs a source path, so it holds before the
    // rename too.
    const KillCase cases[] = {
        {"in the middle of the write", KillPoint::MidWrite, false},
        {"before the new file is synced", KillPoint::BeforeFsync, false},
        {"right after the new file is named", KillPoint::AfterName, true},
        {"before the rename", KillPoint::BeforeRename, true},
    };
    for (const KillCase& c : cases) {
        SCOPED_TRACE(c.Label);
        TempDir dir;
        const bool unnamed = TakesUnnamedFiles(dir.Path());
        if (c.At == KillPoint::AfterName && !unnamed) {
            continue; // every new file has a name from the start here
        }
        const std::string path = dir.File("hsco.dat");
        WriteFile(path, TableBytes(Table("Old", 90)));

        KillASave(path, Table("Killed", 50), c.At);
        // An unnamed file goes with its process, so here the folder must be clean even before the
        // next save. In the other cases a leftover may stay until that save removes it.
        if (unnamed && !c.Named) {
            EXPECT_EQ(Names(dir.Path()), std::set<std::string>{"hsco.dat"});
        }
        std::ostringstream errors;
        SaveHiScores(Table("New", 4), path.c_str(), errors);

        EXPECT_EQ(errors.str(), "");
        EXPECT_EQ(ReadFile(path), TableBytes(Table("New", 4)));
        EXPECT_EQ(Names(dir.Path()), std::set<std::string>{"hsco.dat"});
    }
}

TEST(SaveLeftoverTest, OnlyTheLeftoversOfDeadSavesAreRemoved) {
    TempDir dir;
    const std::string path = dir.File("hsco.dat");
    WriteFile(path, TableBytes(Table("Old", 90)));
    // The shape of a leftover: a dot, the table's name, a hyphen and six letters or digits.
    const std::string dead = ".hsco.dat-Ab3dE9";
    WriteFile(dir.File(dead.c_str()), "half a table");
    // A save still running holds a lock on its new file.
    WriteFile(dir.File(".hsco.dat-run012"), "being written");
    // flock locks belong to the open file, not to the process, so this one also holds against a
    // descriptor that the save opens itself in the same process.
    const int held = ::open(dir.File(".hsco.dat-run012").c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    std::set<std::string> kept = {"hsco.dat", ".hsco.dat-run012"};
    // Each near miss differs in one way: five characters, seven, an underscore, no leading dot,
    // another table's name, a character too many. "linked" is the target of the symlink made
    // below.
    for (const char* name :
         {".hsco.dat-abc12", ".hsco.dat-abc1234", ".hsco.dat-ab_123", "hsco.dat-abc123",
          ".other.dat-abc123", ".hsco.dat-abc123~", "linked"}) {
        WriteFile(dir.File(name), "not a leftover");
        kept.insert(name);
    }
    // These two names fit the pattern, but a directory and a symlink are not files that a save
    // left behind.
    std::filesystem::create_directory(dir.Path() / ".hsco.dat-dir123");
    ASSERT_EQ(::symlink("linked", dir.File(".hsco.dat-lnk123").c_str()), 0);
    kept.insert({".hsco.dat-dir123", ".hsco.dat-lnk123"});
    // Only root can give a file away, and root could also delete it, so here the save has to go by
    // the owner rather than by what the system lets it do.
    if (::geteuid() == 0) {
        // Another user's file of the same name is theirs to clear.
        WriteFile(dir.File(".hsco.dat-nob123"), "another's");
        ASSERT_EQ(::chown(dir.File(".hsco.dat-nob123").c_str(), 65534, 65534), 0);
        kept.insert(".hsco.dat-nob123");
    }
    std::ostringstream errors;

    SaveHiScores(Table("New", 4), path.c_str(), errors);

    ::close(held);
    EXPECT_EQ(errors.str(), "");
    EXPECT_EQ(ReadFile(path), TableBytes(Table("New", 4)));
    EXPECT_EQ(Names(dir.Path()), kept);
    EXPECT_EQ(ReadFile(dir.File("linked")), "not a leftover");
}

TEST(SaveRaceTest, GamesQuittingAtOnceEachLeaveOneWholeTable) {
    constexpr int kGames = 6;
    TempDir dir;
    const std::string path = dir.File("hsco.dat");
    std::vector<Bytes> tables;
    for (int game = 0; game < kGames; ++game) {
        // Name and points differ from game to game, so a mixture of two tables matches none of
        // these.
        tables.push_back(TableBytes(Table(("Game" + std::to_string(game)).c_str(), game + 1)));
    }
    // How the games interleave varies from run to run, so the race is repeated; from the second
    // round on a table already exists.
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Planted anew each round, so that the games also compete to remove a leftover.
        WriteFile(dir.File(".hsco.dat-dead01"), "a killed save's");
        // A starting gate: each child blocks reading the pipe until all write ends are closed,
        // which is why a child first drops its own copy. End of file reads as 0, so only a
        // negative result is an error.
        int start[2];
        ASSERT_EQ(::pipe(start), 0);
        std::vector<pid_t> games;
        for (int game = 0; game < kGames; ++game) {
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                ::close(start[1]);
                // The parent's close, an end of file here, starts every game at once.
                char go;
                if (::read(start[0], &go, 1) < 0) {
                    ::_exit(5);
                }
                std::ostringstream errors;
                SaveHiScores(Table(("Game" + std::to_string(game)).c_str(), game + 1), path.c_str(),
                             errors);
                ::_exit(errors.str().empty() ? 0 : 1);
            }
            games.push_back(child);
        }
        ::close(start[0]);
        ::close(start[1]); // every game quits at once
        for (const pid_t game : games) {
            int status = 0;
            ::waitpid(game, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a game saved nothing";
        }
        // Any game may be the last to save, but the file must be exactly one game's table.
        EXPECT_NE(std::find(tables.begin(), tables.end(), ReadFile(path)), tables.end());
        EXPECT_EQ(Names(dir.Path()), std::set<std::string>{"hsco.dat"});
    }
}

TEST(SaveCrashTest, AKillAtAnyMomentLeavesOneWholeTable) {
    struct KillCase {
        const char* Label;
        KillPoint At;
        bool NewTable;
    };
    // The rename is the turning point: killed before it, the old table loads; killed after it, the
    // new one does. No second save runs here to repair anything.
    const KillCase cases[] = {
        {"in the middle of the write", KillPoint::MidWrite, false},
        {"before the new file is synced", KillPoint::BeforeFsync, false},
        {"before the rename", KillPoint::BeforeRename, false},
        {"right after the rename", KillPoint::AfterRename, true},
    };
    const HiScoreTable old = Table("Old", 90);
    const HiScoreTable fresh = Table("New", 4);
    for (const KillCase& c : cases) {
        SCOPED_TRACE(c.Label);
        TempDir dir;
        const std::string path = dir.File("hsco.dat");
        WriteFile(path, TableBytes(old));
        KillASave(path, fresh, c.At);

        HiScoreTable loaded{};
        LoadHiScores(loaded, path.c_str());
        EXPECT_EQ(TableBytes(loaded), TableBytes(c.NewTable ? fresh : old));
        // Loading ignores bytes past the table's end, so a file that is too long shows only in its
        // size.
        EXPECT_EQ(ReadFile(path).size(), kScoreFileBytes);
    }
}

} // namespace
} // namespace scores
