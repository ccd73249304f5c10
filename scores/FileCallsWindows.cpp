// The score file's calls on Windows, through the wide (UTF-16) API.
#include "scores/FileCalls.h"
#include "scores/WidePath.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cerrno>
#include <cstring>
#include <io.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace scores {

std::wstring WidePath(const char* utf8) {
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    if (length <= 0) {
        return {};
    }
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide.data(), length);
    wide.pop_back();
    return wide;
}

std::string Utf8Path(const wchar_t* wide) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 0) {
        return {};
    }
    std::string utf8(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8.data(), length, nullptr, nullptr);
    utf8.pop_back();
    return utf8;
}

namespace {

// Binary: a points byte 0A must not become 0D 0A, nor a 1A end the reading.
constexpr int kAlways = _O_BINARY | _O_NOINHERIT;

int ErrnoFrom(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return EACCES;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    default:
        return EIO;
    }
}

} // namespace

int FileCalls::Open(const char* path, int flags, mode_t mode) {
    return ::_wopen(WidePath(path).c_str(), flags | kAlways, mode & (_S_IREAD | _S_IWRITE));
}

int FileCalls::MakeTemp(char* pathTemplate) {
    const std::size_t length = std::strlen(pathTemplate);
    if (length < 6 || std::strcmp(pathTemplate + length - 6, "XXXXXX") != 0) {
        errno = EINVAL;
        return -1;
    }
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    static std::minstd_rand generator(GetCurrentProcessId() ^ GetTickCount());
    for (int attempt = 0; attempt < 100; ++attempt) {
        for (std::size_t i = length - 6; i < length; ++i) {
            pathTemplate[i] = kLetters[generator() % (sizeof kLetters - 1)];
        }
        const int fd = ::_wopen(WidePath(pathTemplate).c_str(),
                                _O_RDWR | _O_CREAT | _O_EXCL | kAlways, _S_IREAD | _S_IWRITE);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

ssize_t FileCalls::Read(int fd, void* bytes, std::size_t count) {
    return ::_read(fd, bytes, static_cast<unsigned>(count));
}

ssize_t FileCalls::Write(int fd, const void* bytes, std::size_t count) {
    return ::_write(fd, bytes, static_cast<unsigned>(count));
}

int FileCalls::Fsync(int fd) {
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    if (handle == INVALID_HANDLE_VALUE) {
        errno = EBADF;
        return -1;
    }
    if (!FlushFileBuffers(handle)) {
        // A console or a pipe has nothing to flush to a disk.
        errno = GetLastError() == ERROR_INVALID_HANDLE ? EINVAL : ErrnoFrom(GetLastError());
        return -1;
    }
    return 0;
}

int FileCalls::Fchmod(int, mode_t) {
    return 0; // a new file is writable, as the table it replaces was
}

int FileCalls::KeepOwner(int, const FileInfo&) {
    return 0; // a file's owner is not the save's to keep: it takes the folder's permissions
}

int FileCalls::Close(int fd) {
    return ::_close(fd);
}

int FileCalls::Rename(const char* from, const char* to) {
    // Replaces the old table in one step, and returns only once the move is on the disk.
    if (!MoveFileExW(WidePath(from).c_str(), WidePath(to).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        errno = ErrnoFrom(GetLastError());
        return -1;
    }
    return 0;
}

int FileCalls::Unlink(const char* path) {
    return ::_wunlink(WidePath(path).c_str());
}

int FileCalls::Stat(const char* path, FileInfo& info) {
    struct _stat64 found {};
    if (::_wstat64(WidePath(path).c_str(), &found) != 0) {
        return -1;
    }
    info.Type = (found.st_mode & _S_IFMT) == _S_IFREG   ? FileInfo::Kind::Regular
                : (found.st_mode & _S_IFMT) == _S_IFDIR ? FileInfo::Kind::Folder
                                                        : FileInfo::Kind::Other;
    info.Mode = found.st_mode & 0777;
    info.Links = 1;
    return 0;
}

int FileCalls::ReadLink(const char*, std::string&) {
    errno = EINVAL; // a table reached through a link is replaced at the link's own name
    return -1;
}

int FileCalls::MakeFolder(const char* path) {
    return ::_wmkdir(WidePath(path).c_str());
}

std::vector<std::string> FileCalls::FolderNames(const char* path) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((WidePath(path) + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return names;
    }
    do {
        const std::string name = Utf8Path(found.cFileName);
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

bool FileCalls::SyncFolder(const char*) {
    return true; // the rename was written through
}

int FileCalls::MakeUnnamed(const char*, mode_t) {
    errno = ENOSYS;
    return -1;
}

int FileCalls::NameUnnamed(int, const char*) {
    errno = ENOSYS;
    return -1;
}

int FileCalls::LockNew(int) {
    // The new file is opened without FILE_SHARE_DELETE: while a save holds it, no other can
    // remove it.
    return kNoLockDescriptor;
}

bool FileCalls::RemoveLeftover(const char* path) {
    const std::wstring wide = WidePath(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES ||
        (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT |
                       FILE_ATTRIBUTE_READONLY)) != 0) {
        return false;
    }
    // Refused while a running save has the file open.
    return DeleteFileW(wide.c_str()) != 0;
}

FileCalls& SystemFileCalls() {
    static FileCalls calls;
    return calls;
}

const char* PathSeparators() {
    return "/\\";
}

} // namespace scores
