#include <gtest/gtest.h>

#include "engine/sdl/ScreenFit.h"

using Size = ScreenFit::Size;
using Rect = ScreenFit::Rect;

TEST(ScreenFit, TheViewIsAsTallAsTheCameraAndAsWideAsTheScreenBetween4x3AndUltrawide) {
  struct Case {
    Size output;
    Size expected;
  };
  const Case cases[] = {
      {{1280, 720}, {455, 256}},   // 16:9
      {{1920, 1200}, {410, 256}},  // 16:10
      {{3440, 1440}, {612, 256}},  // an ultrawide monitor's "21:9", just inside
      {{2532, 1170}, {554, 256}},  // a phone held sideways
      {{1024, 768}, {341, 256}},   // 4:3
      {{1000, 1000}, {341, 256}},  // squarer than 4:3: kept at 4:3, bars above and below
      {{5120, 1440}, {614, 256}},  // 32:9: kept at 12:5, bars at the sides
      {{0, 0}, {455, 256}},        // minimised: 16:9 until the window is back
  };
  for (auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.output.w) + "x" + std::to_string(c.output.h));
    EXPECT_EQ(ScreenFit::ViewFor(c.output, 256), c.expected);
  }
}

TEST(ScreenFit, LetterboxFillsTheScreenInsideTheShapesAndCentresBeyondThem) {
  struct Case {
    Size output, virt;
    Rect expected;
  };
  const Case cases[] = {
      {{1280, 720}, {640, 360}, {0, 0, 1280, 720}},      // exactly twice
      {{1920, 1200}, {410, 256}, {0, 0, 1920, 1200}},    // the rounded width's sliver is filled
      {{3440, 1440}, {612, 256}, {0, 0, 3440, 1440}},    // ultrawide
      {{1000, 1000}, {341, 256}, {0, 124, 1000, 751}},   // squarer than 4:3: bars above and below
      {{5120, 1440}, {614, 256}, {833, 0, 3454, 1440}},  // wider than 21:9: bars at the sides
      {{320, 180}, {640, 360}, {0, 0, 320, 180}},        // smaller than the virtual screen
      {{0, 0}, {640, 360}, {0, 0, 0, 0}},                // minimised window
  };
  for (auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.output.w) + "x" + std::to_string(c.output.h));
    EXPECT_EQ(ScreenFit::Letterbox(c.output, c.virt), c.expected);
  }
  // A film fills what it can, whole scale or not.
  EXPECT_EQ(ScreenFit::Letterbox({1366, 768}, {640, 360}), (Rect{0, 0, 1366, 768}));
  EXPECT_EQ(ScreenFit::Letterbox({844, 390}, {640, 360}), (Rect{75, 0, 693, 390}));
}

TEST(ScreenFit, WholeScaleIsTheLargestThatFitsAndNeverBelowOne) {
  EXPECT_EQ(ScreenFit::WholeScale({1280, 720}, {455, 256}), 2);   // 2.8 on the way to the window
  EXPECT_EQ(ScreenFit::WholeScale({1536, 1024}, {384, 256}), 4);  // exactly four
  EXPECT_EQ(ScreenFit::WholeScale({3440, 1440}, {612, 256}), 5);
  EXPECT_EQ(ScreenFit::WholeScale({320, 180}, {455, 256}), 1);  // smaller than the picture
  EXPECT_EQ(ScreenFit::WholeScale({0, 0}, {455, 256}), 1);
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
