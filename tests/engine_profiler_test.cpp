/*
 * Feeds the frame profiler made-up timings with known statistics, then the timings of a few real
 * engine frames, and checks what it reports. Each made-up frame holds the ticks value under test
 * plus a fixed microsecond of render time, so a phase's figures can be told apart from the whole
 * frame's.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/FrameProfiler.h"
#include "engine_test_world.h"

namespace {

FrameTimings Ticks(double seconds) {
  FrameTimings t;
  t[FramePhase::Ticks] = seconds;
  t[FramePhase::Render] = 1e-6;
  return t;
}

TEST(FrameProfiler, SumsUpEachPhaseAndTheWholeFrame) {
  struct Case {
    const char* what;
    std::vector<double> ticks;
    double mean, p99, max;
  };
  std::vector<double> ramp;
  for (int i = 1; i <= 1000; ++i) ramp.push_back(i * 1e-6);
  // 99 frames of 10 µs and one of 1000 µs add up to 1990 µs, a mean of 19.9 µs; the slow frame is
  // the hundredth in order, just past the 99th percentile.
  std::vector<double> spike(99, 10e-6);
  spike.push_back(1e-3);
  const Case cases[] = {
      {"one slow frame in a hundred is the worst, not the 99th percentile", spike, 19.9e-6, 10e-6, 1e-3},
      {"a ramp's 99th percentile", ramp, 500.5e-6, 990e-6, 1000e-6},
      {"a single frame", {42e-6}, 42e-6, 42e-6, 42e-6},
  };
  for (const Case& c : cases) {
    FrameProfiler profiler;
    for (double t : c.ticks) profiler.Add(Ticks(t));
    const auto ticks = profiler.Of(FramePhase::Ticks);
    EXPECT_NEAR(ticks.mean, c.mean, c.mean * 1e-9) << c.what;
    // The percentile may be 4% off, 950.4 to 1029.6 µs for the ramp's 990, so the next check keeps
    // it from passing the exact maximum.
    EXPECT_NEAR(ticks.p99, c.p99, c.p99 * 0.04) << c.what;
    EXPECT_LE(ticks.p99, ticks.max) << c.what;
    EXPECT_DOUBLE_EQ(ticks.max, c.max) << c.what;
    EXPECT_NEAR(profiler.OfWholeFrame().mean, c.mean + 1e-6, 1e-12) << c.what;
    EXPECT_EQ(profiler.frames(), c.ticks.size());
  }
  FrameProfiler empty;
  EXPECT_EQ(empty.Of(FramePhase::Ticks).max, 0) << "nothing measured, nothing reported";
}

TEST(FrameProfiler, ReportsEveryPhaseOfARealFrame) {
  Engine engine(TestEngineOptions());
  FrameProfiler profiler;
  for (int i = 0; i < 3; ++i) {
    engine.Frame(1 / 60.0f);
    profiler.Add(engine.frameTimings());
  }
  const std::string report = profiler.Report();
  for (FramePhase phase : kFramePhases)
    EXPECT_NE(report.find(FramePhaseName(phase)), std::string::npos) << FramePhaseName(phase);
  EXPECT_NE(report.find("whole frame"), std::string::npos);
  EXPECT_NE(report.find("(3 frames)"), std::string::npos) << report;
  EXPECT_GT(profiler.OfWholeFrame().max, 0);
}

}  // namespace
