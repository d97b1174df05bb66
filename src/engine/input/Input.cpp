#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"

void Input::BeginFrame(const InputFrame& frame) {
  previous_ = std::move(current_);
  current_ = frame;
}

bool Input::Held(const InputFrame& f, const std::string& name) { return std::fabs(f.Get(name)) >= 0.5f; }

float Input::Axis(const std::string& name) const { return std::clamp(current_.Get(name), -1.0f, 1.0f); }
bool Input::Button(const std::string& name) const { return Held(current_, name); }
bool Input::ButtonDown(const std::string& name) const {
  return Held(current_, name) && !Held(previous_, name);
}
bool Input::ButtonUp(const std::string& name) const { return !Held(current_, name) && Held(previous_, name); }

void Input::Offer(const std::string& control, bool offered) {
  if (offered)
    offered_.insert(control);
  else
    offered_.erase(control);
}

namespace {
Input* Current() { return Engine::Exists() ? &Engine::Get().input : nullptr; }
std::string Pointer(int button) { return "Mouse" + std::to_string(button); }
}  // namespace

float Input::GetAxis(const std::string& name) { return Current() ? Current()->Axis(name) : 0.0f; }
bool Input::GetButton(const std::string& name) { return Current() && Current()->Button(name); }
bool Input::GetButtonDown(const std::string& name) { return Current() && Current()->ButtonDown(name); }
bool Input::GetButtonUp(const std::string& name) { return Current() && Current()->ButtonUp(name); }
bool Input::GetMouseButton(int b) { return GetButton(Pointer(b)); }
bool Input::GetMouseButtonDown(int b) { return GetButtonDown(Pointer(b)); }
bool Input::GetMouseButtonUp(int b) { return GetButtonUp(Pointer(b)); }
void Input::SetCursorVisible(bool visible) {
  if (Current()) Current()->cursorVisible = visible;
}
bool Input::CursorVisible() { return !Current() || Current()->cursorVisible; }
void Input::OfferControl(const std::string& control, bool offered) {
  if (Current()) Current()->Offer(control, offered);
}
