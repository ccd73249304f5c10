/*
 * Hands each call straight to its POSIX function, so results and errno reach the caller unchanged,
 * and shares one stateless object among all callers.
 */
#include "scores/FileCalls.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace scores {

int FileCalls::Open(const char* path, int flags, mode_t mode) {
    return ::open(path, flags, mode);
}

// The X's are overwritten in place, so the buffer must be writable and afterwards holds the new
// file's name.
int FileCalls::MakeTemp(char* pathTemplate) {
    return ::mkostemp(pathTemplate, O_CLOEXEC);
}

ssize_t FileCalls::Write(int fd, const void* bytes, std::size_t count) {
    return ::write(fd, bytes, count);
}

int FileCalls::Fsync(int fd) {
    return ::fsync(fd);
}

int FileCalls::Fchmod(int fd, mode_t mode) {
    return ::fchmod(fd, mode);
}

int FileCalls::Close(int fd) {
    return ::close(fd);
}

int FileCalls::Rename(const char* from, const char* to) {
    return ::rename(from, to);
}

int FileCalls::Unlink(const char* path) {
    return ::unlink(path);
}

FileCalls& SystemFileCalls() {
    static FileCalls calls;
    return calls;
}

} // namespace scores
