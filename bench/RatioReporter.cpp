/*
 * Gathers the time of each finished run and, once all are in, prints the labelled ones as
 * multiples of their baselines. ReportRuns files runs under their short names, and Finalize looks
 * the baselines up there, so a baseline may run before or after the benchmarks that name it. The
 * map sorts by name, hence the separate list that keeps the order of first appearance.
 */
#include "bench/RatioReporter.h"

#include <cstdio>
#include <ostream>

namespace bench {

namespace {

constexpr const char* kBaselinePrefix = "baseline ";

// Leaves out suffixes such as "/manual_time", so the key for a copy of 270000 pixels is
// "BareCopy/270000", as its label spells it.
std::string ShortName(const benchmark::BenchmarkReporter::Run& run) {
    return run.run_name.args.empty() ? run.run_name.function_name
                                     : run.run_name.function_name + "/" + run.run_name.args;
}

} // namespace

std::string BaselineLabel(const std::string& baseline) {
    return kBaselinePrefix + baseline;
}

void RatioReporter::ReportRuns(const std::vector<Run>& reports) {
    ConsoleReporter::ReportRuns(reports);
    for (const Run& run : reports) {
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        // Mean, deviation and other aggregates share the short name and would overwrite the
        // figure.
        if (run.error_occurred || (run.run_type == Run::RT_Aggregate && !median)) {
            continue;
        }
        const std::string name = ShortName(run);
        auto [it, added] = figures_.try_emplace(name);
        if (added) {
            order_.push_back(name);
        }
        Figure& figure = it->second;
        // A median outweighs the single repetitions it summarises.
        if (median || !figure.FromMedian) {
            // The multiplier is units per second: 5 us gives 5 * 1e9 / 1e6 = 5000 ns, which makes
            // figures in different units comparable.
            figure.Nanoseconds =
                run.GetAdjustedRealTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            figure.FromMedian = median;
        }
        if (run.report_label.rfind(kBaselinePrefix, 0) == 0) {
            figure.Baseline = run.report_label.substr(std::string(kBaselinePrefix).size());
        }
    }
}

void RatioReporter::Finalize() {
    std::ostream& out = GetOutputStream();
    bool header = false;
    char line[256];
    for (const std::string& name : order_) {
        const Figure& figure = figures_[name];
        if (figure.Baseline.empty()) {
            continue;
        }
        if (!header) {
            out << "\nReal time against a baseline measured in this run:\n";
            header = true;
        }
        auto baseline = figures_.find(figure.Baseline);
        // The second test also keeps zero from becoming the divisor below.
        if (baseline == figures_.end() || baseline->second.Nanoseconds <= 0) {
            std::snprintf(line, sizeof line, "  %-24s (baseline %s was not run)\n", name.c_str(),
                          figure.Baseline.c_str());
        } else {
            std::snprintf(line, sizeof line, "  %-24s %7.2f x %s\n", name.c_str(),
                          figure.Nanoseconds / baseline->second.Nanoseconds,
                          figure.Baseline.c_str());
        }
        out << line;
    }
    out.flush();
    ConsoleReporter::Finalize();
}

int RunBenchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the flags it knows; leftovers end the program before anything runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
