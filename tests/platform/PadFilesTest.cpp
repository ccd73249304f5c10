/*
 * Checks that an opened pad file can be waited on with poll, that draining it stops it from waking
 * the next wait, and that a failed open adds no descriptor. The fixture makes a named pipe in a
 * temporary folder, and the first test plays the device by writing to it.
 */
#include "platform/backends/sdl/PadFiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// A timeout of 0 makes poll report the present state without waiting.
bool Readable(int descriptor) {
    pollfd file{descriptor, POLLIN, 0};
    return poll(&file, 1, 0) == 1 && (file.revents & POLLIN) != 0;
}

// A named pipe stands in for a pad's device file: events written to it wake a wait on it.
class PadFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X's in place, so the string holds the real folder name
        // afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "padfilesXXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        path_ = folder_ + "/event0";
        ASSERT_EQ(mkfifo(path_.c_str(), 0600), 0);
    }
    void TearDown() override {
        unlink(path_.c_str());
        rmdir(folder_.c_str());
    }
    std::string folder_;
    std::string path_;
};

} // namespace

TEST_F(PadFilesTest, AFileWakesForNewEventsOnlyOnceDrained) {
    platform::PadFiles files;
    const int pad = files.Open(path_);
    ASSERT_GE(pad, 0);
    // Opening a pipe for writing without blocking fails while nobody has it open for reading, so
    // files.Open has to come first.
    const int device = open(path_.c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(device, 0);
    ASSERT_EQ(files.Descriptors().size(), 1u);
    EXPECT_FALSE(Readable(pad));
    ASSERT_EQ(write(device, "events", 6), 6);
    EXPECT_TRUE(Readable(pad));
    files.Drain();
    EXPECT_FALSE(Readable(pad)) << "drained, it would wake the next wait at once";
    ASSERT_EQ(write(device, "more", 4), 4);
    EXPECT_TRUE(Readable(pad));
    close(device);
    files.Close(pad);
    EXPECT_TRUE(files.Descriptors().empty());
}

TEST_F(PadFilesTest, AFileThatCannotBeOpenedIsNoneAndClosingItIsHarmless) {
    platform::PadFiles files;
    EXPECT_EQ(files.Open(folder_ + "/missing"), -1);
    EXPECT_TRUE(files.Descriptors().empty());
    // -1 is what a failed Open returns, so a caller may pass it on to Close unchecked.
    files.Close(-1);
    EXPECT_TRUE(files.Descriptors().empty());
}
