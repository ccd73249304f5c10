/*
 * Supplies the Windows build's --user-scores help and empty storage step.
 */
#include "ui/Target.h"

namespace ui {

extern const char kUserScoresHelp[] =
    "keep the high scores in %APPDATA%\\Tanglepath instead of the\n"
    "starting folder";

void OpenScoreStorage() {}

} // namespace ui
