#include "scores/BrowserStorage.h"

#include <emscripten/emscripten.h>

#include <sys/stat.h>
#include <unistd.h>

namespace scores {

namespace {

// Also the name of the database the page opens early (index.html, BrowserStorage.js).
constexpr const char* kStorageDirectory = "/tanglepath";

// The JavaScript below goes through the C++ preprocessor and the formatter: no => or ===.

// The page starts loading the same folder before the program runs (BrowserStorage.js).
EM_ASYNC_JS(int, MountAndLoad, (const char* directory), {
    return await TanglepathStorage.load(UTF8ToString(directory)) ? 1 : 0;
});

EM_ASYNC_JS(int, Store, (), {
    return await new Promise(function(resolve) {
        FS.syncfs(
            false, function(error) { resolve(error ? 0 : 1); });
    });
});

} // namespace

void OpenBrowserStorage() {
    // Emscripten starts with a umask of 0777, so new files would get no permission bits and
    // could not be read back at the next start; use the usual one.
    ::umask(022);
    MountAndLoad(kStorageDirectory);
    ::chdir(kStorageDirectory);
}

bool SyncBrowserStorage() {
    return Store() != 0;
}

} // namespace scores
