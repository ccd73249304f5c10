/*
 * Times a memcpy between two buffers built before the loop, so their allocation stays out of the
 * figure, and builds the name that finds it.
 */
#include "bench/BareCopy.h"

#include "platform/Bitmap.h"

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

namespace bench {

void BareCopy(benchmark::State& state) {
    const auto pixels = static_cast<std::size_t>(state.range(0));
    std::vector<platform::Pixel> from(pixels, platform::Rgb(0x12, 0x34, 0x56));
    std::vector<platform::Pixel> to(pixels);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::memcpy(to.data(), from.data(), pixels * sizeof(platform::Pixel));
        // Nothing reads the target, so without these two calls the compiler could drop the copy.
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["pixels"] = static_cast<double>(pixels);
}

std::string BareCopyName(long pixels) {
    return "BareCopy/" + std::to_string(pixels);
}

} // namespace bench
