/*
 * Keeps this frame's and last frame's input values and derives the held, down and up states by
 * comparing the two. BeginFrame must run once per frame before the queries, since it turns the
 * current values into the previous ones. The static functions forward to the current engine's
 * Input and give neutral answers when there is no engine.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/input/InputBindings.h"

void Input::BeginFrame(const InputFrame& frame, const InputBindings* bindings) {
  // Swapped, not moved: the copy below reuses last frame's entries.
  std::swap(previous_, current_);
  current_ = frame;
  // Added after the copy, so the virtual values land in current_ and serve as next frame's
  // previous_ in the edge tests.
  if (bindings) bindings->AddResolved(current_);
}

std::string Input::PressedControl() const {
  InputBindings::Device device{};
  // With several pressed in the same frame, the map's order decides which name is returned.
  for (auto& [name, value] : current_.values)
    if (InputBindings::DeviceOf(name, device) && Held(current_, name) && !Held(previous_, name)) return name;
  return {};
}

// The sign is dropped, so an axis at -0.7 counts as held, while one at 0.4 does not.
bool Input::Held(const InputFrame& f, std::string_view name) { return std::fabs(f.Get(name)) >= 0.5f; }

float Input::Axis(std::string_view name) const { return std::clamp(current_.Get(name), -1.0f, 1.0f); }
bool Input::Button(std::string_view name) const { return Held(current_, name); }
// Going from 0.3 to 0.8 is down for that one frame; staying at 0.8 is not down again.
bool Input::ButtonDown(std::string_view name) const { return Held(current_, name) && !Held(previous_, name); }
bool Input::ButtonUp(std::string_view name) const { return !Held(current_, name) && Held(previous_, name); }

Input::Input() {
  // The pool that input values come from is given more entries than a few frames hold,
  // once for the program: the first frames with many controls down allocate nothing.
  static const bool filled = [] {
    constexpr int kValueRoom = 64;
    InputValues values;
    for (int i = 0; i < kValueRoom; ++i) values.emplace(std::to_string(i), 0.0f);
    return true;
  }();
  (void)filled;
}

void Input::Offer(const std::string& control, bool offered) {
  if (offered)
    spareOffers_.Insert(offered_, control);
  else
    spareOffers_.Erase(offered_, control);
}

void Input::WithdrawOffers() { spareOffers_.Clear(offered_); }

namespace {
Input* Current() { return Engine::Exists() ? &Engine::Get().input : nullptr; }
// The virtual names of the pointer buttons, made once.
std::string_view Pointer(int button) {
  static const std::string names[] = {"Mouse0", "Mouse1", "Mouse2"};
  // The range is checked before the array is indexed; other numbers give an empty name.
  return button >= 0 && button < 3 ? std::string_view(names[button]) : std::string_view();
}
}  // namespace

float Input::GetAxis(std::string_view name) { return Current() ? Current()->Axis(name) : 0.0f; }
bool Input::GetButton(std::string_view name) { return Current() && Current()->Button(name); }
bool Input::GetButtonDown(std::string_view name) { return Current() && Current()->ButtonDown(name); }
bool Input::GetButtonUp(std::string_view name) { return Current() && Current()->ButtonUp(name); }
bool Input::GetMouseButton(int b) { return GetButton(Pointer(b)); }
bool Input::GetMouseButtonDown(int b) { return GetButtonDown(Pointer(b)); }
bool Input::GetMouseButtonUp(int b) { return GetButtonUp(Pointer(b)); }
void Input::SetCursorVisible(bool visible) {
  if (Current()) Current()->cursorVisible = visible;
}
// Without an engine the cursor counts as visible, unlike the other queries, which answer false or
// 0.
bool Input::CursorVisible() { return !Current() || Current()->cursorVisible; }
bool Input::TouchInUse() { return Current() && Current()->touchInUse; }
void Input::OfferControl(const std::string& control, bool offered) {
  if (Current()) Current()->Offer(control, offered);
}
void Input::PutTouchControlsAside(TouchAside aside) {
  if (Current()) Current()->SetTouchAside(aside);
}
