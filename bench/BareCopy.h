#pragma once

#include <benchmark/benchmark.h>

#include <string>

namespace bench {

// The baseline of every drawing figure: one memcpy of state.range(0) pixels between two
// buffers, timed like the figure (manual time, clock read around the copy only).
void BareCopy(benchmark::State& state);

// The baseline's registered name for a copy of `pixels` pixels, for BaselineLabel.
std::string BareCopyName(long pixels);

} // namespace bench
