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
    return ui::RunProgram(*backend);
}
