#include "imaging/performance_timer.h"

#include <deque>
#include <gtest/gtest.h>

namespace {

// A counter that answers from a script: first the reads of the overhead probe, then
// whatever a test queues. Reads beyond the script repeat the step pattern.
class ScriptedCounter final : public imaging::PerformanceCounter {
 public:
  int64_t frequency = 10'000'000;
  bool hasCounter = true;
  int64_t now = 100;
  int64_t step = 0;  // ticks added per read when no scripted value is queued
  std::deque<int64_t> queued;
  int reads = 0;

  bool QueryFrequency(int64_t& f) override {
    f = frequency;
    return hasCounter;
  }
  bool QueryCounter(int64_t& c) override {
    if (!hasCounter) return false;
    ++reads;
    if (!queued.empty()) {
      c = queued.front();
      queued.pop_front();
      return true;
    }
    now += step;
    c = now;
    return true;
  }
};

TEST(PerformanceTimer, ElapsedIsZeroUntilStartedAndStopped) {
  auto counter = std::make_shared<ScriptedCounter>();
  imaging::PerformanceTimer timer(counter);
  EXPECT_TRUE(timer.Supported());
  EXPECT_EQ(timer.TimeElapsed(1), 0.0);
  timer.StartTimer();
  EXPECT_EQ(timer.TimeElapsed(1000), 0.0);
}

TEST(PerformanceTimer, ElapsedMillisecondsFromInjectedCounts) {
  auto counter = std::make_shared<ScriptedCounter>();
  imaging::PerformanceTimer timer(counter);
  ASSERT_EQ(timer.Overhead(), 0);
  counter->queued = {1'000, 6'000'000};
  timer.StartTimer();
  timer.StopTimer();
  EXPECT_DOUBLE_EQ(timer.TimeElapsed(1000), 599.9);
  EXPECT_DOUBLE_EQ(timer.TimeElapsed(1), 0.5999);
}

TEST(PerformanceTimer, OverheadIsMeanOfThousandPairsAndIsSubtracted) {
  auto counter = std::make_shared<ScriptedCounter>();
  counter->step = 3;  // every pair of reads differs by 3 ticks
  imaging::PerformanceTimer timer(counter);
  EXPECT_EQ(counter->reads, 2000);
  EXPECT_EQ(timer.Overhead(), 3);
  counter->queued = {50, 53};
  timer.StartTimer();
  timer.StopTimer();
  EXPECT_DOUBLE_EQ(timer.TimeElapsed(counter->frequency), 0.0);
  // Back to back with more cost than the mean: slightly negative is allowed.
  counter->queued = {50, 52};
  timer.StartTimer();
  timer.StopTimer();
  EXPECT_DOUBLE_EQ(timer.TimeElapsed(counter->frequency), -1.0);
}

TEST(PerformanceTimer, OverheadRoundsHalfToEven) {
  // Pairs alternate 2 and 3 ticks apart over the first half, 2 and 2 after: total 2500 / 1000.
  auto counter = std::make_shared<ScriptedCounter>();
  for (int i = 0; i < 1000; ++i) {
    const int64_t d = i < 500 ? 3 : 2;
    counter->queued.push_back(1000);
    counter->queued.push_back(1000 + d);
  }
  imaging::PerformanceTimer timer(counter);
  EXPECT_EQ(timer.Overhead(), 2);  // 2.5 goes to the even neighbour
}

TEST(PerformanceTimer, StopCanBeTakenAgainAndStartClearsStop) {
  auto counter = std::make_shared<ScriptedCounter>();
  imaging::PerformanceTimer timer(counter);
  counter->queued = {10, 20, 40};
  timer.StartTimer();
  timer.StopTimer();
  EXPECT_DOUBLE_EQ(timer.TimeElapsed(counter->frequency), 10.0);
  timer.StopTimer();
  EXPECT_DOUBLE_EQ(timer.TimeElapsed(counter->frequency), 30.0);
  counter->queued = {100};
  timer.StartTimer();
  EXPECT_EQ(timer.TimeElapsed(1), 0.0);
}

TEST(PerformanceTimer, WithoutCounterNothingIsMeasured) {
  auto counter = std::make_shared<ScriptedCounter>();
  counter->hasCounter = false;
  imaging::PerformanceTimer timer(counter);
  EXPECT_FALSE(timer.Supported());
  EXPECT_EQ(timer.Frequency(), 1);
  EXPECT_EQ(timer.Overhead(), 0);
  timer.StartTimer();
  timer.StopTimer();
  EXPECT_EQ(timer.TimeElapsed(1000), 0.0);
}

TEST(PerformanceTimer, SystemCounterMeasuresForward) {
  imaging::PerformanceTimer timer;
  ASSERT_TRUE(timer.Supported());
  EXPECT_EQ(timer.Frequency(), 1'000'000'000);
  timer.StartTimer();
  volatile uint64_t sink = 0;
  for (int i = 0; i < 100000; ++i) sink = sink + i;
  timer.StopTimer();
  EXPECT_GT(timer.TimeElapsed(1000), -1.0);
}

}  // namespace
