#pragma once

#include <cstddef>
#include <fcntl.h>
#include <string>
#include <sys/types.h>

namespace scores {

// Open flags that not every system has. Windows folders hold no FIFOs to wait on, and there
// Open itself adds binary mode (no newline translation) and keeps handles from child processes.
#ifdef _WIN32
constexpr int kOpenNonBlocking = 0;
constexpr int kOpenCloseOnExec = 0;
#else
constexpr int kOpenNonBlocking = O_NONBLOCK;
constexpr int kOpenCloseOnExec = O_CLOEXEC;
#endif

// The file-system calls a save is made of, gathered in one seam so that tests can make any
// one of them fail, or stop the process part-way. Each behaves as the POSIX call it names; on
// Windows, paths are UTF-8, Fsync is FlushFileBuffers and Rename replaces the old file with
// MoveFileExW.
class FileCalls {
public:
    virtual ~FileCalls() = default;
    virtual int Open(const char* path, int flags, mode_t mode);
    // mkostemp with O_CLOEXEC: creates a new file from the template's XXXXXX, mode 0600.
    virtual int MakeTemp(char* pathTemplate);
    virtual ssize_t Write(int fd, const void* bytes, std::size_t count);
    virtual int Fsync(int fd);
    virtual int Fchmod(int fd, mode_t mode);
    virtual int Close(int fd);
    virtual int Rename(const char* from, const char* to);
    virtual int Unlink(const char* path);
};

FileCalls& SystemFileCalls();

#ifdef _WIN32
// A UTF-8 path as the UTF-16 that the Windows API's wide calls take.
std::wstring WidePath(const char* utf8);
#endif

} // namespace scores
