#pragma once

#include <cstddef>
#include <sys/types.h>

namespace scores {

// The file-system calls a save is made of, gathered in one seam so that tests can make any
// one of them fail, or stop the process part-way. Each behaves as the POSIX call it names.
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

} // namespace scores
