/*
 * Measures elapsed time between StartTimer and StopTimer, less the cost of reading the counter
 * itself. The constructor estimates that cost once, and TimeElapsed subtracts it from each
 * measurement. A count of 0 stands for "not taken" throughout.
 */
#include "imaging/performance_timer.h"

#include <chrono>
#include <cmath>

namespace imaging {

namespace {

class SteadyClockCounter final : public PerformanceCounter {
 public:
  bool QueryFrequency(int64_t& frequency) override {
    // Has to match the nanosecond unit that QueryCounter delivers.
    frequency = 1'000'000'000;
    return true;
  }
  bool QueryCounter(int64_t& count) override {
    count = std::chrono::duration_cast<std::chrono::nanoseconds>(
                std::chrono::steady_clock::now().time_since_epoch())
                .count();
    return true;
  }
};

constexpr int kOverheadSamples = 1000;

}  // namespace

std::shared_ptr<PerformanceCounter> SystemPerformanceCounter() {
  static const auto counter = std::make_shared<SteadyClockCounter>();
  return counter;
}

PerformanceTimer::PerformanceTimer() : PerformanceTimer(SystemPerformanceCounter()) {}

PerformanceTimer::PerformanceTimer(std::shared_ptr<PerformanceCounter> counter)
    : counter_(std::move(counter)) {
  if (counter_ && counter_->QueryFrequency(frequency_) && frequency_ > 0) {
    int64_t total = 0;
    // Averages back-to-back readings, since a single pair would be too coarse; the fields are
    // borrowed for this and zeroed afterwards.
    for (int i = 0; i < kOverheadSamples; ++i) {
      startCount_ = Read();
      stopCount_ = Read();
      total += stopCount_ - startCount_;
    }
    // Nearest tick, halves to the even neighbour (the default rounding mode).
    overhead_ = static_cast<int64_t>(std::nearbyint(static_cast<double>(total) / kOverheadSamples));
  } else {
    // No counter: a frequency of 1 only keeps TimeElapsed's division defined.
    frequency_ = 1;
    overhead_ = 0;
  }
  startCount_ = 0;
  stopCount_ = 0;
}

// A failed reading gives 0, which TimeElapsed takes as no measurement.
int64_t PerformanceTimer::Read() const {
  int64_t count = 0;
  if (!counter_ || !counter_->QueryCounter(count)) return 0;
  return count;
}

bool PerformanceTimer::Supported() const {
  int64_t count = 0;
  return counter_ && counter_->QueryCounter(count);
}

void PerformanceTimer::StartTimer() {
  startCount_ = Read();
  // Clears the old stop, so TimeElapsed returns 0 while the timer runs.
  stopCount_ = 0;
}

void PerformanceTimer::StopTimer() { stopCount_ = Read(); }

// ReturnAccuracy is the number of units per second: at 1,000,000,000 ticks per second, 2,000,050
// ticks less an overhead of 50 give 0.002 seconds, or 2.0 with 1000.
double PerformanceTimer::TimeElapsed(int32_t ReturnAccuracy) const {
  if (startCount_ == 0 || stopCount_ == 0) return 0.0;
  const int64_t ticks = stopCount_ - startCount_ - overhead_;
  return static_cast<double>(ticks) / static_cast<double>(frequency_) * static_cast<double>(ReturnAccuracy);
}

}  // namespace imaging
