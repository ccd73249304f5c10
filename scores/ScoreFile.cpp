#include "scores/HiScores.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace scores {

namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }

    int Get() const { return fd_; }

    // Closing can be the first report of a deferred write error, so its result matters.
    bool Close() {
        int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

bool WriteAll(int fd, const unsigned char* bytes, std::size_t count) {
    while (count > 0) {
        ssize_t written = ::write(fd, bytes, count);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}

bool WriteTable(const HiScoreTable& table, const char* path) {
    // Non-blocking so that a FIFO under this name without a reader fails instead of hanging.
    FileDescriptor file(::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666));
    if (file.Get() < 0) {
        return false;
    }
    if (!WriteAll(file.Get(), reinterpret_cast<const unsigned char*>(table.data()),
                  kScoreFileBytes)) {
        return false;
    }
    // EINVAL only says the file (a device, say) has nothing to sync; the bytes were accepted.
    if (::fsync(file.Get()) != 0 && errno != EINVAL) {
        return false;
    }
    return file.Close();
}

} // namespace

void LoadHiScores(HiScoreTable& table, const char* path) {
    // Non-blocking so that a FIFO under this name cannot hang start-up waiting for a writer.
    FileDescriptor file(::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.Get() < 0) {
        return;
    }
    auto* bytes = reinterpret_cast<unsigned char*>(table.data());
    std::size_t filled = 0;
    while (filled < kScoreFileBytes) {
        ssize_t got = ::read(file.Get(), bytes + filled, kScoreFileBytes - filled);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
}

void SaveHiScores(const HiScoreTable& table, const char* path, std::ostream& errors) {
    if (!WriteTable(table, path)) {
        errors << "Cannot open output file.\n" << std::flush;
    }
}

} // namespace scores
