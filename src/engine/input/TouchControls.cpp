#include "engine/input/TouchControls.h"

#include <algorithm>
#include <cmath>

namespace {
// Fractions of the window's shorter side.
constexpr float kMargin = 0.07f;
constexpr float kPadRadius = 0.17f;
// A finger a little outside a control still hits it: thumbs are imprecise.
constexpr float kHitSlack = 1.25f;
// The pad ignores small wobbles of a resting thumb.
constexpr float kDeadZone = 0.25f;
// cos 67.5 degrees: each direction covers three of eight sectors, so diagonals press two.
constexpr float kSector = 0.383f;

struct ButtonSpec {
  const char* control;
  float radius;
  float right, vertical;  // distance of the centre from the right edge and the bottom (or top) edge
  bool fromTop;
  bool optional;
  bool play;
};
constexpr ButtonSpec kButtons[] = {
    {"touch:jump", 0.12f, 0.19f, 0.19f, false, false, true},
    {"touch:punch", 0.095f, 0.45f, 0.15f, false, false, true},
    {"touch:flame", 0.095f, 0.20f, 0.46f, false, true, true},
    // Left of the HUD's item slot in the top-right corner (0.13 of the height), at every size.
    {"touch:pause", 0.055f, 0.32f, 0.125f, true, false, false},
    {"touch:talk", 0.085f, 0.45f, 0.41f, false, true, true},
};
}  // namespace

void TouchControls::SetScale(float scale) {
  if (scale == scale_) return;
  scale_ = scale;
  Layout(width_, height_);
}

void TouchControls::SetSafeMargins(float left, float top, float right, float bottom) {
  if (left == safeLeft_ && top == safeTop_ && right == safeRight_ && bottom == safeBottom_) return;
  safeLeft_ = left, safeTop_ = top, safeRight_ = right, safeBottom_ = bottom;
  Layout(width_, height_);
}

void TouchControls::Layout(int width, int height) {
  width_ = width;
  height_ = height;
  // An upright screen has no room between the thumbs for controls larger than standard.
  const float scale = width >= height ? scale_ : std::min(scale_, 1.0f);
  // Sized by the usable part of the window, placed from its safe edges.
  const float w = static_cast<float>(width) - safeRight_, h = static_cast<float>(height) - safeBottom_;
  const float unit = std::max(0.0f, std::min(w - safeLeft_, h - safeTop_)) * scale;
  const float margin = kMargin * unit;
  pad_.radius = kPadRadius * unit;
  pad_.center = {safeLeft_ + margin + pad_.radius, h - margin - pad_.radius};
  if (padFinger_ == kNone) pad_.knob = pad_.center;

  std::vector<Button> laid;
  for (const ButtonSpec& layout : kButtons) {
    const float y = layout.fromTop ? safeTop_ + layout.vertical * unit : h - layout.vertical * unit;
    laid.push_back({layout.control,
                    {w - layout.right * unit, y},
                    layout.radius * unit,
                    false,
                    layout.optional,
                    layout.play,
                    !layout.optional});
  }
  for (size_t i = 0; i < laid.size() && i < buttons_.size(); ++i) {
    laid[i].pressed = buttons_[i].pressed;
    laid[i].shown = buttons_[i].shown;
  }
  buttons_ = std::move(laid);
}

void TouchControls::FingerDown(int64_t finger, Vec2 pixel) {
  touchActive_ = true;
  touchedThisFrame_.insert(finger);
  liftAtFrameEnd_.erase(finger);
  if (padFinger_ == kNone && pad_.shown && OnPad(pixel)) {
    padFinger_ = finger;
    Steer(pixel);
    return;
  }
  Place(finger, pixel);
}

void TouchControls::FingerMove(int64_t finger, Vec2 pixel) {
  if (finger == padFinger_) {
    Steer(pixel);
    return;
  }
  // A finger sliding from one button to another presses the new one, as on a gamepad;
  // one whose control was taken away presses nothing until it is lifted.
  if (auto it = fingerButtons_.find(finger); it != fingerButtons_.end() && it->second != kGone)
    Place(finger, pixel);
}

void TouchControls::Place(int64_t finger, Vec2 pixel) {
  const int button = ButtonAt(pixel);
  fingerButtons_[finger] = button;
  if (button == kNoButton) pointer_ = pixel;
  RefreshPressed();
}

void TouchControls::FingerUp(int64_t finger) {
  if (touchedThisFrame_.count(finger))
    liftAtFrameEnd_.insert(finger);
  else
    Lift(finger);
}

void TouchControls::EndFrame() {
  for (int64_t finger : liftAtFrameEnd_) Lift(finger);
  liftAtFrameEnd_.clear();
  touchedThisFrame_.clear();
}

void TouchControls::Lift(int64_t finger) {
  if (finger == padFinger_) {
    padFinger_ = kNone;
    pad_.held = false;
    pad_.knob = pad_.center;
    return;
  }
  fingerButtons_.erase(finger);
  RefreshPressed();
}

void TouchControls::OtherDeviceUsed() { touchActive_ = false; }

void TouchControls::SetOffered(const std::set<std::string>& offered) {
  if (offered == offered_) return;
  offered_ = offered;
  RefreshShown();
}

void TouchControls::SetAside(TouchAside aside) {
  if (aside == aside_) return;
  aside_ = aside;
  RefreshShown();
}

void TouchControls::RefreshShown() {
  pad_.shown = aside_ == TouchAside::None;
  if (!pad_.shown && padFinger_ != kNone) {
    fingerButtons_[padFinger_] = kGone;
    padFinger_ = kNone;
    pad_.held = false;
    pad_.knob = pad_.center;
  }
  const auto aside = [this](const Button& b) {
    return aside_ == TouchAside::AllControls || (aside_ == TouchAside::PlayControls && b.play);
  };
  for (Button& b : buttons_) b.shown = (!b.optional || offered_.count(b.control) > 0) && !aside(b);
  // A finger on a control that went away presses nothing until it is lifted.
  for (auto& [finger, index] : fingerButtons_)
    if (index >= 0 && !buttons_[static_cast<size_t>(index)].shown) index = kGone;
  RefreshPressed();
}

void TouchControls::Write(InputBindings::DeviceState& state) const {
  for (const Button& b : buttons_)
    if (b.pressed) state[b.control] = 1;
  for (auto& [finger, button] : fingerButtons_)
    if (button == kNoButton) state["touch:tap"] = 1;
  if (!pad_.held) return;
  const Vec2 d = (pad_.knob - pad_.center) / pad_.radius;
  const float length = d.Magnitude();
  if (length < kDeadZone) return;
  if (d.x > kSector * length) state["touch:right"] = 1;
  if (d.x < -kSector * length) state["touch:left"] = 1;
  if (d.y < -kSector * length) state["touch:up"] = 1;  // window y grows downwards
  if (d.y > kSector * length) state["touch:down"] = 1;
}

int TouchControls::ButtonAt(Vec2 pixel) const {
  int best = kNoButton;
  float bestDistance = 0;
  for (size_t i = 0; i < buttons_.size(); ++i) {
    if (!buttons_[i].shown) continue;
    const float distance = Vec2::Distance(pixel, buttons_[i].center);
    if (distance > buttons_[i].radius * kHitSlack) continue;
    if (best < 0 || distance < bestDistance) {
      best = static_cast<int>(i);
      bestDistance = distance;
    }
  }
  return best;
}

bool TouchControls::OnPad(Vec2 pixel) const {
  return Vec2::Distance(pixel, pad_.center) <= pad_.radius * kHitSlack;
}

void TouchControls::Steer(Vec2 pixel) {
  pad_.held = true;
  const Vec2 offset = pixel - pad_.center;
  const float length = offset.Magnitude();
  pad_.knob = length > pad_.radius ? pad_.center + offset * (pad_.radius / length) : pixel;
}

void TouchControls::RefreshPressed() {
  for (Button& b : buttons_) b.pressed = false;
  for (auto& [finger, index] : fingerButtons_)
    if (index >= 0) buttons_[static_cast<size_t>(index)].pressed = true;
}
