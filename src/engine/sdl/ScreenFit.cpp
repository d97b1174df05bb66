/*
 * Pure size arithmetic with no state: it picks the virtual screen's shape, its place in the
 * output, its whole-number scale, a display mode and a window size. Empty or negative sizes are
 * caught before any division, each function answering with a fallback of its own.
 */
#include "engine/sdl/ScreenFit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
// 1366 x 768 and 1920 x 1080 count as the same shape.
constexpr float kAspectTolerance = 0.01f;

// The tolerance is relative: 1366 x 768 (1.779) matches 1920 x 1080 (1.778), while 1280 x 800
// (1.6) does not. Heights must not be zero.
bool SameAspect(ScreenFit::Size a, ScreenFit::Size b) {
  const float ra = static_cast<float>(a.w) / static_cast<float>(a.h);
  const float rb = static_cast<float>(b.w) / static_cast<float>(b.h);
  return std::fabs(ra - rb) <= kAspectTolerance * rb;
}

float Fit(ScreenFit::Size output, ScreenFit::Size virtualScreen) {
  return std::min(static_cast<float>(output.w) / static_cast<float>(virtualScreen.w),
                  static_cast<float>(output.h) / static_cast<float>(virtualScreen.h));
}
}  // namespace

ScreenFit::Size ScreenFit::ViewFor(Size output, int rows) {
  if (rows <= 0) return {};
  const float shape =
      output.w > 0 && output.h > 0
          ? std::clamp(static_cast<float>(output.w) / static_cast<float>(output.h), kNarrowest, kWidest)
          : 16.0f / 9.0f;
  // A 1280 x 1024 output has shape 1.25, raised to 4:3, so 360 rows give 480 x 360.
  return {std::max(1, static_cast<int>(std::lround(static_cast<float>(rows) * shape))), rows};
}

ScreenFit::Rect ScreenFit::Letterbox(Size output, Size virtualScreen) {
  if (output.w <= 0 || output.h <= 0 || virtualScreen.w <= 0 || virtualScreen.h <= 0) return {};
  const float scale = Fit(output, virtualScreen);
  const auto side = [scale](int virtualSide, int outputSide) {
    const int scaled = std::max(1, static_cast<int>(std::lround(static_cast<float>(virtualSide) * scale)));
    // For 640 x 360 in 1366 x 768 the scale is 2.133 and the width comes to 1365. The gap of 1 is
    // below one virtual pixel, so the full 1366 is used.
    return static_cast<float>(outputSide - scaled) < scale ? outputSide : std::min(scaled, outputSide);
  };
  const int w = side(virtualScreen.w, output.w), h = side(virtualScreen.h, output.h);
  return {(output.w - w) / 2, (output.h - h) / 2, w, h};
}

int ScreenFit::WholeScale(Size output, Size virtualScreen) {
  if (output.w <= 0 || output.h <= 0 || virtualScreen.w <= 0 || virtualScreen.h <= 0) return 1;
  return std::max(1, static_cast<int>(std::floor(Fit(output, virtualScreen))));
}

ScreenFit::Size ScreenFit::ChooseMode(Size asked, const std::vector<Size>& modes) {
  if (asked.w <= 0 || asked.h <= 0) return {};
  Size best;
  for (Size m : modes) {
    if (m == asked) return m;
    if (m.w <= 0 || m.h <= 0 || m.w > asked.w || m.h > asked.h || !SameAspect(m, asked)) continue;
    // Among modes of equal area the first one listed wins.
    if (m.w * m.h > best.w * best.h) best = m;
  }
  return best;
}

ScreenFit::Size ScreenFit::FitWindow(Size asked, Size usable) {
  if (asked.w <= 0 || asked.h <= 0) return usable;
  if (usable.w <= 0 || usable.h <= 0 || (asked.w <= usable.w && asked.h <= usable.h)) return asked;
  // The tighter side decides: 1280 x 720 in a usable 1024 x 700 shrinks by 0.8 to 1024 x 576.
  const double scale =
      std::min(static_cast<double>(usable.w) / asked.w, static_cast<double>(usable.h) / asked.h);
  return {std::max(1, static_cast<int>(std::lround(asked.w * scale))),
          std::max(1, static_cast<int>(std::lround(asked.h * scale)))};
}
