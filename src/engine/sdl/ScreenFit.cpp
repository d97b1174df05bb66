#include "engine/sdl/ScreenFit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
// Integer scaling may give up this much of the fitting size before fractional wins.
constexpr float kIntegerScaleLoss = 0.9f;
// 1366 x 768 and 1920 x 1080 count as the same shape.
constexpr float kAspectTolerance = 0.01f;

bool SameAspect(ScreenFit::Size a, ScreenFit::Size b) {
  const float ra = static_cast<float>(a.w) / static_cast<float>(a.h);
  const float rb = static_cast<float>(b.w) / static_cast<float>(b.h);
  return std::fabs(ra - rb) <= kAspectTolerance * rb;
}
}  // namespace

ScreenFit::Rect ScreenFit::Letterbox(Size output, Size virtualScreen, bool wholeScales) {
  if (output.w <= 0 || output.h <= 0 || virtualScreen.w <= 0 || virtualScreen.h <= 0) return {};
  const float fit = std::min(static_cast<float>(output.w) / static_cast<float>(virtualScreen.w),
                             static_cast<float>(output.h) / static_cast<float>(virtualScreen.h));
  const float whole = std::floor(fit);
  const float scale = wholeScales && whole >= 1 && whole >= kIntegerScaleLoss * fit ? whole : fit;
  const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(virtualScreen.w) * scale)));
  const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(virtualScreen.h) * scale)));
  return {(output.w - w) / 2, (output.h - h) / 2, std::min(w, output.w), std::min(h, output.h)};
}

ScreenFit::Size ScreenFit::ChooseMode(Size asked, const std::vector<Size>& modes) {
  if (asked.w <= 0 || asked.h <= 0) return {};
  Size best;
  for (Size m : modes) {
    if (m == asked) return m;
    if (m.w <= 0 || m.h <= 0 || m.w > asked.w || m.h > asked.h || !SameAspect(m, asked)) continue;
    if (m.w * m.h > best.w * best.h) best = m;
  }
  return best;
}

ScreenFit::Size ScreenFit::FitWindow(Size asked, Size usable) {
  if (asked.w <= 0 || asked.h <= 0) return usable;
  if (usable.w <= 0 || usable.h <= 0 || (asked.w <= usable.w && asked.h <= usable.h)) return asked;
  const double scale =
      std::min(static_cast<double>(usable.w) / asked.w, static_cast<double>(usable.h) / asked.h);
  return {std::max(1, static_cast<int>(std::lround(asked.w * scale))),
          std::max(1, static_cast<int>(std::lround(asked.h * scale)))};
}
