#include "platform/NativeBackend.h"
#include "platform/TileRegion.h"
#include "render/BoardDrawing.h"
#include "scores/ScoreFolder.h"
#include "ui/CommandLine.h"
#include "ui/DisplayScale.h"
#include "ui/Program.h"
#include "ui/Target.h"
#include "ui/Unit1.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#ifndef TANGLEPATH_APP_ID
#error "the build defines TANGLEPATH_APP_ID, the desktop entry's name"
#endif

// The board's cells are the tiles the window layer tracks change on: a tick's moved cell is
// one tile, repainted and sent alone.
static_assert(platform::kTilePixels == render::kCellPixels);

int main(int argc, char** argv) {
    // Before any window system: --help and --version work without a display.
    const ui::CommandLine commandLine =
        ui::ParseCommandLine({argv + 1, static_cast<std::size_t>(argc > 0 ? argc - 1 : 0)});
    if (std::optional<int> status = ui::ReportCommandLine(commandLine, std::cout, std::cerr)) {
        return *status;
    }
    ui::OpenScoreStorage();
    if (commandLine.Options.UserScores) {
        const scores::UserScoreFile userFile = scores::ThisSystemsUserScoreFile();
        if (!userFile.Path) {
            std::fprintf(stderr, "tanglepath: --user-scores needs %s set to an absolute folder\n",
                         userFile.Needs);
            return 1;
        }
        TForm1::ScoreFile = {*userFile.Path, true};
    }

    std::unique_ptr<platform::NativeBackend> backend;
    try {
        backend = std::make_unique<platform::NativeBackend>(TANGLEPATH_APP_ID);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "Tanglepath: %s\n", error.what());
        return 1;
    }
    // A page follows the device's pixel ratio itself, and its backend says 1.
    const ui::ScaleChoice scale =
        ui::ChooseScale(commandLine.Options.Scale, std::getenv("TANGLEPATH_SCALE"), [&] {
            return backend->DesktopScale(TForm1::kClientWidth, TForm1::kClientHeight);
        });
    if (!scale.Warning.empty()) {
        std::fprintf(stderr, "tanglepath: %s\n", scale.Warning.c_str());
    }
    return ui::RunProgram(*backend, ui::CreateForms, scale.Scale);
}
