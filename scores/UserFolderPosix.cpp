/*
 * Feeds two environment variables to UserScoreFilePath, which accepts getenv's null for unset
 * ones.
 */
#include "scores/ScoreFolder.h"

#include <cstdlib>

namespace scores {

UserScoreFile ThisSystemsUserScoreFile() {
    return {UserScoreFilePath(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")),
            "XDG_DATA_HOME or HOME"};
}

} // namespace scores
