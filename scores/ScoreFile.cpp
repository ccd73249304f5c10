#include "scores/FileCalls.h"
#include "scores/HiScores.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <random>
#include <string>
#include <sys/stat.h>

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
    explicit PendingFile(FileCalls& calls) : calls_(calls) {}
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;
    ~PendingFile() {
        if (!path_.empty()) {
            calls_.Unlink(path_.c_str());
        }
    }

    const std::string& Path() const { return path_; }
    void Named(std::string path) { path_ = std::move(path); }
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

std::string DirectoryOf(const std::string& path) {
    const std::size_t slash = path.find_last_of(PathSeparators());
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
    const std::size_t slash = path.find_last_of(PathSeparators());
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows symbolic links to the file they name, so that a linked table stays a link and its
// target is what gets replaced. A loop or an unreadable link is left for the open to report.
std::string LinkTarget(FileCalls& calls, std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        std::string next;
        if (calls.ReadLink(path.c_str(), next) != 0 || next.empty()) {
            break;
        }
        path = next[0] == '/' ? next : DirectoryOf(path) + "/" + next;
    }
    return path;
}

mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Truncates and rewrites the file itself: for FIFOs and devices, and for a writable table that
// cannot be replaced. Non-blocking, so a FIFO without a reader fails at once.
bool WriteInPlace(FileCalls& calls, const HiScoreTable& table, const std::string& path) {
    FileDescriptor file(calls, calls.Open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666));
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

// The new table's files are named ".hsco.dat-" and six letters or digits, as mkstemp makes
// them; nothing else is ever taken for one.
constexpr std::size_t kSuffixLength = 6;
constexpr char kSuffixLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

std::string NewFilePrefix(const std::string& target) {
    std::string prefix = ".";
    prefix += BaseOf(target);
    prefix += '-';
    return prefix;
}

bool IsLeftoverName(const std::string& name, const std::string& prefix) {
    if (name.size() != prefix.size() + kSuffixLength || name.compare(0, prefix.size(), prefix)) {
        return false;
    }
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
        const char c = name[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) {
            return false;
        }
    }
    return true;
}

// A killed save may have left its new file beside the table; each save clears what no running
// save still holds.
void RemoveLeftovers(FileCalls& calls, const std::string& target) {
    const std::string directory = DirectoryOf(target);
    const std::string prefix = NewFilePrefix(target);
    for (const std::string& name : calls.FolderNames(directory.c_str())) {
        if (IsLeftoverName(name, prefix)) {
            calls.RemoveLeftover((directory + "/" + name).c_str());
        }
    }
}

std::string RandomSuffix() {
    static std::mt19937 generator(std::random_device{}());
    std::uniform_int_distribution<std::size_t> letter(0, sizeof kSuffixLetters - 2);
    std::string suffix(kSuffixLength, ' ');
    for (char& c : suffix) {
        c = kSuffixLetters[letter(generator)];
    }
    return suffix;
}

enum class Outcome {
    Saved,
    Failed,
    // The folder takes no new file, or the rename is refused: only the file itself may do.
    Refused,
    // The new file could not keep the old one's owner.
    OtherOwner,
    // The unnamed file could not be given a name.
    Unnamable,
    // Another save took the new file for a leftover before it was marked.
    Taken,
};

bool IsDenial(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

// The new table goes to a file of its own beside the old one, reaches the disk, and only then
// takes the old one's name: a failure or a kill at any moment leaves one whole table. Where it
// can, the file has no name until just before the rename, so a killed save leaves nothing.
Outcome WriteNewTable(FileCalls& calls, const HiScoreTable& table, const std::string& target,
                      const std::optional<FileInfo>& old, bool unnamed) {
    const std::string directory = DirectoryOf(target);
    const std::string prefix = directory + "/" + NewFilePrefix(target);
    const mode_t mode = old ? old->Mode : NewFileMode();
    PendingFile pending(calls);
    int fd = unnamed ? calls.MakeUnnamed(directory.c_str(), mode) : -1;
    unnamed = fd >= 0;
    if (!unnamed) {
        std::string name = prefix + std::string(kSuffixLength, 'X');
        fd = calls.MakeTemp(name.data());
        if (fd < 0) {
            return IsDenial(errno) ? Outcome::Refused : Outcome::Failed;
        }
        pending.Named(std::move(name));
    }
    FileDescriptor file(calls, fd);
    FileDescriptor lock(calls, calls.LockNew(file.Get()));
    if (lock.Get() == -1) {
        return Outcome::Taken;
    }
    if (old && calls.KeepOwner(file.Get(), *old) != 0) {
        return Outcome::OtherOwner;
    }
    // Where permission bits cannot be set, the table is still worth saving.
    calls.Fchmod(file.Get(), mode);
    if (!WriteAll(calls, file.Get(), BytesOf(table), kScoreFileBytes) ||
        !Synced(calls, file.Get())) {
        return Outcome::Failed;
    }
    for (int attempt = 0; unnamed && pending.Path().empty(); ++attempt) {
        const std::string name = prefix + RandomSuffix();
        if (calls.NameUnnamed(file.Get(), name.c_str()) == 0) {
            pending.Named(name);
        } else if (errno != EEXIST || attempt == 100) {
            return Outcome::Unnamable;
        }
    }
    if (!file.Close()) {
        return Outcome::Failed;
    }
    if (calls.Rename(pending.Path().c_str(), target.c_str()) != 0) {
        return errno == ENOENT   ? Outcome::Taken
               : IsDenial(errno) ? Outcome::Refused
                                 : Outcome::Failed;
    }
    pending.Keep();
    return Outcome::Saved;
}

bool SaveTable(FileCalls& calls, const HiScoreTable& table, const std::string& target) {
    FileInfo info;
    std::optional<FileInfo> old;
    if (calls.Stat(target.c_str(), info) == 0) {
        old = info;
    } else if (errno != ENOENT) {
        return WriteInPlace(calls, table, target);
    }
    if (old && old->Type != FileInfo::Kind::Regular) {
        return WriteInPlace(calls, table, target);
    }
    if (old) {
        // Saved only where opening the table for writing is allowed: a read-only table, or
        // another's that the player may not write, stays as it is.
        FileDescriptor probe(calls, calls.Open(target.c_str(), O_WRONLY, 0));
        if (probe.Get() < 0) {
            return false;
        }
        // Every name of a table with hard links keeps showing the table.
        if (old->Links > 1) {
            return WriteInPlace(calls, table, target);
        }
    }
    RemoveLeftovers(calls, target);
    bool unnamed = true;
    for (int attempt = 0; attempt < 8; ++attempt) {
        switch (WriteNewTable(calls, table, target, old, unnamed)) {
        case Outcome::Saved:
            return true;
        case Outcome::Failed:
            return false;
        case Outcome::Refused:
            // A full disk is no reason to risk the old table, but a folder that takes no new
            // file, or refuses the rename (a sticky one), leaves the table to be written itself.
            return old && WriteInPlace(calls, table, target);
        case Outcome::OtherOwner:
            return WriteInPlace(calls, table, target);
        case Outcome::Unnamable:
            unnamed = false;
            break;
        case Outcome::Taken:
            break;
        }
    }
    return false;
}

} // namespace

void LoadHiScores(HiScoreTable& table, const char* path) {
    FileCalls& calls = SystemFileCalls();
    FileDescriptor file(calls, calls.Open(path, O_RDONLY, 0));
    if (file.Get() < 0) {
        return;
    }
    auto* bytes = reinterpret_cast<unsigned char*>(table.data());
    std::size_t filled = 0;
    while (filled < kScoreFileBytes) {
        ssize_t got = calls.Read(file.Get(), bytes + filled, kScoreFileBytes - filled);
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
    const std::string target = LinkTarget(calls, path);
    if (!SaveTable(calls, table, target) || !calls.SyncFolder(DirectoryOf(target).c_str())) {
        errors << "Cannot open output file.\n" << std::flush;
    }
}

} // namespace scores
