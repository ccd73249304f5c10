#include "scores/ScoreFolder.h"

#include "scores/HiScores.h"

#include <cctype>
#include <cerrno>
#include <sys/stat.h>
#ifdef _WIN32
#include "scores/FileCalls.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdlib>
#include <direct.h>
#endif

namespace scores {

namespace {

bool IsAbsolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

bool IsFolder(const std::string& path) {
#ifdef _WIN32
    struct _stat info {};
    return ::_wstat(WidePath(path.c_str()).c_str(), &info) == 0 && (info.st_mode & _S_IFDIR) != 0;
#else
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
#endif
}

#ifdef _WIN32
constexpr const char* kSeparators = "/\\";
#else
constexpr const char* kSeparators = "/";
#endif

int MakeFolder(const std::string& path) {
#ifdef _WIN32
    return ::_wmkdir(WidePath(path.c_str()).c_str());
#else
    return ::mkdir(path.c_str(), 0700);
#endif
}

} // namespace

std::optional<std::string> UserScoreFilePath(const char* xdgDataHome, const char* home) {
    std::string dataHome;
    if (IsAbsolute(xdgDataHome)) {
        dataHome = xdgDataHome;
    } else if (IsAbsolute(home)) {
        dataHome = std::string(home) + "/.local/share";
    } else {
        return std::nullopt;
    }
    return dataHome + "/tanglepath/" + kScoreFileName;
}

std::optional<std::string> WindowsUserScoreFilePath(const char* appData) {
    const std::string folder = appData != nullptr ? appData : "";
    const bool drive = folder.size() >= 3 && std::isalpha(static_cast<unsigned char>(folder[0])) &&
                       folder[1] == ':' && (folder[2] == '\\' || folder[2] == '/');
    const bool share = folder.rfind("\\\\", 0) == 0;
    if (!drive && !share) {
        return std::nullopt;
    }
    const bool separated = folder.back() == '\\' || folder.back() == '/';
    return folder + (separated ? "" : "\\") + "Tanglepath\\" + kScoreFileName;
}

#ifdef _WIN32
std::optional<std::string> WindowsUserScoreFilePath() {
    // The wide variable: getenv's bytes are in the ANSI code page, not UTF-8.
    const wchar_t* appData = ::_wgetenv(L"APPDATA");
    if (appData == nullptr) {
        return std::nullopt;
    }
    const int length = WideCharToMultiByte(CP_UTF8, 0, appData, -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, appData, -1, utf8.data(), length, nullptr, nullptr);
    return WindowsUserScoreFilePath(utf8.c_str());
}
#endif

bool CreateFolderFor(const std::string& filePath) {
    const std::size_t slash = filePath.find_last_of(kSeparators);
    if (slash == std::string::npos || slash == 0) {
        return true;
    }
    const std::string folder = filePath.substr(0, slash);
    // Each level from the top: mkdir refuses with EEXIST where one is there already (a
    // Windows drive such as "C:" refuses otherwise, hence the look first).
    for (std::size_t end = folder.find_first_of(kSeparators, 1);;
         end = folder.find_first_of(kSeparators, end + 1)) {
        const std::string level = folder.substr(0, end);
        if (!IsFolder(level) && MakeFolder(level) != 0 && errno != EEXIST) {
            return false;
        }
        if (end == std::string::npos) {
            break;
        }
    }
    return IsFolder(folder);
}

} // namespace scores
