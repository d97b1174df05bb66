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

  // Where a virtual screen goes in the output: as large as fits with its aspect kept,
  // centred, the rest left as bars. Whole-number scales are preferred when they cost
  // little, so that every art pixel covers the same number of screen pixels.
  // Without wholeScales it is simply as large as fits (films fill the window).
  static Rect Letterbox(Size output, Size virtualScreen, bool wholeScales = true);
  // The display mode to use for a full-screen request: the size asked when the display
  // has it, else the largest mode with the same aspect that is not larger; an empty
  // size when none keeps the aspect (then the desktop's own mode is used).
  static Size ChooseMode(Size asked, const std::vector<Size>& modes);
  // A window of the size asked, shrunk with its aspect kept to fit the usable area.
  static Size FitWindow(Size asked, Size usable);
};
