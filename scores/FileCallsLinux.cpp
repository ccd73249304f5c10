// The score file's calls that only Linux has: unnamed files, and folders synced to the disk.
#include "scores/FileCalls.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace scores {

int FileCalls::MakeUnnamed(const char* folder, mode_t mode) {
    return ::open(folder, O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
}

int FileCalls::NameUnnamed(int fd, const char* path) {
    if (::linkat(fd, "", AT_FDCWD, path, AT_EMPTY_PATH) == 0) {
        return 0;
    }
    if (errno == EEXIST) {
        return -1;
    }
    // Without CAP_DAC_READ_SEARCH the file is named through its entry in /proc.
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path, AT_SYMLINK_FOLLOW);
}

bool FileCalls::SyncFolder(const char* path) {
    // Best effort: the rename has happened, and some file systems cannot sync a folder.
    const int folder = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

} // namespace scores
