#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Vec.h"
#include "engine/input/Input.h"
#include "engine/input/InputBindings.h"

// The on-screen controls of touch screens: a movement pad at the bottom left, jump and
// punch at the bottom right, pause at the top right, and flame above jump and talk above
// punch, each shown and pressable only while the game offers it. While the game asks the controls to
// stand aside (a conversation: all but pause; a menu, a film: all), they hide and the
// screen under them answers taps. Positions are in
// window pixels (y down), sized by the window's shorter side so they stay thumb-sized
// on any screen. Each finger is tracked on its own, so moving and jumping at once works.
// The controls write the device controls "touch:left", "touch:jump"... that the
// bindings file maps to the game's input names. A finger on none of them is a pointer
// ("touch:tap" while it is down), so menus work by tapping.
class TouchControls {
 public:
  struct Button {
    std::string control;  // device control name, e.g. "touch:jump"
    Vec2 center;
    float radius = 0;
    bool pressed = false;
    bool optional = false;  // shown only while offered
    bool play = true;       // a play control: stands aside with the pad during a conversation
    bool shown = true;
  };
  struct Pad {
    Vec2 center;
    float radius = 0;
    Vec2 knob;  // where the steering finger is, kept inside the pad
    bool held = false;
    bool shown = true;
  };

  void Layout(int width, int height);
  // Window pixels at each edge hidden by a notch or rounded corners; the controls keep
  // clear of them (lays them out again).
  void SetSafeMargins(float left, float top, float right, float bottom);
  void FingerDown(int64_t finger, Vec2 pixel);
  void FingerMove(int64_t finger, Vec2 pixel);
  // A finger lifted in the frame it touched keeps its press until EndFrame, so that a
  // quick tap still presses for one frame.
  void FingerUp(int64_t finger);
  // The frame has taken its state (Write): lifts the fingers held back.
  void EndFrame();
  // Keyboard or gamepad use hides the controls until the next touch.
  void OtherDeviceUsed();
  void SetForced(bool forced) { forced_ = forced; }
  // The player's size for the controls, as a factor of the standard size; lays them out again.
  void SetScale(float scale);
  // The optional controls the game offers now; a hidden one lets go of its fingers.
  void SetOffered(const std::set<std::string>& offered);
  // Hides the play controls (the pad and every button but pause) or all of them, or shows
  // them again; fingers on a control that hides let go.
  void SetAside(TouchAside aside);

  bool visible() const { return forced_ || touchActive_; }
  const Pad& pad() const { return pad_; }
  const std::vector<Button>& buttons() const { return buttons_; }
  // Where the last finger on no control is or was lifted; none before the first.
  std::optional<Vec2> pointer() const { return pointer_; }
  // Adds the held controls (value 1) to the device state.
  void Write(InputBindings::DeviceState& state) const;

 private:
  static constexpr int64_t kNone = -1;
  // A finger's place besides a button index: on no control (a pointer), or on a control
  // that was taken away under it.
  static constexpr int kNoButton = -1, kGone = -2;
  // Index of the shown button under the pixel, or kNoButton.
  int ButtonAt(Vec2 pixel) const;
  bool OnPad(Vec2 pixel) const;
  void Steer(Vec2 pixel);
  void RefreshPressed();
  void Place(int64_t finger, Vec2 pixel);
  // Which controls show, from the offers and the play controls' state.
  void RefreshShown();

  Pad pad_;
  std::vector<Button> buttons_;
  int64_t padFinger_ = kNone;
  void Lift(int64_t finger);
  std::set<int64_t> touchedThisFrame_, liftAtFrameEnd_;
  std::map<int64_t, int> fingerButtons_;  // finger -> button index, kNoButton or kGone
  std::optional<Vec2> pointer_;
  bool forced_ = false;
  float scale_ = 1;
  int width_ = 0, height_ = 0;
  float safeLeft_ = 0, safeTop_ = 0, safeRight_ = 0, safeBottom_ = 0;
  bool touchActive_ = false;
  std::set<std::string> offered_;
  TouchAside aside_ = TouchAside::None;
};
