#pragma once

#include "platform/Application.h"

namespace ui {

// Creates the four windows in start-up order; the first becomes the main window. Throws
// platform::Error when a picture cannot be loaded.
void CreateForms(platform::Application& app);

} // namespace ui
