/*
 * Static initializers add pairs to one list through AddPair before main starts. main runs the
 * checks and lets the library time the benchmarks only if they all pass. RatioReporter gathers the
 * minima Repeated asks for and, after the last run, joins them by function name into a ratio line
 * for each measured pair.
 */
#include "pairs.h"

#include <QGuiApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

namespace canvasbench {

namespace {

// Built on the first call, so a pair registered by another file's static initializer finds the
// list ready in whatever order those run.
std::vector<Pair>& Pairs() {
  static std::vector<Pair> pairs;
  return pairs;
}

double Fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // "min" must match the statistic's name in Repeated. It is computed separately for CPU and
    // wall time, so the two may come from different repetitions.
    for (const Run& r : runs)
      if (!r.error_occurred && (r.aggregate_name == "min" || r.run_type == Run::RT_Iteration))
        fastest_[r.run_name.function_name] = {r.GetAdjustedCPUTime(), r.GetAdjustedRealTime()};
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nfastest repetition: own / reference in process CPU time and in wall time (ms)\n");
    for (const Pair& p : Pairs()) {
      // A benchmark left out by a filter reads as zeros here, so its pair is skipped before the
      // division.
      const auto own = fastest_[p.own], ref = fastest_[p.reference];
      if (!(own.first > 0 && ref.first > 0)) continue;
      std::printf("%-44s %5.2f x (%.1f / %.1f)  wall %5.2f x (%.1f / %.1f)  aim: at most %.1f x\n", p.label.c_str(),
                  own.first / ref.first, own.first, ref.first, own.second / ref.second, own.second, ref.second, p.aim);
    }
  }

 private:
  std::map<std::string, std::pair<double, double>> fastest_;  // CPU and wall time
};

}  // namespace

bool AddPair(Pair pair) {
  Pairs().push_back(std::move(pair));
  return true;
}

void Repeated(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Repetitions(9)
      ->ComputeStatistics("min", Fastest)->ReportAggregatesOnly(true);
}

int Differences(const QImage& a, const QImage& b) {
  // At least 1, so an empty image against a non-empty one still counts as different.
  if (a.size() != b.size()) return std::max(1, a.width() * a.height());
  const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
  int n = 0;
  for (int row = 0; row < x.height(); ++row) {
    const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
    const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
    for (int col = 0; col < x.width(); ++col) n += (p[col] & 0xFFFFFF) != (q[col] & 0xFFFFFF);
  }
  return n;
}

}  // namespace canvasbench

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  // Given on the command line, later arguments win.
  std::vector<char*> args(argv, argv + argc);
  static char interleave[] = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave);
  int n = static_cast<int>(args.size());
  benchmark::Initialize(&n, args.data());
  bool same = true;
  // The check stands first in the &&, so after one failure the later checks still run and print.
  for (const auto& p : canvasbench::Pairs()) same = p.check() && same;
  if (!same) {
    std::fprintf(stderr, "the two sides of a pair gave different outputs\n");
    return 1;
  }
  canvasbench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  return 0;
}
