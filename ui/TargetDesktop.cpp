/*
 * Supplies the desktop build's --user-scores help text and an empty storage step.
 */
#include "ui/Target.h"

namespace ui {

extern const char kUserScoresHelp[] =
    "keep the high scores in $XDG_DATA_HOME/tanglepath (by default\n"
    "~/.local/share/tanglepath) instead of the starting folder";

void OpenScoreStorage() {}

} // namespace ui
