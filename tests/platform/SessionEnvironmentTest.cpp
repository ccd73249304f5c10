/*
 * Checks how the display and the session bus are looked up from environment values. The socket
 * cases use a temporary folder holding a real socket and a plain file, and pass the values as
 * arguments. The bus test has to change the process's own environment, so it saves the two
 * variables it touches and puts them back before it checks anything.
 */
#include "platform/backends/sdl/SessionEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A folder with a listening socket "wayland-0" and a plain file "wayland-1".
class RuntimeDir : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/tanglepath-runtime-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
        socket_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = dir_ + "/wayland-0";
        // The structure starts zeroed and the copy stops one byte short of its end, so the path
        // stays terminated.
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        ASSERT_EQ(::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        std::ofstream(dir_ + "/wayland-1") << "not a socket";
    }
    void TearDown() override {
        ::close(socket_);
        // Closing a socket does not delete the file that bind made, so the folder is removed with
        // its contents.
        std::filesystem::remove_all(dir_);
    }
    std::string dir_;
    int socket_ = -1;
};

// A missing or empty name means "wayland-0". A name is looked up in the runtime folder, which has
// to be an absolute path; an absolute name needs no folder. Existing is not enough: "wayland-1" is
// there, but as a plain file.
TEST_F(RuntimeDir, AWaylandSocketIsFoundWhereLibwaylandLooks) {
    // The cases keep only pointers, so this text needs a variable that outlives the table.
    const std::string absolute = dir_ + "/wayland-0";
    struct Case {
        const char* Label;
        const char* WaylandDisplay;
        const char* RuntimeDir;
        bool Present;
    };
    const Case cases[] = {
        {"default name in the runtime folder", nullptr, dir_.c_str(), true},
        {"empty name means the default", "", dir_.c_str(), true},
        {"named socket", "wayland-0", dir_.c_str(), true},
        {"absolute path", absolute.c_str(), nullptr, true},
        {"not a socket", "wayland-1", dir_.c_str(), false},
        {"no such socket", "wayland-7", dir_.c_str(), false},
        {"no runtime folder", nullptr, nullptr, false},
        {"relative runtime folder", nullptr, "tmp", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        EXPECT_EQ(platform::WaylandSocketPresent(c.WaylandDisplay, c.RuntimeDir), c.Present);
    }
}

// A null pointer stands for a variable that is not set and is written as "unset", while the others
// appear as NAME=value.
TEST(SessionEnvironment, TheNoDisplayLineNamesWhatWasLookedAt) {
    EXPECT_EQ(platform::NoDisplayMessage(":7", nullptr, "/run/user/1000"),
              "no X11 or Wayland display could be opened (DISPLAY=:7, WAYLAND_DISPLAY unset, "
              "XDG_RUNTIME_DIR=/run/user/1000)");
}

TEST(SessionEnvironment, WithoutASessionBusNoneIsAutolaunched) {
    const char* previousBus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // Copied at once, because changing the environment may invalidate what getenv returned.
    // Afterwards the pointers serve only to tell an unset variable from an empty one.
    const std::string savedBus = previousBus ? previousBus : "";
    const char* previousRuntime = std::getenv("XDG_RUNTIME_DIR");
    const std::string savedRuntime = previousRuntime ? previousRuntime : "";
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    ::setenv("XDG_RUNTIME_DIR", "/nonexistent-runtime", 1);

    // With no address set and a runtime folder that does not exist, no session bus can be found,
    // so the call has to fill in the address itself.
    platform::GoWithoutAutolaunchedBus();
    const std::string without = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/run/bus", 1);
    platform::GoWithoutAutolaunchedBus();
    const std::string with = std::getenv("DBUS_SESSION_BUS_ADDRESS");

    // Restoring comes before the checks, and a variable that was not set is removed again instead
    // of being left empty.
    previousBus ? ::setenv("DBUS_SESSION_BUS_ADDRESS", savedBus.c_str(), 1)
                : ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    previousRuntime ? ::setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1)
                    : ::unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(without, "disabled:");
    EXPECT_EQ(with, "unix:path=/run/bus") << "a session's own bus is left as it is";
}

} // namespace
