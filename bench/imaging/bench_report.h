#pragma once
// What the imaging benchmarks share: every pair is measured in repetitions interleaved at
// random with the other pairs' (so a change in the machine's load falls on both sides
// alike), as the process's CPU time (helper threads of Qt count too), and the fastest
// repetition of each side is kept; the program prints own / peer for each pair at the end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace qmbench {

inline double Min(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

inline void Repeated(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->ComputeStatistics("min", Min)->ReportAggregatesOnly(true);
}

// The fastest repetition of each benchmark in ms, by name and arguments ("OwnBlend/255/0/0").
inline std::map<std::string, double>& Fastest() {
  static std::map<std::string, double> t;
  return t;
}

inline void PrintRatio(const std::string& label, const std::string& own, const std::string& peer) {
  const double o = Fastest()[own], q = Fastest()[peer];
  if (o > 0 && q > 0) std::printf("%-36s %10.3f %10.3f %9.2fx\n", label.c_str(), o, q, o / q);
  else std::printf("%-36s %10s\n", label.c_str(), "failed");
}

class Reporter : public benchmark::ConsoleReporter {
 public:
  explicit Reporter(std::function<void()> summary) : summary_(std::move(summary)) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (!run.error_occurred && run.aggregate_name == "min")
        Fastest()[run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args)] =
            run.GetAdjustedCPUTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nfastest repetition, process CPU time\n%-36s %10s %10s %10s\n", "pair", "own ms", "peer ms", "own/peer");
    summary_();
  }

 private:
  std::function<void()> summary_;
};

// Runs the registered benchmarks with 9 interleaved repetitions each; arguments given on
// the command line come later and win.
inline int Run(int argc, char** argv, const std::function<void()>& summary) {
  std::vector<char*> args(argv, argv + argc);
  static char interleave[] = "--benchmark_enable_random_interleaving=true";
  static char repetitions[] = "--benchmark_repetitions=9";
  args.insert(args.begin() + 1, {interleave, repetitions});
  int n = static_cast<int>(args.size());
  benchmark::Initialize(&n, args.data());
  Reporter reporter(summary);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace qmbench
