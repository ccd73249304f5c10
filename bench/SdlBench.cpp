// The real SDL backend on a display (Xvfb in scripts/bench): presenting the main window, and
// how closely the message loop keeps a 2 ms timer, bare and with the game ticking at 2 ms.

#include "bench/BareCopy.h"
#include "bench/RatioReporter.h"
#include "game/Board.h"
#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/Timer.h"
#include "platform/backends/sdl/SdlBackend.h"
#include "ui/Program.h"
#include "ui/Unit1.h"

#include <benchmark/benchmark.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <functional>
#include <memory>
#include <string>

namespace {

constexpr long kWindowPixels = 600 * 450;

// How long each timer run lasts; scripts/bench keeps the default, the smoke test shortens it.
int64_t gTimerRunMs = 5000;
// The windows' display scale.
int gScale = 1;

struct Program {
    platform::SdlBackend Backend;
    platform::Application App{Backend};
};

std::unique_ptr<Program> gProgram;

// The game's four windows with the main one shown and its game stopped, so that only what a
// benchmark does happens. Every result already holds a place, so no game ever asks a name.
TForm1& MainWindow() {
    static bool created = [] {
        gProgram->App.Scale = gScale;
        gProgram->App.Initialize();
        ui::CreateForms(gProgram->App);
        for (auto& entry : Form1->HiScores) {
            entry.Points = 65535;
        }
        Form1->Timer1.SetEnabled(false);
        Form1->Show();
        gProgram->App.RunFor(50);
        return true;
    }();
    (void)created;
    return *Form1;
}

double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

template <class F> double TimeOnce(F&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Present(benchmark::State& state) {
    TForm1& form = MainWindow();
    for (auto _ : state) {
        state.SetIterationTime(TimeOnce([&] {
            const platform::Rect board = form.Image1->VisibleBounds();
            gProgram->Backend.Present(form.Handle(), form.Frame(), {&board, 1});
            gProgram->Backend.Flush();
        }));
    }
    state.SetLabel(bench::BaselineLabel(bench::BareCopyName(kWindowPixels)));
}

// What a tick presents with damage tracking: a few cells, sent as the loop's wait sends them.
// The same 10 x 10 areas of the board are presented each time.
void PresentCells(benchmark::State& state) {
    TForm1& form = MainWindow();
    const platform::Rect board = form.Image1->VisibleBounds();
    const platform::Rect cells[] = {{board.Left + 100, board.Top + 100, 10, 10},
                                    {board.Left + 110, board.Top + 100, 10, 10},
                                    {board.Left + 300, board.Top + 250, 10, 10}};
    for (auto _ : state) {
        state.SetIterationTime(TimeOnce([&] {
            gProgram->Backend.Present(form.Handle(), form.Frame(), cells);
            gProgram->Backend.Flush();
        }));
    }
    state.SetLabel(bench::BaselineLabel(bench::BareCopyName(kWindowPixels)));
}

// What the loop does after every tick: the board is dirty, the window composes it and
// presents.
void RepaintDirtyBoard(benchmark::State& state) {
    TForm1& form = MainWindow();
    for (auto _ : state) {
        form.Image1->Invalidate();
        state.SetIterationTime(TimeOnce([&] { form.Repaint(); }));
    }
    state.SetLabel(bench::BaselineLabel(bench::BareCopyName(kWindowPixels)));
}

// Runs the message loop for gTimerRunMs while `timer` ticks every `interval` ms, and reports
// the tick rate against the nominal one, and the process's CPU use meanwhile.
void RunTimer(benchmark::State& state, platform::Timer& timer, const int64_t& ticks) {
    const auto interval = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const double cpuBefore = ProcessCpuSeconds();
        timer.SetInterval(interval);
        timer.SetEnabled(true);
        const double seconds = TimeOnce([&] { gProgram->App.RunFor(gTimerRunMs); });
        timer.SetEnabled(false);
        state.SetIterationTime(seconds);
        const double nominal = 1000.0 / interval;
        const double rate = static_cast<double>(ticks) / seconds;
        state.counters["ticks_per_s"] = rate;
        state.counters["nominal_per_s"] = nominal;
        state.counters["fidelity_pct"] = 100.0 * rate / nominal;
        state.counters["cpu_pct"] = 100.0 * (ProcessCpuSeconds() - cpuBefore) / seconds;
    }
}

void TimerFidelity(benchmark::State& state) {
    MainWindow();
    static platform::Form* owner = gProgram->App.CreateForm<platform::Form>("Timer", 10, 10);
    platform::Timer timer(*owner, static_cast<int>(state.range(0)), false);
    int64_t ticks = 0;
    timer.OnTimer = [&ticks] { ++ticks; };
    RunTimer(state, timer, ticks);
}

// What this machine charges a process for waking every `interval` ms and nothing else: a bare
// ppoll loop, no SDL, no window. The loop's and the game's figures sit on top of it.
void SleepFloor(benchmark::State& state) {
    const auto intervalNs = static_cast<int64_t>(state.range(0)) * 1000000;
    auto nowNs = [] {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
    };
    for (auto _ : state) {
        const double cpuBefore = ProcessCpuSeconds();
        int64_t ticks = 0;
        const int64_t start = nowNs();
        const int64_t end = start + gTimerRunMs * 1000000;
        int64_t deadline = start + intervalNs;
        for (int64_t now = start; now < end; now = nowNs()) {
            if (now >= deadline) {
                ++ticks;
                deadline += intervalNs;
                continue;
            }
            const int64_t wait = deadline - now;
            const timespec timeout{static_cast<time_t>(wait / 1000000000),
                                   static_cast<long>(wait % 1000000000)};
            ppoll(nullptr, 0, &timeout, nullptr);
        }
        const double seconds = static_cast<double>(nowNs() - start) * 1e-9;
        state.SetIterationTime(seconds);
        const double nominal = 1e9 / static_cast<double>(intervalNs);
        state.counters["ticks_per_s"] = static_cast<double>(ticks) / seconds;
        state.counters["nominal_per_s"] = nominal;
        state.counters["fidelity_pct"] = 100.0 * static_cast<double>(ticks) / seconds / nominal;
        state.counters["cpu_pct"] = 100.0 * (ProcessCpuSeconds() - cpuBefore) / seconds;
    }
}

bool Blocked(const TForm1& form, int32_t direction) {
    int32_t x = form.SegX[form.Length - 1];
    int32_t y = form.SegY[form.Length - 1];
    x += direction == game::kHeadingRight ? 1 : direction == game::kHeadingLeft ? -1 : 0;
    y += direction == game::kHeadingDown ? 1 : direction == game::kHeadingUp ? -1 : 0;
    if (x < 0 || x >= game::kBoardWidth || y < 0 || y >= game::kBoardHeight) {
        return true;
    }
    return form.Board[x][y] == game::CellBody || form.Board[x][y] == game::CellHead;
}

// The game's own timer at the fastest interval, each tick drawing the board, the loop
// repainting and presenting it. A pilot turns away from walls and the body, and a game that
// ends anyway is restarted at once, at the same interval. Every game is seeded from one fixed
// second, so that every run plays the same foods and grows the same snake: a tick's cost
// grows with the snake.
void GameAtInterval(benchmark::State& state) {
    TForm1& form = MainWindow();
    const auto interval = static_cast<int>(state.range(0));
    TForm1::WallClock = [] { return int64_t{1797661836}; };
    form.NewGame();
    int64_t ticks = 0;
    form.Timer1.OnTimer = [&form, &ticks, interval] {
        if (Blocked(form, form.Direction)) {
            for (int32_t turn : {1, 3}) {
                const int32_t direction = (form.Direction + turn) % 4;
                if (!Blocked(form, direction)) {
                    form.Direction = direction;
                    break;
                }
            }
        }
        form.Timer1Timer();
        ++ticks;
        if (!form.Timer1.Enabled()) {
            form.NewGame();
        }
        form.Timer1.SetInterval(interval);
    };
    RunTimer(state, form.Timer1, ticks);
    form.Timer1.OnTimer = [&form] { form.Timer1Timer(); };
}

using bench::BareCopy;
BENCHMARK(Present)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(PresentCells)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(RepaintDirtyBoard)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BareCopy)->Arg(kWindowPixels)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(TimerFidelity)->Arg(2)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(GameAtInterval)->Arg(2)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(SleepFloor)->Arg(2)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// Takes --timer_run_ms=N and --scale=N out of the arguments before Google Benchmark sees them.
void TakeOwnFlags(int& argc, char** argv) {
    const char* prefix = "--timer_run_ms=";
    const char* scale = "--scale=";
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], prefix, std::strlen(prefix)) == 0) {
            gTimerRunMs = std::stoll(argv[i] + std::strlen(prefix));
        } else if (std::strncmp(argv[i], scale, std::strlen(scale)) == 0) {
            gScale = std::stoi(argv[i] + std::strlen(scale));
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
}

} // namespace

int main(int argc, char** argv) {
    TakeOwnFlags(argc, argv);
    try {
        gProgram = std::make_unique<Program>();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_sdl: %s\n", error.what());
        return 1;
    }
    const int status = bench::RunBenchmarks(argc, argv);
    gProgram.reset();
    return status;
}
