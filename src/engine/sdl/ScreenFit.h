#pragma once
#include <vector>

// The arithmetic of fitting pictures to screens, kept apart from SDL so it can be tested.
class ScreenFit {
 public:
  struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Rect&) const = default;
  };
  struct Size {
    int w = 0, h = 0;
    bool operator==(const Size&) const = default;
  };

  // The narrowest and widest shapes the view follows; beyond them the picture gets bars.
  // The widest is 21:9 as ultrawide monitors have it (3440 x 1440 is nearer 12:5).
  static constexpr float kNarrowest = 4.0f / 3.0f, kWidest = 12.0f / 5.0f;

  // The virtual screen for an output: `rows` high (the camera's height is fixed) and as
  // wide as the output's shape, kept between the narrowest and the widest.
  static Size ViewFor(Size output, int rows);
  // Where a virtual screen goes in the output: as large as fits with its aspect kept,
  // centred, the rest left as bars. A gap under one virtual pixel (from rounding the
  // virtual width) is filled rather than left as a hairline bar.
  static Rect Letterbox(Size output, Size virtualScreen);
  // The largest whole scale of the virtual screen that fits the output (at least 1):
  // scaled that far with every art pixel the same size, the rest smoothly.
  static int WholeScale(Size output, Size virtualScreen);
  // The display mode to use for a full-screen request: the size asked when the display
  // has it, else the largest mode with the same aspect that is not larger; an empty
  // size when none keeps the aspect (then the desktop's own mode is used).
  static Size ChooseMode(Size asked, const std::vector<Size>& modes);
  // A window of the size asked, shrunk with its aspect kept to fit the usable area.
  static Size FitWindow(Size asked, Size usable);
};
