#pragma once
// Side-by-side timing for the benchmarks: every side of a row runs in turn, round after
// round; the table prints each side's median time and the median of the rounds' own / peer
// ratios, with the check of both outputs.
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

// One own side against one peer: the median time of each over the rounds, and the median
// of the rounds' own / peer ratios. Each round runs the two sides next to each other, so a
// ratio sees the same state of the shared machine on both sides; its median is steadier
// than the best time of each side, which compares two rare undisturbed rounds taken apart.
struct Pair {
  double own = 0, ref = 0, ratio = 0;
};

// Every side's time in each of `rounds` interleaved rounds (after one warm-up round), by
// `clock`.
class Rounds {
 public:
  Rounds(const std::vector<std::function<void()>>& sides, int rounds, double (*clock)() = ThreadSeconds)
      : times_(sides.size()) {
    for (int r = -1; r < rounds; ++r)
      for (size_t i = 0; i < sides.size(); ++i) {
        const double t0 = clock();
        sides[i]();
        const double t = clock() - t0;
        if (r >= 0) times_[i].push_back(t);
      }
  }

  // The rounds of `more`, of the same sides, after these.
  void Append(const Rounds& more) {
    for (size_t i = 0; i < times_.size(); ++i)
      times_[i].insert(times_[i].end(), more.times_[i].begin(), more.times_[i].end());
  }

  // Side `own` against side `ref`.
  Pair Of(size_t own, size_t ref) const {
    std::vector<double> ratios;
    for (size_t r = 0; r < times_[own].size(); ++r) ratios.push_back(times_[own][r] / times_[ref][r]);
    return {Median(times_[own]), Median(times_[ref]), Median(std::move(ratios))};
  }

 private:
  static double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
  }

  std::vector<std::vector<double>> times_;
};

// The own side against each of several peers, each pair in rounds of its own: in one round
// of three sides, the side after a slow peer would start on the caches that peer left and
// the other on what a fast one left; in a pair each side follows the other.
struct Peer {
  std::function<void()> run;
  int rounds;  // a fast peer may take more rounds for the same time
};
inline std::vector<Pair> AgainstEach(const std::function<void()>& own, const std::vector<Peer>& peers,
                                     double (*clock)() = ThreadSeconds) {
  std::vector<Pair> pairs;
  for (const Peer& peer : peers) pairs.push_back(Rounds({own, peer.run}, peer.rounds, clock).Of(0, 1));
  return pairs;
}

// Two output buffers, one for the own side and one for a peer, traded halfway through a
// pair's rounds. Buffers of one size still differ in the memory behind them: while each
// side kept one buffer for a whole run, a memory-bound ratio moved by 0.03 to 0.06 when the
// sides swapped buffers. Each half starts with its warm-up round, so no timed side writes
// the buffer the other side has just left in the caches. The last output of each side
// stays for the checks.
template <class Buffer>
class TradedOutputs {
 public:
  explicit TradedOutputs(size_t size) : buffers_{Buffer(size), Buffer(size)} {}
  Buffer& ForOwn() { return buffers_[lastOwn_ = traded_]; }
  Buffer& ForPeer() { return buffers_[lastPeer_ = 1 - traded_]; }
  void Trade() { traded_ = 1 - traded_; }
  const Buffer& LastOwn() const { return buffers_[lastOwn_]; }
  const Buffer& LastPeer() const { return buffers_[lastPeer_]; }

 private:
  Buffer buffers_[2];
  int traded_ = 0, lastOwn_ = 0, lastPeer_ = 1;
};

// The own side against one peer writing into `outputs`, half the rounds before the trade
// and half after it.
template <class Buffer>
Pair AgainstTraded(const std::function<void()>& own, const std::function<void()>& peer, int rounds,
                   TradedOutputs<Buffer>& outputs, double (*clock)() = ThreadSeconds) {
  Rounds all({own, peer}, rounds / 2, clock);
  outputs.Trade();
  all.Append(Rounds({own, peer}, rounds - rounds / 2, clock));
  return all.Of(0, 1);
}

struct Row {
  std::string operation, picture, peer;
  Pair time;
  bool checked = false;
  std::string note;
};

class Table {
 public:
  // `times` says in the heading what the times are.
  explicit Table(std::string times = "thread CPU times") : times_(std::move(times)) {}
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
    std::printf("\n%s, load average %.2f %.2f %.2f; times are medians of the rounds' %s;\n"
                "own/peer is the median of the rounds' own/peer ratios\n",
                date, load[0], load[1], load[2], times_.c_str());
    std::printf("%-30s %-14s %-28s %9s %9s %8s  %s\n", "operation", "picture", "peer", "own ms", "peer ms",
                "own/peer", "outputs");
    int status = 0;
    for (const Row& r : rows_) {
      std::printf("%-30s %-14s %-28s %9.2f %9.2f %8.2f  %s%s%s\n", r.operation.c_str(), r.picture.c_str(),
                  r.peer.c_str(), r.time.own * 1e3, r.time.ref * 1e3, r.time.ratio, r.checked ? "ok" : "WRONG",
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
