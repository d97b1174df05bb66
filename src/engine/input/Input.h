#pragma once
#include <map>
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
// (virtual names "Mouse0" and "Mouse1") and the cursor's visibility.
class Input {
 public:
  void BeginFrame(const InputFrame& frame);
  const InputFrame& current() const { return current_; }

  float Axis(const std::string& name) const;
  bool Button(const std::string& name) const;
  bool ButtonDown(const std::string& name) const;
  bool ButtonUp(const std::string& name) const;
  bool cursorVisible = true;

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

 private:
  static bool Held(const InputFrame& f, const std::string& name);
  InputFrame current_, previous_;
};
