/*
 * Collects what the player does into one map from control names to values, read once a frame.
 * Handle takes the events one by one: keys and mouse buttons go into held_, fingers go to touch_,
 * and pads are opened or closed. State then merges held_, the pads' present values and the touch
 * controls, and EndFrame must follow it, because it applies the releases that were held back. The
 * pointer is shared by mouse and touch, so whichever reported last decides its place.
 */
#include "engine/sdl/DesktopInput.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace {
// A stick pushed this far counts as using the gamepad (hides the touch controls).
constexpr float kPadUse = 0.5f;

std::string KeyControl(SDL_Keycode key) { return std::string("key:") + SDL_GetKeyName(key); }

// SDL numbers mouse buttons 1 left, 2 middle, 3 right; the game's pointer buttons are
// 0 left and 1 right.
std::string MouseControl(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return "mouse:0";
    case SDL_BUTTON_RIGHT:
      return "mouse:1";
    case SDL_BUTTON_MIDDLE:
      return "mouse:2";
    default:
      // The extra buttons shift down by one, so SDL's button 4 becomes "mouse:3". The middle
      // button needs its own case, since subtracting would give it the right button's name.
      return "mouse:" + std::to_string(button - 1);
  }
}

// SDL axes run from -32768 to 32767, so the lowest raw value divides to just past -1 and the clamp
// brings it back.
float AxisValue(SDL_GameController* pad, SDL_GameControllerAxis axis) {
  const float raw = static_cast<float>(SDL_GameControllerGetAxis(pad, axis)) / 32767.0f;
  const bool vertical = axis == SDL_CONTROLLER_AXIS_LEFTY || axis == SDL_CONTROLLER_AXIS_RIGHTY;
  return std::clamp(vertical ? -raw : raw, -1.0f, 1.0f);
}

// With several pads connected the axis pushed furthest wins, whatever its sign: -0.8 replaces 0.3.
// A control not yet in the map starts at 0, so an axis at rest is still listed.
void KeepStrongest(InputBindings::DeviceState& state, const std::string& control, float value) {
  float& slot = state[control];
  if (std::fabs(value) > std::fabs(slot)) slot = value;
}
}  // namespace

DesktopInput::DesktopInput() {
  for (int i = 0; i < SDL_NumJoysticks(); ++i) OpenPad(i);
}

DesktopInput::~DesktopInput() {
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
}

void DesktopInput::Handle(const SDL_Event& event, int outputWidth, int outputHeight) {
  switch (event.type) {
    case SDL_KEYDOWN:
      // An auto-repeat is no new press: it would re-enter pressedThisFrame_ and hold a later
      // release back to the frame's end.
      if (event.key.repeat) break;
      Press(KeyControl(event.key.keysym.sym));
      touch_.OtherDeviceUsed();
      break;
    case SDL_KEYUP:
      Release(KeyControl(event.key.keysym.sym));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // A touch also arrives as a mouse event on some targets; it must not count twice.
      if (event.button.which == SDL_TOUCH_MOUSEID) break;
      // The place is updated before the button, so a click that no motion preceded still lands
      // where it was made.
      MouseAt(event.button.windowID, event.button.x, event.button.y, outputWidth, outputHeight);
      if (event.type == SDL_MOUSEBUTTONUP) {
        Release(MouseControl(event.button.button));
      } else {
        Press(MouseControl(event.button.button));
        touch_.OtherDeviceUsed();
      }
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which != SDL_TOUCH_MOUSEID)
        MouseAt(event.motion.windowID, event.motion.x, event.motion.y, outputWidth, outputHeight);
      break;
    case SDL_CONTROLLERDEVICEADDED:
      OpenPad(event.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      ClosePad(event.cdevice.which);
      break;
    // Only the change of device is noted here; the button's own state is polled by AddPadState.
    case SDL_CONTROLLERBUTTONDOWN:
      touch_.OtherDeviceUsed();
      break;
    case SDL_CONTROLLERAXISMOTION:
      // The threshold is 16383.5 in raw units, so small drift of a resting stick does not hide the
      // touch controls.
      if (std::abs(event.caxis.value) > kPadUse * 32767) touch_.OtherDeviceUsed();
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      HandleTouch(event.tfinger, outputWidth, outputHeight);
      break;
    case SDL_WINDOWEVENT:
      // Releases happen unseen while another window has the keyboard.
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        held_.clear();
        pressedThisFrame_.clear();
        releaseAtFrameEnd_.clear();
      }
      // A window that moves or grows under a resting mouse sends no motion: the old place
      // would read as a move in the new window, so the mouse is unplaced until it moves.
      if ((event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
           event.window.event == SDL_WINDOWEVENT_MOVED) &&
          !touch_.pointer())
        pointer_.reset();
      break;
    default:
      break;
  }
}

// Pressing again cancels a waiting release: press, release, press within one frame leaves the
// control held after EndFrame.
void DesktopInput::Press(const std::string& control) {
  held_[control] = 1;
  pressedThisFrame_.insert(control);
  releaseAtFrameEnd_.erase(control);
}

// A control pressed in an earlier frame is let go at once. One pressed in this frame stays in
// held_ until EndFrame, so State still sees a quick tap.
void DesktopInput::Release(const std::string& control) {
  if (pressedThisFrame_.count(control))
    releaseAtFrameEnd_.insert(control);
  else
    held_.erase(control);
}

void DesktopInput::EndFrame() {
  for (const std::string& control : releaseAtFrameEnd_) held_.erase(control);
  releaseAtFrameEnd_.clear();
  pressedThisFrame_.clear();
  touch_.EndFrame();
}

// Finger positions are shares of the window: 0.5 across an output 1920 pixels wide is pixel 960.
// When touch_ has no pointer, the last known place is kept.
void DesktopInput::HandleTouch(const SDL_TouchFingerEvent& finger, int outputWidth, int outputHeight) {
  const Vec2 pixel{finger.x * static_cast<float>(outputWidth), finger.y * static_cast<float>(outputHeight)};
  const auto id = static_cast<int64_t>(finger.fingerId);
  if (finger.type == SDL_FINGERDOWN)
    touch_.FingerDown(id, pixel);
  else if (finger.type == SDL_FINGERMOTION)
    touch_.FingerMove(id, pixel);
  else
    touch_.FingerUp(id);
  if (touch_.pointer()) pointer_ = touch_.pointer();
}

void DesktopInput::MouseAt(Uint32 windowId, int x, int y, int outputWidth, int outputHeight) {
  // Mouse positions are in window units, which differ from pixels on high-density screens.
  int w = 0, h = 0;
  SDL_GetWindowSize(SDL_GetWindowFromID(windowId), &w, &h);
  // An unknown window leaves both sizes at 0; the old place stays and nothing is divided by zero.
  if (w <= 0 || h <= 0) return;
  // In a window 800 units wide with 1600 output pixels, x = 200 becomes 400.
  pointer_ = Vec2{static_cast<float>(x) * static_cast<float>(outputWidth) / static_cast<float>(w),
                  static_cast<float>(y) * static_cast<float>(outputHeight) / static_cast<float>(h)};
}

// Changes nothing in this object, so reading it twice before EndFrame gives the same keys and
// buttons.
InputBindings::DeviceState DesktopInput::State() const {
  InputBindings::DeviceState state(held_.begin(), held_.end());
  for (auto& [id, pad] : pads_) AddPadState(pad, state);
  touch_.Write(state);
  return state;
}

void DesktopInput::AddPadState(SDL_GameController* pad, InputBindings::DeviceState& state) const {
  for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
    const auto button = static_cast<SDL_GameControllerButton>(b);
    if (SDL_GameControllerGetButton(pad, button))
      state[std::string("pad:") + SDL_GameControllerGetStringForButton(button)] = 1;
  }
  for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) {
    const auto axis = static_cast<SDL_GameControllerAxis>(a);
    KeepStrongest(state, std::string("pad:") + SDL_GameControllerGetStringForAxis(axis),
                  AxisValue(pad, axis));
  }
}

void DesktopInput::OpenPad(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
  if (!pad) return;
  // Pads are keyed by instance id because a device index can shift as devices come and go. The
  // removal event carries this id, whereas the added event carries an index.
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
  if (pads_.count(id)) {
    SDL_GameControllerClose(pad);  // already open: SDL reports pads present at start twice
    return;
  }
  pads_[id] = pad;
  const char* name = SDL_GameControllerName(pad);
  Log::Write(std::string("Gamepad connected: ") + (name ? name : "unnamed"));
}

void DesktopInput::ClosePad(SDL_JoystickID id) {
  auto it = pads_.find(id);
  // A device that was never opened here has no entry and is ignored.
  if (it == pads_.end()) return;
  SDL_GameControllerClose(it->second);
  pads_.erase(it);
  Log::Write("Gamepad disconnected");
}
