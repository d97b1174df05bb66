#pragma once
#include <map>
#include <set>
#include <string>

// One frame of input by virtual name ("Horizontal", "Jump", "Mouse0"...), with the
// frame time it came with (0 = the caller's own clock).
struct InputFrame {
  float frameTime = 0;
  std::map<std::string, float> values;
  float Get(const std::string& name) const {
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
// offers them, the touch screen shows them. A scene load withdraws every offer.
class Input {
 public:
  void BeginFrame(const InputFrame& frame);
  const InputFrame& current() const { return current_; }

  float Axis(const std::string& name) const;
  bool Button(const std::string& name) const;
  bool ButtonDown(const std::string& name) const;
  bool ButtonUp(const std::string& name) const;
  bool cursorVisible = true;
  void Offer(const std::string& control, bool offered);
  const std::set<std::string>& offered() const { return offered_; }
  void WithdrawOffers() { offered_.clear(); }

  // The facade behaviours use: the current engine's input.
  static float GetAxis(const std::string& name);
  static bool GetButton(const std::string& name);
  static bool GetButtonDown(const std::string& name);
  static bool GetButtonUp(const std::string& name);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static void SetCursorVisible(bool visible);
  static bool CursorVisible();
  static void OfferControl(const std::string& control, bool offered);

 private:
  static bool Held(const InputFrame& f, const std::string& name);
  InputFrame current_, previous_;
  std::set<std::string> offered_;
};
