#include "scores/ScoreFolder.h"
#include "scores/WidePath.h"

#include <cstdlib>

namespace scores {

UserScoreFile ThisSystemsUserScoreFile() {
    // The wide variable: getenv's bytes are in the ANSI code page, not UTF-8.
    const wchar_t* appData = ::_wgetenv(L"APPDATA");
    if (appData == nullptr) {
        return {std::nullopt, "APPDATA"};
    }
    return {WindowsUserScoreFilePath(Utf8Path(appData).c_str()), "APPDATA"};
}

} // namespace scores
