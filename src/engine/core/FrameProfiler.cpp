/*
 * Condenses frame timings into mean, 99th percentile and worst figures. A frame adds one sample to
 * the series of each listed phase and its total to one extra series at the end, so a single frame
 * counter serves as the sample count when a series is summed.
 */
#include "engine/core/FrameProfiler.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

void FrameProfiler::Add(const FrameTimings& frame) {
  for (FramePhase phase : kFramePhases) series_[static_cast<size_t>(phase)].Add(frame[phase]);
  series_[kFramePhaseCount].Add(frame.total());
  ++frames_;
}

void FrameProfiler::Series::Add(double seconds) {
  // The logarithm to base kStep picks the bucket: 1e-6 s is ten times kSmallest, ln 10 / ln 1.04
  // is about 58.7, so it lands in bucket 58.
  const double steps = seconds > kSmallest ? std::log(seconds / kSmallest) / std::log(kStep) : 0.0;
  ++counts[std::min(static_cast<size_t>(steps), kBuckets - 1)];
  sum += seconds;
  max = std::max(max, seconds);
}

FrameProfiler::Summary FrameProfiler::Series::Sum(uint64_t frames) const {
  if (frames == 0) return {};
  // The upper edge of the bucket that holds the 99th percentile, never above the worst.
  const auto wanted = static_cast<uint64_t>(std::ceil(0.99 * static_cast<double>(frames)));
  uint64_t seen = 0;
  size_t bucket = 0;
  while (bucket + 1 < kBuckets && (seen += counts[bucket]) < wanted) ++bucket;
  // Bucket 58 ends at 1e-7 * 1.04^59, about 1.01e-6 s.
  const double edge = kSmallest * std::pow(kStep, static_cast<double>(bucket + 1));
  return {sum / static_cast<double>(frames), std::min(edge, max), max};
}

std::string FrameProfiler::Report() const {
  std::string out;
  char line[96];
  auto add = [&](std::string_view name, const Summary& s) {
    std::snprintf(line, sizeof line, "%-14.*s %10.1f %10.1f %10.1f\n", static_cast<int>(name.size()),
                  name.data(), s.mean * 1e6, s.p99 * 1e6, s.max * 1e6);
    out += line;
  };
  std::snprintf(line, sizeof line, "%-14s %10s %10s %10s   (%llu frames)\n", "phase", "mean us", "p99 us",
                "max us", static_cast<unsigned long long>(frames_));
  out += line;
  for (FramePhase phase : kFramePhases) add(FramePhaseName(phase), Of(phase));
  add("whole frame", OfWholeFrame());
  return out;
}
