#include "platform/Application.h"
#include "platform/SdlBackend.h"
#include "ui/Program.h"

#include <cstdio>
#include <exception>
#include <memory>

int main() {
    std::unique_ptr<platform::SdlBackend> backend;
    try {
        backend = std::make_unique<platform::SdlBackend>();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "Tanglepath: %s\n", error.what());
        return 1;
    }
    platform::Application app(*backend);
    try {
        app.Initialize();
        ui::CreateForms(app);
    } catch (const std::exception& error) {
        // Nothing of ours has been shown yet: report and leave.
        std::fprintf(stderr, "Tanglepath: %s\n", error.what());
        app.ShowException(error);
        return 1;
    }
    app.Run();
    return 0;
}
