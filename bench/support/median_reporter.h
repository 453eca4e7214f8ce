#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <vector>

namespace benchsupport {

// The console report, keeping each benchmark's median to print ratios at the end.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    // Plain text: the figure lines that follow the report start their lines.
    MedianReporter()
        : ConsoleReporter(OO_Tabular) {}
    std::map<std::string, double> medians;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.aggregate_name == "median")
                medians[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

// Seconds this thread has run. On a shared machine other processes take the cores at random;
// a code path's own time is what its thread ran, not what the wall clock saw meanwhile.
inline double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// One line per figure, the same in every benchmark, for scripts/bench to gather:
//   figure: <what>: <value> <unit> against <floor> <unit>, ratio <r> (goal <= <g>): met|NOT MET
// Returns whether the goal is met.
inline bool printFigure(const char* what, double value, double floor, const char* unit, double goal) {
    const double ratio = value / floor;
    const bool met = ratio <= goal;
    std::printf("figure: %s: %.3f %s against %.3f %s, ratio %.2f (goal <= %.2f): %s\n", what, value, unit,
                floor, unit, ratio, goal, met ? "met" : "NOT MET");
    std::fflush(stdout);
    return met;
}

// A figure without a goal, that says what a piece costs against another (the benchmarks that time
// less than the user waits print these; the goals are on the actions timed as the user waits):
//   measure: <what>: <value> <unit> against <floor> <unit>, ratio <r>
inline void printMeasure(const char* what, double value, double floor, const char* unit) {
    std::printf("measure: %s: %.3f %s against %.3f %s, ratio %.2f\n", what, value, unit, floor, unit,
                value / floor);
    std::fflush(stdout);
}

// Runs the registered benchmarks with their repetitions in random interleaved order, unless the
// command line says otherwise: a load that comes and goes then weighs on every benchmark alike.
inline void runInterleaved(int argc, char** argv, benchmark::BenchmarkReporter* reporter) {
    std::vector<char*> args(argv, argv + argc);
    static std::string defaults[] = {"--benchmark_enable_random_interleaving=true"};
    for (std::string& flag : defaults) {
        const std::string name = flag.substr(0, flag.find('='));
        bool given = false;
        for (int i = 1; i < argc; ++i)
            given = given || std::string(argv[i]).rfind(name, 0) == 0;
        if (!given)
            args.insert(args.begin() + 1, flag.data());
    }
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks(reporter);
}

} // namespace benchsupport
