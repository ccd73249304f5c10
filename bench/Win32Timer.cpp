// The message loop's real rate for a 2 ms timer on the Win32 backend, run under Wine by
// scripts/bench: prints "ticks N in M ms". The loop's CPU is read from outside, against a run
// of no length as the baseline.
#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/Timer.h"
#include "platform/backends/win32/Win32Backend.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    const int64_t runMs = argc > 1 ? std::atoll(argv[1]) : 5000;
    const int interval = argc > 2 ? std::atoi(argv[2]) : 2;
    platform::Win32Backend backend;
    platform::Application app(backend);
    auto* owner = app.CreateForm<platform::Form>("Timer", 10, 10);
    platform::Timer timer(*owner, interval, false);
    int64_t ticks = 0;
    timer.OnTimer = [&ticks] { ++ticks; };
    timer.SetEnabled(true);
    const int64_t start = backend.NowMs();
    app.RunFor(runMs);
    const int64_t elapsed = backend.NowMs() - start;
    std::printf("ticks %lld in %lld ms\n", static_cast<long long>(ticks),
                static_cast<long long>(elapsed));
    return 0;
}
