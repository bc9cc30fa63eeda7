#pragma once
// What the canvas benchmarks share. Each pair times two ways of doing the same work (the
// program's, and a reference); before anything is timed, every pair's check runs once and
// must find both sides' outputs equal, or the program stops with status 1.
//
// Run it on one core (`taskset -c N`): Qt's painter hands large fills to helper threads,
// which then share the core. Repetitions of all benchmarks are interleaved at random, so a
// change in the machine's load falls on both sides alike; each side's fastest repetition
// counts, as process CPU time (the helper threads' work included) and as wall time.
#include <benchmark/benchmark.h>

#include <QImage>
#include <functional>
#include <string>

namespace canvasbench {

// Registers a pair of benchmarks by function name, the check that both sides give the same
// output (it prints what it compared), and the ratio own / reference to aim at.
struct Pair {
  std::string label, own, reference;
  double aim;
  std::function<bool()> check;
};
bool AddPair(Pair pair);

// Interleaved repetitions, the fastest kept.
void Repeated(benchmark::internal::Benchmark* b);

// Pixels whose colour (alpha ignored) differs; every pixel when the sizes differ.
int Differences(const QImage& a, const QImage& b);

}  // namespace canvasbench
