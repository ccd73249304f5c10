#pragma once

#include "platform/Application.h"
#include "platform/Backend.h"

#include <functional>

namespace ui {

// Creates the four windows in start-up order; the first becomes the main window. Throws
// platform::Error when a picture cannot be loaded.
void CreateForms(platform::Application& app);

// Start-up and the message loop: returns the exit status. A failure before the loop runs is
// shown in an error box, with none of the program's windows shown, and gives status 1. The
// windows show at the display `scale`.
int RunProgram(platform::Backend& backend,
               const std::function<void(platform::Application&)>& createForms = CreateForms,
               int scale = 1);

} // namespace ui
