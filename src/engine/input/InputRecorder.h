#pragma once
#include <fstream>
#include <string>

#include "engine/input/Input.h"

// Writes each frame's input and frame time in the input-script format, so a session
// (one that ended in a bug included) replays exactly from the file, in the game or in
// the headless runner.
class InputRecorder {
 public:
  // Returns an error text, or empty. The header lines are written as comments.
  std::string Open(const std::string& path, const std::string& header);
  bool recording() const { return out_.is_open(); }
  // The frame must carry the frame time the engine ran with: a replay must not fall
  // back to some other clock.
  void Record(const InputFrame& frame);
  // Flushes; returns an error text when the file could not be written completely.
  std::string Close();

 private:
  std::ofstream out_;
  std::string path_;
};
