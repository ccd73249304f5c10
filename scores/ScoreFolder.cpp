/*
 * Works out where a player's own score file belongs from environment values passed in, and makes
 * the folders above it. The path builders only join strings; disk access happens in
 * CreateFolderFor, through the FileCalls it is given, and its one-argument overload supplies the
 * system's.
 */
#include "scores/ScoreFolder.h"

#include "scores/FileCalls.h"
#include "scores/HiScores.h"

#include <cctype>
#include <cerrno>

namespace scores {

namespace {

bool IsAbsolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

bool IsFolder(FileCalls& calls, const std::string& path) {
    FileInfo info;
    return calls.Stat(path.c_str(), info) == 0 && info.Type == FileInfo::Kind::Folder;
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
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    const bool share = folder.rfind("\\\\", 0) == 0;
    if (!drive && !share) {
        return std::nullopt;
    }
    const bool separated = folder.back() == '\\' || folder.back() == '/';
    return folder + (separated ? "" : "\\") + "Tanglepath\\" + kScoreFileName;
}

bool CreateFolderFor(const std::string& filePath) {
    return CreateFolderFor(filePath, SystemFileCalls());
}

bool CreateFolderFor(const std::string& filePath, FileCalls& calls) {
    const char* separators = PathSeparators();
    const std::size_t slash = filePath.find_last_of(separators);
    // A bare file name, or one directly under the root such as "/hsco.dat", needs no folder made.
    if (slash == std::string::npos || slash == 0) {
        return true;
    }
    const std::string folder = filePath.substr(0, slash);
    // Each level from the top: mkdir refuses with EEXIST where one is there already (a
    // Windows drive such as "C:" refuses otherwise, hence the look first).
    for (std::size_t end = folder.find_first_of(separators, 1);;
         end = folder.find_first_of(separators, end + 1)) {
        // For "/a/b" the levels are "/a", then "/a/b": starting at 1 skips the root slash, and
        // npos takes the whole folder.
        const std::string level = folder.substr(0, end);
        if (!IsFolder(calls, level) && calls.MakeFolder(level.c_str()) != 0 && errno != EEXIST) {
            return false;
        }
        if (end == std::string::npos) {
            break;
        }
    }
    // EEXIST also comes back when a plain file has the name, so this last look decides.
    return IsFolder(calls, folder);
}

} // namespace scores
