#include "scores/FileCalls.h"
#include "scores/HiScores.h"

#ifdef __EMSCRIPTEN__
#include "scores/BrowserStorage.h"
#endif

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace scores {

namespace {

class FileDescriptor {
public:
    FileDescriptor(FileCalls& calls, int fd) : calls_(calls), fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) {
            calls_.Close(fd_);
        }
    }

    int Get() const { return fd_; }

    // Closing can be the first report of a deferred write error, so its result matters.
    bool Close() {
        int fd = fd_;
        fd_ = -1;
        return calls_.Close(fd) == 0;
    }

private:
    FileCalls& calls_;
    int fd_;
};

// The new table's file until it has replaced the old one: removed on every way out before.
class PendingFile {
public:
    PendingFile(FileCalls& calls, std::string path) : calls_(calls), path_(std::move(path)) {}
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;
    ~PendingFile() {
        if (!path_.empty()) {
            calls_.Unlink(path_.c_str());
        }
    }

    const std::string& Path() const { return path_; }
    void Keep() { path_.clear(); }

private:
    FileCalls& calls_;
    std::string path_;
};

bool WriteAll(FileCalls& calls, int fd, const unsigned char* bytes, std::size_t count) {
    while (count > 0) {
        ssize_t written = calls.Write(fd, bytes, count);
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

const unsigned char* BytesOf(const HiScoreTable& table) {
    return reinterpret_cast<const unsigned char*>(table.data());
}

// EINVAL only says the file (a device, say) has nothing to sync; the bytes were accepted.
bool Synced(FileCalls& calls, int fd) {
    return calls.Fsync(fd) == 0 || errno == EINVAL;
}

#ifdef _WIN32
constexpr const char* kSeparators = "/\\";
#else
constexpr const char* kSeparators = "/";
#endif

std::string DirectoryOf(const std::string& path) {
    const std::size_t slash = path.find_last_of(kSeparators);
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
    const std::size_t slash = path.find_last_of(kSeparators);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows symbolic links to the file they name, so that a linked table stays a link and its
// target is what gets replaced. A loop or an unreadable link is left for the open to report.
std::string LinkTarget(std::string path) {
#ifndef _WIN32
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info;
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            break;
        }
        char target[PATH_MAX];
        const ssize_t length = ::readlink(path.c_str(), target, sizeof target);
        if (length <= 0 || static_cast<std::size_t>(length) >= sizeof target) {
            break;
        }
        std::string next(target, static_cast<std::size_t>(length));
        path = next[0] == '/' ? next : DirectoryOf(path) + "/" + next;
    }
#endif
    return path;
}

mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Truncates and rewrites the file itself: for FIFOs and devices, and for a writable table in a
// folder that takes no new file. Non-blocking, so a FIFO without a reader fails at once.
bool WriteInPlace(FileCalls& calls, const HiScoreTable& table, const std::string& path) {
    FileDescriptor file(
        calls,
        calls.Open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | kOpenNonBlocking | kOpenCloseOnExec,
                   0666));
    if (file.Get() < 0) {
        return false;
    }
    if (!WriteAll(calls, file.Get(), BytesOf(table), kScoreFileBytes)) {
        return false;
    }
    if (!Synced(calls, file.Get())) {
        return false;
    }
    return file.Close();
}

// Best effort: the rename has happened, and some file systems cannot sync a folder. On Windows
// the rename itself was written through.
void SyncDirectory([[maybe_unused]] FileCalls& calls,
                   [[maybe_unused]] const std::string& directory) {
#ifndef _WIN32
    FileDescriptor folder(calls,
                          calls.Open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
    if (folder.Get() >= 0) {
        calls.Fsync(folder.Get());
    }
#endif
}

// The new table goes to a file of its own beside the old one, reaches the disk, and only then
// takes the old one's name: a failure or a kill at any moment leaves one whole table.
bool ReplaceTable(FileCalls& calls, const HiScoreTable& table, const char* path) {
    const std::string target = LinkTarget(path);
    struct stat old;
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists ? !S_ISREG(old.st_mode) : errno != ENOENT) {
        return WriteInPlace(calls, table, target);
    }

    const std::string directory = DirectoryOf(target);
    std::string pattern = directory + "/." + BaseOf(target) + "-XXXXXX";
    FileDescriptor file(calls, calls.MakeTemp(pattern.data()));
    if (file.Get() < 0) {
        // A folder the player may not write can still hold a table they may: write that one in
        // place, as it always was. A full disk is no reason to risk the old table.
        const bool denied = errno == EACCES || errno == EPERM || errno == EROFS;
        return exists && denied && WriteInPlace(calls, table, target);
    }
    PendingFile pending(calls, pattern);
    // Where permission bits cannot be set, the table is still worth saving.
    calls.Fchmod(file.Get(), exists ? (old.st_mode & 07777) : NewFileMode());
    if (!WriteAll(calls, file.Get(), BytesOf(table), kScoreFileBytes) ||
        !Synced(calls, file.Get()) || !file.Close()) {
        return false;
    }
    if (calls.Rename(pending.Path().c_str(), target.c_str()) != 0) {
        return false;
    }
    pending.Keep();
    SyncDirectory(calls, directory);
    return true;
}

} // namespace

void LoadHiScores(HiScoreTable& table, const char* path) {
    // Non-blocking so that a FIFO under this name cannot hang start-up waiting for a writer.
    FileDescriptor file(
        SystemFileCalls(),
        SystemFileCalls().Open(path, O_RDONLY | kOpenNonBlocking | kOpenCloseOnExec, 0));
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
    SaveHiScores(table, path, errors, SystemFileCalls());
}

void SaveHiScores(const HiScoreTable& table, const char* path, std::ostream& errors,
                  FileCalls& calls) {
    bool saved = ReplaceTable(calls, table, path);
#ifdef __EMSCRIPTEN__
    // In the browser the file is only saved once it has reached the page's storage.
    saved = saved && SyncBrowserStorage();
#endif
    if (!saved) {
        errors << "Cannot open output file.\n" << std::flush;
    }
}

} // namespace scores
