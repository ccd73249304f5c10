// A small program on the window-system layer and the SDL backend, driven by the end-to-end
// tests: it reports on stdout every key, press, release and click it receives.
//
//   e2e_demo_window               main window 300 x 200 with a picture; M opens a modal window
//   e2e_demo_window --timer-rate  runs a 2 ms timer for 5 s and prints its ticks per second

#include "platform/Application.h"
#include "platform/Error.h"
#include "platform/Form.h"
#include "platform/Image.h"
#include "platform/Timer.h"
#include "platform/backends/sdl/SdlBackend.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <exception>
#include <memory>
#include <string_view>

namespace {

using platform::Application;
using platform::Bitmap;
using platform::MouseButton;
using platform::Rgb;
using platform::ShiftState;

// Colours the tests look for in screenshots.
constexpr platform::Pixel kMainColour = Rgb(0x20, 0x40, 0x80);
constexpr platform::Pixel kPictureColour = Rgb(0xF0, 0xC0, 0x10);
constexpr platform::Pixel kModalColour = Rgb(0x30, 0xA0, 0x50);

// One line per event, flushed, so a test reading the pipe sees it at once.
__attribute__((format(printf, 1, 2))) void Say(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::putchar('\n');
    std::fflush(stdout);
}

const char* ButtonName(MouseButton button) {
    switch (button) {
    case MouseButton::Left:
        return "left";
    case MouseButton::Right:
        return "right";
    case MouseButton::Middle:
        return "middle";
    }
    return "?";
}

class ModalForm : public platform::Form {
public:
    explicit ModalForm(Application& app) : Form(app, "E2E Demo modal", 120, 80) {
        Color = kModalColour;
        OnActivate = [] { Say("activate modal"); };
        OnKeyDown = [this](int key, ShiftState) {
            Say("modal key %d", key);
            if (key == platform::vk::Escape) {
                Close();
            }
        };
    }
};

class MainForm : public platform::Form {
public:
    MainForm(Application& app, ModalForm*& modal) : Form(app, "E2E Demo", 300, 200) {
        Color = kMainColour;
        auto* picture = Create<platform::Image>(nullptr, platform::Rect{50, 50, 200, 100});
        picture->Canvas().Draw(0, 0, Bitmap(200, 100, kPictureColour));
        picture->OnMouseDown = [](MouseButton button, ShiftState, int x, int y) {
            Say("down %s %d %d", ButtonName(button), x, y);
        };
        picture->OnMouseUp = [](MouseButton button, ShiftState, int x, int y) {
            Say("up %s %d %d", ButtonName(button), x, y);
        };
        picture->OnClick = [] { Say("click"); };
        OnActivate = [] { Say("activate main"); };
        OnKeyDown = [&modal](int key, ShiftState) {
            Say("key %d", key);
            if (key == 'M' && modal != nullptr) {
                Say("modal result %d", modal->ShowModal());
            }
        };
    }
};

// Ticks of a 2 ms timer over 5 s, with the processor time they cost.
void MeasureTimerRate(Application& app, platform::Form& form) {
    auto timer = std::make_unique<platform::Timer>(form, 2, true);
    int64_t first = -1;
    int ticks = 0;
    std::clock_t cpuStart = 0;
    timer->OnTimer = [&] {
        const int64_t now = app.Now();
        if (first < 0) {
            first = now;
            cpuStart = std::clock();
            return;
        }
        ++ticks;
        if (now - first >= 5000) {
            const double seconds = static_cast<double>(now - first) / 1000.0;
            const double cpu = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
            Say("ticks per second %.1f, cpu %.1f %%", ticks / seconds, 100.0 * cpu / seconds);
            app.Terminate();
        }
    };
    app.Run();
}

} // namespace

int main(int argc, char** argv) {
    const bool timerRate = argc > 1 && std::string_view(argv[1]) == "--timer-rate";
    std::unique_ptr<platform::SdlBackend> backend;
    try {
        backend = std::make_unique<platform::SdlBackend>();
    } catch (const platform::Error& error) {
        std::fprintf(stderr, "e2e_demo_window: %s\n", error.what());
        return 1;
    }
    Application app(*backend);
    app.Title = "E2E Demo";
    MainForm* main = nullptr;
    ModalForm* modal = nullptr;
    try {
        app.Initialize();
        main = app.CreateForm<MainForm>(modal);
        modal = app.CreateForm<ModalForm>();
    } catch (const std::exception& error) {
        app.ShowException(error);
        return 1;
    }
    if (timerRate) {
        MeasureTimerRate(app, *main);
    } else {
        app.Run();
    }
    Say("exit");
    return 0;
}
