// The baseline of the process figures: the window-system layer on SDL with one empty window
// of the main window's size and nothing else, run until the session ends.

#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/backends/sdl/SdlBackend.h"

#include <cstdio>
#include <exception>

int main() {
    try {
        platform::SdlBackend backend;
        platform::Application app(backend);
        app.Initialize();
        app.CreateForm<platform::Form>("Blank", 600, 450);
        app.Run();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_blank_window: %s\n", error.what());
        return 1;
    }
    return 0;
}
