#include <gtest/gtest.h>

#include "engine/sdl/ScreenFit.h"

using Size = ScreenFit::Size;
using Rect = ScreenFit::Rect;

TEST(ScreenFit, LetterboxKeepsTheAspectCentresAndPrefersWholeScales) {
  struct Case {
    Size output, virt;
    Rect expected;
  };
  const Case cases[] = {
      {{1280, 720}, {640, 360}, {0, 0, 1280, 720}},      // exactly twice
      {{1920, 1080}, {320, 180}, {0, 0, 1920, 1080}},    // six times
      {{1280, 1024}, {640, 360}, {0, 152, 1280, 720}},   // taller: bars above and below
      {{2560, 1080}, {640, 360}, {320, 0, 1920, 1080}},  // wider: bars at the sides
      {{1366, 768}, {640, 360}, {43, 24, 1280, 720}},    // 2x loses under 10%: whole scale wins
      {{1000, 563}, {640, 360}, {0, 0, 1000, 563}},      // 1x would lose a third: fractional
      {{320, 180}, {640, 360}, {0, 0, 320, 180}},        // smaller than the virtual screen
      {{0, 0}, {640, 360}, {0, 0, 0, 0}},                // minimised window
  };
  for (auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.output.w) + "x" + std::to_string(c.output.h));
    EXPECT_EQ(ScreenFit::Letterbox(c.output, c.virt), c.expected);
  }
  // A film fills what it can, whole scale or not.
  EXPECT_EQ(ScreenFit::Letterbox({1366, 768}, {640, 360}, false), (Rect{0, 0, 1365, 768}));
  EXPECT_EQ(ScreenFit::Letterbox({844, 390}, {640, 360}, false), (Rect{75, 0, 693, 390}));
}

TEST(ScreenFit, FullScreenTakesTheAskedModeElseTheLargestOfTheSameShape) {
  const std::vector<Size> big{{2560, 1440}, {1920, 1200}, {1920, 1080}, {1280, 720}};
  const std::vector<Size> laptop{{1366, 768}, {1280, 1024}, {1280, 720}, {1024, 768}};
  const std::vector<Size> square{{1280, 1024}, {1024, 768}};
  EXPECT_EQ(ScreenFit::ChooseMode({1920, 1080}, big), (Size{1920, 1080}));
  EXPECT_EQ(ScreenFit::ChooseMode({1920, 1080}, laptop), (Size{1366, 768}));
  EXPECT_EQ(ScreenFit::ChooseMode({1920, 1080}, square), (Size{}));  // the desktop's mode then
  EXPECT_EQ(ScreenFit::ChooseMode({1920, 1080}, {}), (Size{}));
  EXPECT_EQ(ScreenFit::ChooseMode({0, 0}, big), (Size{}));
}

TEST(ScreenFit, AWindowShrinksToTheUsableAreaKeepingItsShape) {
  EXPECT_EQ(ScreenFit::FitWindow({1280, 720}, {1920, 1050}), (Size{1280, 720}));
  EXPECT_EQ(ScreenFit::FitWindow({1920, 1080}, {1366, 728}), (Size{1294, 728}));
  EXPECT_EQ(ScreenFit::FitWindow({1920, 1080}, {0, 0}), (Size{1920, 1080}));  // unknown display
}
