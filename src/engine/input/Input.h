#pragma once
#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/PoolAllocator.h"
#include "engine/core/SpareNodes.h"
#include "engine/input/InputName.h"

class InputBindings;

// Input values by virtual name. Frames are copied every frame (script to engine, this
// frame to last frame): the pooled entries and the kept names make that copying free of
// heap calls.
using InputValues = std::map<InputName, float, std::less<>, PoolAllocator<std::pair<const InputName, float>>>;

// The virtual button the front end holds for one frame when the player turns away from
// the game (another window takes the focus, the page is hidden).
constexpr const char* kFocusLost = "FocusLost";

// Which on-screen touch controls make room this frame: the play controls (all but
// pause, while a conversation shows) or all of them (a menu, a film).
enum class TouchAside { None, PlayControls, AllControls };

// One frame of input by virtual name ("Horizontal", "Jump", "Mouse0"...), with the
// frame time it came with (0 = the caller's own clock).
struct InputFrame {
  float frameTime = 0;
  InputValues values;
  float Get(std::string_view name) const {
    auto it = values.find(name);
    return it == values.end() ? 0.0f : it->second;
  }
};

// Where each frame's input comes from: devices in the game, a script in tests and replays.
class InputSource {
 public:
  virtual ~InputSource() = default;
  // Fills the next frame; returns false when the source has no more frames.
  virtual bool Next(InputFrame& out) = 0;
};

// Virtual axes (-1..1) and buttons with down / held / up edges, pointer buttons 0 and 1
// (virtual names "Mouse0" and "Mouse1"), the cursor's visibility and the on-screen
// controls that only make sense at times (talking, near someone to talk to): the game
// offers them, the touch screen shows them. A scene load withdraws every offer. Game code
// also asks the touch screen's controls to stand aside in each frame in which they would
// cover what it shows (TouchAside).
// While a capture is on (a key being rebound), the front end passes the keys and
// gamepad buttons held by their control names as well, and PressedControl names the one
// that went down.
class Input {
 public:
  // Device controls in the frame add the virtual inputs the bindings give them.
  void BeginFrame(const InputFrame& frame, const InputBindings* bindings = nullptr);
  const InputFrame& current() const { return current_; }

  float Axis(std::string_view name) const;
  bool Button(std::string_view name) const;
  bool ButtonDown(std::string_view name) const;
  bool ButtonUp(std::string_view name) const;
  bool cursorVisible = true;
  // Set by the front end each frame: the player plays by touch (the on-screen controls show).
  bool touchInUse = false;
  Input();
  void Offer(const std::string& control, bool offered);
  const std::set<std::string>& offered() const { return offered_; }
  void WithdrawOffers();
  // Requests hold for the frame they are made in; the strongest one counts.
  void SetTouchAside(TouchAside aside) { touchAside_ = std::max(touchAside_, aside); }
  void ForgetTouchAside() { touchAside_ = TouchAside::None; }
  TouchAside touchAside() const { return touchAside_; }
  void SetCapturing(bool on) { capturing_ = on; }
  bool capturing() const { return capturing_; }
  // The first key ("key:...") or gamepad button ("pad:...") down this frame and not the
  // last one, or empty.
  std::string PressedControl() const;

  // The facade behaviours use: the current engine's input.
  static float GetAxis(std::string_view name);
  static bool GetButton(std::string_view name);
  static bool GetButtonDown(std::string_view name);
  static bool GetButtonUp(std::string_view name);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static void SetCursorVisible(bool visible);
  static bool CursorVisible();
  static bool TouchInUse();
  static void OfferControl(const std::string& control, bool offered);
  static void PutTouchControlsAside(TouchAside aside);

 private:
  static bool Held(const InputFrame& f, std::string_view name);
  InputFrame current_, previous_;
  std::set<std::string> offered_;
  // A control offered and withdrawn as the hero walks in and out of a talk zone
  // allocates nothing.
  SpareNodes<std::set<std::string>> spareOffers_{4, 32};
  TouchAside touchAside_ = TouchAside::None;
  bool capturing_ = false;
};
