#pragma once
#include <SDL2/SDL.h>

#include <map>
#include <optional>
#include <set>
#include <string>

#include "engine/input/InputBindings.h"
#include "engine/input/TouchControls.h"

// Turns SDL's keyboard, mouse, game controller and touch events into the device
// controls of the bindings file: "key:<SDL key name>", "mouse:0" (left), "mouse:1"
// (right), "mouse:2" (middle), "pad:<SDL button or axis name>" and the touch controls.
// Pad y axes are flipped so that up is positive, as in the game's world.
class DesktopInput {
 public:
  DesktopInput();
  ~DesktopInput();
  DesktopInput(const DesktopInput&) = delete;
  DesktopInput& operator=(const DesktopInput&) = delete;

  // Touch positions arrive normalised to the window; the output size maps them to the
  // pixels the touch controls are laid out in.
  void Handle(const SDL_Event& event, int outputWidth, int outputHeight);
  InputBindings::DeviceState State() const;
  // The frame has taken its State(): releases held back since are let go now.
  void EndFrame();
  TouchControls& touch() { return touch_; }
  // The mouse's or the tapping finger's position in output pixels; none before either moved.
  std::optional<Vec2> pointer() const { return pointer_; }

 private:
  void OpenPad(int deviceIndex);
  void ClosePad(SDL_JoystickID id);
  void HandleTouch(const SDL_TouchFingerEvent& finger, int outputWidth, int outputHeight);
  void AddPadState(SDL_GameController* pad, InputBindings::DeviceState& state) const;
  void MouseAt(Uint32 windowId, int x, int y, int outputWidth, int outputHeight);

  void Press(const std::string& control);
  void Release(const std::string& control);

  std::map<std::string, float> held_;  // keys and mouse buttons
  // A press and its release inside one frame still make one frame of press: the release
  // of a control pressed since the last State() waits for the frame's end.
  std::set<std::string> pressedThisFrame_, releaseAtFrameEnd_;
  std::map<SDL_JoystickID, SDL_GameController*> pads_;
  TouchControls touch_;
  std::optional<Vec2> pointer_;
};
