#pragma once
// Side-by-side timing for the benchmarks: every side of a row runs in turn, round after
// round, and keeps its best thread CPU time (the least disturbed by other work on a shared
// machine); the table prints each own time over each peer time, with the check of both
// outputs.
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace qmbench {

inline double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The CPU time of every thread of the process: it counts the helper threads a peer such
// as Qt starts for one call, which the calling thread's own time leaves out.
inline double ProcessSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Elapsed time, for work that waits on other processes (their CPU time is not this thread's).
inline double WallSeconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Best time of each side over `rounds` interleaved rounds (after one warm-up round), by
// `clock`.
inline std::vector<double> BestTimes(const std::vector<std::function<void()>>& sides, int rounds,
                                     double (*clock)() = ThreadSeconds) {
  std::vector<double> best(sides.size(), 1e30);
  for (int r = -1; r < rounds; ++r)
    for (size_t i = 0; i < sides.size(); ++i) {
      const double t0 = clock();
      sides[i]();
      const double t = clock() - t0;
      if (r >= 0) best[i] = std::min(best[i], t);
    }
  return best;
}

struct Row {
  std::string operation, picture, peer;
  double own = 0, ref = 0;
  bool checked = false;
  std::string note;
};

class Table {
 public:
  // `times` says in the heading what the times are.
  explicit Table(std::string times = "best thread CPU times") : times_(std::move(times)) {}
  void Add(Row row) { rows_.push_back(std::move(row)); }

  // Prints the table; returns the exit status (1 when any check failed).
  int Print() const {
    double load[3] = {};
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
      if (std::fscanf(f, "%lf %lf %lf", &load[0], &load[1], &load[2]) != 3) load[0] = -1;
      std::fclose(f);
    }
    char date[32];
    const std::time_t now = std::time(nullptr);
    std::strftime(date, sizeof date, "%Y-%m-%d", std::localtime(&now));
    std::printf("\n%s, load average %.2f %.2f %.2f; times are %s\n", date, load[0], load[1], load[2],
                times_.c_str());
    std::printf("%-30s %-14s %-28s %9s %9s %8s  %s\n", "operation", "picture", "peer", "own ms", "peer ms",
                "own/peer", "outputs");
    int status = 0;
    for (const Row& r : rows_) {
      std::printf("%-30s %-14s %-28s %9.2f %9.2f %8.2f  %s%s%s\n", r.operation.c_str(), r.picture.c_str(),
                  r.peer.c_str(), r.own * 1e3, r.ref * 1e3, r.own / r.ref, r.checked ? "ok" : "WRONG",
                  r.note.empty() ? "" : ", ", r.note.c_str());
      if (!r.checked) status = 1;
    }
    return status;
  }

 private:
  std::string times_;
  std::vector<Row> rows_;
};

}  // namespace qmbench
