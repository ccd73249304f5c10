// The tick timer's real rate in a browser, for figures.py: a 2 ms timer on the web backend for
// the run time the page passes (milliseconds), then the game's own 150 ms as long, then the loop
// as long again with nothing to do. Each phase's end goes to the console.
#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/Timer.h"
#include "platform/backends/web/WebBackend.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    const int64_t runMs = argc > 1 ? std::atoll(argv[1]) : 5000;
    platform::WebBackend backend;
    platform::Application app(backend);
    auto* owner = app.CreateForm<platform::Form>("Timer", 10, 10);
    platform::Timer timer(*owner, 2, false);
    long long ticks = 0;
    timer.OnTimer = [&ticks] { ++ticks; };

    std::printf("timer start\n");
    const int64_t start = app.Now();
    timer.SetEnabled(true);
    app.RunFor(runMs);
    timer.SetEnabled(false);
    std::printf("timer end: %lld ticks in %lld ms\n", ticks,
                static_cast<long long>(app.Now() - start));
    timer.SetInterval(150);
    timer.SetEnabled(true);
    app.RunFor(runMs);
    timer.SetEnabled(false);
    std::printf("slow end\n");
    app.RunFor(runMs);
    std::printf("idle end\n");
    return 0;
}
