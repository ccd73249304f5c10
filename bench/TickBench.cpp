// One tick of the game with its full redraw, through the real main window on the headless
// backend, against a bare copy of as many pixels as that frame writes.

#include "bench/BareCopy.h"
#include "bench/RatioReporter.h"
#include "bench/SnakeLayout.h"
#include "platform/Application.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "ui/Program.h"
#include "ui/Unit1.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

// Every allocation of the program is counted, so that the tick can show it makes none.
namespace {
std::atomic<int64_t> gAllocations{0};
} // namespace

// Kept out of line: inlined, GCC takes the malloc inside for a mismatch with the delete.
[[gnu::noinline]] void* operator new(std::size_t size) {
    ++gAllocations;
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* memory) noexcept {
    std::free(memory);
}
[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace {

constexpr int64_t kBoardPixels = 500 * 400;
constexpr int64_t kSpritePixels = 10 * 10;

// Head, body and food: a snake of `length` segments and one food, no prize.
constexpr int64_t FramePixels(int64_t length) {
    return kBoardPixels + (length + 1) * kSpritePixels;
}

// The four windows, created once as start-up creates them.
TForm1& MainWindow() {
    static platform::HeadlessBackend backend;
    static platform::Application app(backend);
    static bool created = [] {
        app.Initialize();
        ui::CreateForms(app);
        return true;
    }();
    (void)created;
    return *Form1;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Tick(benchmark::State& state) {
    TForm1& form = MainWindow();
    const auto length = static_cast<int32_t>(state.range(0));
    bench::LaySerpentineSnake(form, length);
    const auto saved = std::make_unique<bench::TickState>();
    saved->Save(form);

    // The layout must give a plain move, or the figure would be of something else.
    form.Timer1Timer();
    const bool moved = form.Timer1.Enabled() && form.Length == length &&
                       form.SegX[length - 1] == form.NextX && form.SegY[length - 1] == form.NextY;
    saved->Restore(form);
    if (!moved) {
        state.SkipWithError("the tick did not move the snake into a free cell");
        return;
    }

    int64_t allocations = 0;
    for (auto _ : state) {
        const int64_t before = gAllocations;
        const auto start = std::chrono::steady_clock::now();
        form.Timer1Timer();
        state.SetIterationTime(SecondsSince(start));
        allocations += gAllocations - before;
        saved->Restore(form);
    }
    state.counters["allocs_per_tick"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.SetLabel(bench::BaselineLabel(bench::BareCopyName(FramePixels(length))));
    state.counters["pixels"] = static_cast<double>(FramePixels(length));
}

// The longest snake that still moves (its head steps into the one free cell left beside the
// food) and the shortest.
BENCHMARK(Tick)->Arg(1998)->Arg(2)->UseManualTime()->Unit(benchmark::kMicrosecond);
using bench::BareCopy;
BENCHMARK(BareCopy)
    ->Arg(FramePixels(1998))
    ->Arg(FramePixels(2))
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv);
}
