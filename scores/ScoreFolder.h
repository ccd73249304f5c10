#pragma once

#include "scores/HiScores.h"

#include <optional>
#include <string>

namespace scores {

class FileCalls;

// Where one run keeps its table: "hsco.dat" in the starting folder, or a path in the user's
// data folder, whose folders the first save creates.
struct ScoreFileLocation {
    std::string Path = kScoreFileName;
    bool CreateFolder = false;
};

// Where the table lives for a player who keeps it in their data folder, by the XDG base
// directory rules: "$XDG_DATA_HOME/tanglepath/hsco.dat", or with XDG_DATA_HOME unset, empty or
// relative, "$HOME/.local/share/tanglepath/hsco.dat". Nothing when HOME is unset, empty or
// relative as well. Either argument may be null.
std::optional<std::string> UserScoreFilePath(const char* xdgDataHome, const char* home);

// Where the table lives on Windows for a player who keeps it in their data folder:
// "%APPDATA%\Tanglepath\hsco.dat", in the roaming application data. Nothing when APPDATA is
// unset, empty or not absolute (a drive letter and a backslash, or a network share).
std::optional<std::string> WindowsUserScoreFilePath(const char* appData);

// The user's table on this system, by the rule above that it follows, from this process's
// environment.
struct UserScoreFile {
    std::optional<std::string> Path;
    // The variables that must name an absolute folder, for the message when Path is empty.
    const char* Needs;
};
UserScoreFile ThisSystemsUserScoreFile();

// Creates the folder that holds filePath, and every missing folder above it, with mode 0700.
// Folders that exist are left as they are. True when the folder exists afterwards.
bool CreateFolderFor(const std::string& filePath);
bool CreateFolderFor(const std::string& filePath, FileCalls& calls);

} // namespace scores
