// The score file's calls that differ in the browser: no unnamed files, and a save counts once
// the page's storage holds it.
#include "scores/BrowserStorage.h"
#include "scores/FileCalls.h"

#include <cerrno>

namespace scores {

int FileCalls::MakeUnnamed(const char*, mode_t) {
    errno = EOPNOTSUPP;
    return -1;
}

int FileCalls::NameUnnamed(int, const char*) {
    errno = EOPNOTSUPP;
    return -1;
}

bool FileCalls::SyncFolder(const char*) {
    return SyncBrowserStorage();
}

} // namespace scores
