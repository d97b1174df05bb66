#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/FramePhase.h"

// Sums up the phase timings of many frames: per phase and for the whole frame, the
// mean, the 99th percentile and the worst. The storage is fixed (a histogram of
// logarithmic buckets per phase), so adding a frame never allocates; the percentile is
// good to one bucket, 4 %. Wall-clock figures, for people reading profiles only.
class FrameProfiler {
 public:
  struct Summary {
    double mean = 0, p99 = 0, max = 0;  // seconds
  };

  void Add(const FrameTimings& frame);
  void Clear() { *this = FrameProfiler(); }
  uint64_t frames() const { return frames_; }
  Summary Of(FramePhase phase) const { return series_[static_cast<size_t>(phase)].Sum(frames_); }
  Summary OfWholeFrame() const { return series_[kFramePhaseCount].Sum(frames_); }
  // A table in microseconds: a line per phase, then the whole frame.
  std::string Report() const;

 private:
  static constexpr double kSmallest = 1e-7;  // seconds; less counts in the first bucket
  static constexpr double kStep = 1.04;      // each bucket 4 % above the last
  static constexpr size_t kBuckets = 480;    // up to about 15 s
  struct Series {
    std::array<uint32_t, kBuckets> counts{};
    double sum = 0, max = 0;
    void Add(double seconds);
    Summary Sum(uint64_t frames) const;
  };
  std::array<Series, kFramePhaseCount + 1> series_{};
  uint64_t frames_ = 0;
};
