#include <gtest/gtest.h>

#include "engine/sdl/DesktopGame.h"

// A software renderer claims vsync yet presents at once (227 frames a second at 90 % of a
// core): the loop's sleep comes from the measured frame alone.
TEST(DesktopPacing, AFrameFasterThanASixtiethSleepsTheRestAndASlowOneNotAtAll) {
  constexpr double kSixtieth = 1.0 / 60;
  const struct {
    double spent, sleep;
  } cases[] = {{0.0044, kSixtieth - 0.0044}, {0, kSixtieth}, {kSixtieth, 0}, {0.05, 0}};
  for (const auto& c : cases) EXPECT_NEAR(DesktopGame::PaceSleep(c.spent), c.sleep, 1e-6) << c.spent;
}
