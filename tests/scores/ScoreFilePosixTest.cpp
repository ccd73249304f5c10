// The score file against what only POSIX systems have: FIFOs, permission bits, devices.
#include "scores/HiScores.h"
#include "tests/scores/TableFiles.h"
#include "tests/scores/TempDir.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace scores {
namespace {

using testing::Bytes;
using testing::Table;
using testing::TableBytes;
using testing::TempDir;
using testing::WriteFile;

// Nobody holds either end, so a plain blocking open of this path would wait forever.
std::string FifoNamedScoreFile(const TempDir& dir) {
    std::string path = dir.File("hsco.dat");
    ::mkfifo(path.c_str(), 0644);
    return path;
}

std::string Unreadable(const TempDir& dir) {
    std::string path = dir.File("hsco.dat");
    WriteFile(path, Bytes(kScoreFileBytes, '\x11'));
    ::chmod(path.c_str(), 0);
    // Mode 0 stops an ordinary user, but root passes this check and needs the second fixture.
    if (::access(path.c_str(), R_OK) == 0) {
        // Root reads regardless of permissions; a symlink loop cannot be opened by anyone.
        ::unlink(path.c_str());
        // The link's text names the link itself, so following it never reaches a file.
        std::filesystem::create_symlink("hsco.dat", path);
    }
    return path;
}

struct Case {
    const char* Label;
    std::function<std::string(const TempDir&)> Make;
};

TEST(LoadHiScoresPosixTest, AFileThatCannotBeReadLeavesTheTableAsItIs) {
    const Case cases[] = {
        {"file without read permission", Unreadable},
        {"FIFO named hsco.dat does not block", FifoNamedScoreFile},
    };
    // Differs from the '\x11' in the unreadable file, so even one byte loaded from it would show.
    const Bytes before(kScoreFileBytes, '\xEE');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        TempDir dir;
        const std::string path = c.Make(dir);
        HiScoreTable table;
        std::copy(before.begin(), before.end(), reinterpret_cast<char*>(table.data()));

        // For the FIFO the load also has to return at all; a blocking open would hang the test
        // rather than fail it.
        LoadHiScores(table, path.c_str());

        EXPECT_EQ(TableBytes(table), before);
    }
}

TEST(SaveHiScoresPosixTest, ReportsEveryWriteThatDidNotReachTheFile) {
    // The two fail at different stages: a FIFO without a reader cannot be opened for writing
    // unless the open waits for one, while /dev/full opens normally and refuses the bytes with
    // ENOSPC.
    const Case cases[] = {
        {"FIFO named hsco.dat without a reader", FifoNamedScoreFile},
        {"short write on a full disk", [](const TempDir&) { return std::string("/dev/full"); }},
    };
    // /dev/full is a Linux device, so on a system without it the test fails with this message
    // instead of passing untested.
    ASSERT_EQ(::access("/dev/full", W_OK), 0) << "/dev/full is needed to show a short write";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        TempDir dir;
        const std::string path = c.Make(dir);
        std::ostringstream errors;

        EXPECT_NO_THROW(SaveHiScores(Table("Kettlebug", 4), path.c_str(), errors));

        EXPECT_EQ(errors.str(), "Cannot open output file.\n");
    }
}

} // namespace
} // namespace scores
