// The score file's calls on a POSIX system: Linux, and Emscripten's file system in the browser.
#include "scores/FileCalls.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace scores {

namespace {

// FIFOs, sockets and devices all become Other, which SaveTable writes in place instead of
// replacing.
FileInfo::Kind KindOf(mode_t mode) {
    return S_ISREG(mode)   ? FileInfo::Kind::Regular
           : S_ISDIR(mode) ? FileInfo::Kind::Folder
                           : FileInfo::Kind::Other;
}

} // namespace

int FileCalls::Open(const char* path, int flags, mode_t mode) {
    // With O_NONBLOCK, opening a FIFO for writing fails at once with ENXIO when nobody reads it,
    // where it would otherwise wait for a reader.
    return ::open(path, flags | O_NONBLOCK | O_CLOEXEC, mode);
}

ssize_t FileCalls::Read(int fd, void* bytes, std::size_t count) {
    return ::read(fd, bytes, count);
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

int FileCalls::KeepOwner(int fd, const FileInfo& old) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        return -1;
    }
    // The usual case, a player's own table, ends here without a change of owner being asked for.
    if (info.st_uid == old.Owner && info.st_gid == old.Group) {
        return 0;
    }
    // Normally needs privilege to give the file to another user; on failure the save rewrites the
    // old file in place. Must run before Fchmod, since a change of owner can clear the set-ID
    // bits.
    return ::fchown(fd, old.Owner, old.Group);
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

int FileCalls::Stat(const char* path, FileInfo& info) {
    struct stat found {};
    if (::stat(path, &found) != 0) {
        return -1;
    }
    info.Type = KindOf(found.st_mode);
    // Drops the file type and keeps permission, set-ID and sticky bits: 0100644 becomes 0644.
    info.Mode = found.st_mode & 07777;
    info.Links = static_cast<unsigned>(found.st_nlink);
    info.Owner = found.st_uid;
    info.Group = found.st_gid;
    return 0;
}

int FileCalls::ReadLink(const char* path, std::string& target) {
    char bytes[PATH_MAX];
    const ssize_t length = ::readlink(path, bytes, sizeof bytes);
    if (length < 0) {
        return -1;
    }
    // readlink cuts a long target silently and adds no terminator, so a completely filled buffer
    // may hold only part of it and is refused.
    if (static_cast<std::size_t>(length) >= sizeof bytes) {
        errno = ENAMETOOLONG;
        return -1;
    }
    target.assign(bytes, static_cast<std::size_t>(length));
    return 0;
}

int FileCalls::MakeFolder(const char* path) {
    return ::mkdir(path, 0700);
}

std::vector<std::string> FileCalls::FolderNames(const char* path) {
    std::vector<std::string> names;
    DIR* folder = ::opendir(path);
    if (folder == nullptr) {
        return names;
    }
    // A null entry means the end or a read error alike, so the list may be partial. Each name is
    // copied because the next readdir may overwrite the entry.
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    }
    ::closedir(folder);
    return names;
}

int FileCalls::MakeTemp(char* pathTemplate) {
    return ::mkostemp(pathTemplate, O_CLOEXEC);
}

int FileCalls::LockNew(int fd) {
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Where the file system keeps no locks the file goes unmarked; a save that looks for
        // leftovers cannot lock it either, and so leaves it alone.
        return errno == EWOULDBLOCK ? -1 : kNoLockDescriptor;
    }
    // A second descriptor of the same open file: the lock lasts until both are closed, so the
    // first can be closed (and its result read) before the rename.
    const int lock = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    // If duplication fails, the lock lasts only as long as fd itself stays open.
    return lock >= 0 ? lock : kNoLockDescriptor;
}

bool FileCalls::RemoveLeftover(const char* path) {
    // O_NOFOLLOW refuses a symbolic link at the name, and O_NONBLOCK keeps a FIFO there from
    // stalling the save.
    const int fd = ::open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    bool removed = false;
    struct stat held {};
    struct stat named {};
    // The order matters: the lock is tried only on the caller's own regular file, and the name is
    // looked up again once it is held. Between open and lock the name may have gone or passed to
    // another file, so device and inode must still match.
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == ::geteuid() &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(path, &named) == 0 &&
        named.st_dev == held.st_dev && named.st_ino == held.st_ino) {
        // Unlinked while the lock is still held, before the close below releases it.
        removed = ::unlink(path) == 0;
    }
    ::close(fd);
    return removed;
}

FileCalls& SystemFileCalls() {
    static FileCalls calls;
    return calls;
}

const char* PathSeparators() {
    return "/";
}

} // namespace scores
