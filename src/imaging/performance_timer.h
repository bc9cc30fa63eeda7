#pragma once
// A stopwatch over a high-resolution counter. It learns once, when created, what two
// back-to-back counter reads cost and subtracts that from every interval it reports.
#include <cstdint>
#include <memory>

namespace imaging {

// The counter the timer reads. The system counter is the default; tests inject their own
// so that intervals are exact.
class PerformanceCounter {
 public:
  virtual ~PerformanceCounter() = default;
  // Ticks per second; false when there is no high-resolution counter.
  virtual bool QueryFrequency(int64_t& frequency) = 0;
  // The counter now; false when it cannot be read.
  virtual bool QueryCounter(int64_t& count) = 0;
};

// The system's monotonic clock in nanoseconds (frequency 1e9).
std::shared_ptr<PerformanceCounter> SystemPerformanceCounter();

class PerformanceTimer {
 public:
  PerformanceTimer();
  explicit PerformanceTimer(std::shared_ptr<PerformanceCounter> counter);

  // True when the high-resolution counter can be read now.
  bool Supported() const;
  // Start count = the counter now; the stop count is cleared.
  void StartTimer();
  // Stop count = the counter now (may be taken again against the same start).
  void StopTimer();
  // Seconds between start and stop less the read overhead, times ReturnAccuracy
  // (1000 gives milliseconds); 0 unless both counts were taken.
  double TimeElapsed(int32_t ReturnAccuracy = 1) const;

  // Mean cost in ticks of one pair of back-to-back reads, measured at creation.
  int64_t Overhead() const { return overhead_; }
  int64_t Frequency() const { return frequency_; }

 private:
  int64_t Read() const;

  std::shared_ptr<PerformanceCounter> counter_;
  int64_t frequency_ = 0;
  int64_t startCount_ = 0;
  int64_t stopCount_ = 0;
  int64_t overhead_ = 0;
};

}  // namespace imaging
