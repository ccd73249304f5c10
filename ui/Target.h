#pragma once

namespace ui {

// What differs between the targets the game is built for: one file per target, chosen by the
// build (TargetDesktop.cpp, TargetWindows.cpp, TargetWeb.cpp). Where the user's table lives
// is the score file's own matter (scores/UserFolder*.cpp).

// The help line of --user-scores: where this target keeps the table then.
extern const char kUserScoresHelp[];

// Readies the place the score file lives in before the table is read (the browser's
// storage); nothing elsewhere.
void OpenScoreStorage();

} // namespace ui
