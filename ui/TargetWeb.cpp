#include "ui/Target.h"

#include "scores/BrowserStorage.h"

namespace ui {

// A page has no command line: the option is never given there.
extern const char kUserScoresHelp[] = "keep the high scores in the browser's storage, as always";

// The score file lives in the browser's storage for the page's origin.
void OpenScoreStorage() {
    scores::OpenBrowserStorage();
}

} // namespace ui
