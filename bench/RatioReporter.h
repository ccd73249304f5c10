#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench {

// A benchmark names the baseline it is judged against with this label; the baseline is
// another benchmark of the same program, given as "Name/args".
std::string BaselineLabel(const std::string& baseline);

// The console table, followed by each labelled benchmark's real time as a multiple of its
// baseline's, both from this run (the medians, when repeated).
class RatioReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& reports) override;
    void Finalize() override;

private:
    struct Figure {
        double Nanoseconds = 0;
        std::string Baseline;
        bool FromMedian = false;
    };
    std::map<std::string, Figure> figures_;
    std::vector<std::string> order_;
};

// Initialises Google Benchmark from the command line and runs the selected benchmarks with
// the ratio reporter. Returns the process status.
int RunBenchmarks(int argc, char** argv);

} // namespace bench
