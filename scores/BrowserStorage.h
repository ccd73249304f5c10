#pragma once

namespace scores {

// The web build keeps the score file in the page origin's IndexedDB, through Emscripten's
// IDBFS mounted as the working directory.

// Mounts the store, loads what it holds and makes it the working directory. A store that
// cannot be read leaves the directory empty, like a first start.
void OpenBrowserStorage();

// Writes the working directory back to the store; false when it did not get there.
bool SyncBrowserStorage();

} // namespace scores
