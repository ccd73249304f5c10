#pragma once

#include <cstddef>
#include <fcntl.h>
#include <string>
#include <sys/types.h>
#include <vector>

namespace scores {

// What a save needs to know of a file, as stat reports it.
struct FileInfo {
    enum class Kind { Regular, Folder, Other };
    Kind Type = Kind::Other;
    mode_t Mode = 0; // the permission bits
    unsigned Links = 1;
    unsigned Owner = 0;
    unsigned Group = 0;
};

// Closing a lock descriptor of this value does nothing.
constexpr int kNoLockDescriptor = -2;

// The file-system calls under the score file, gathered in one seam so that tests can make any
// one of them fail, or stop the process part-way; each target has its own file of them, chosen
// by the build. Paths are UTF-8. Unless said otherwise a call returns -1 and sets errno as the
// POSIX call it names.
class FileCalls {
public:
    virtual ~FileCalls() = default;

    // open(2) with O_* flags. Never blocks on a FIFO, keeps the descriptor from child
    // processes, and on Windows reads and writes bytes untranslated.
    virtual int Open(const char* path, int flags, mode_t mode);
    virtual ssize_t Read(int fd, void* bytes, std::size_t count);
    virtual ssize_t Write(int fd, const void* bytes, std::size_t count);
    // On Windows FlushFileBuffers.
    virtual int Fsync(int fd);
    virtual int Fchmod(int fd, mode_t mode);
    // Gives the open file the owner and group of old where it has others and the system lets
    // the caller; 0 when it has them afterwards.
    virtual int KeepOwner(int fd, const FileInfo& old);
    virtual int Close(int fd);
    // Replaces to with from in one step; on Windows MoveFileExW, written through.
    virtual int Rename(const char* from, const char* to);
    virtual int Unlink(const char* path);

    // stat(2), following symbolic links.
    virtual int Stat(const char* path, FileInfo& info);
    // The target of a symbolic link; -1 with EINVAL for anything else, and always on Windows.
    virtual int ReadLink(const char* path, std::string& target);
    // mkdir(2) with mode 0700.
    virtual int MakeFolder(const char* path);
    // The names in a folder, "." and ".." left out; empty when it cannot be read.
    virtual std::vector<std::string> FolderNames(const char* path);
    // Makes a rename in the folder last, where the system can; false only when what was
    // written in it may not be kept (the browser's storage did not take it).
    virtual bool SyncFolder(const char* path);

    // mkostemp with O_CLOEXEC: creates a new file from the template's XXXXXX, mode 0600.
    virtual int MakeTemp(char* pathTemplate);
    // A new file in folder that has no name yet (O_TMPFILE), so that a killed writer leaves
    // nothing behind; -1 where the file system or the target has no such files.
    virtual int MakeUnnamed(const char* folder, mode_t mode);
    // Gives a file made by MakeUnnamed its first name; -1 with EEXIST when the name is taken.
    virtual int NameUnnamed(int fd, const char* path);
    // Marks a new file as being written, so that RemoveLeftover leaves it alone. Returns a
    // descriptor that holds the mark until it is closed, or kNoLockDescriptor where an open
    // file cannot be removed anyway (Windows).
    virtual int LockNew(int fd);
    // Removes the file a killed save left at path: only a regular file of the caller's own
    // that no running save holds. True when it was removed.
    virtual bool RemoveLeftover(const char* path);
};

FileCalls& SystemFileCalls();

// The characters that end a folder's name in a path: "/", and on Windows "\" as well.
const char* PathSeparators();

} // namespace scores
