#pragma once
#include <string>
#include <vector>

#include "platform/Input.h"

// Input read from a script, one frame per line, for tests and replays:
//   # a comment
//   Horizontal=1 Jump=1          one frame with these values (absent names are 0)
//   30* Horizontal=-1            the same values for 30 frames
//   dt=0.016667 Mouse0=1         "dt" gives the frame's own time
//   (an empty line is one frame with no input)
// After the last line every frame has no input.
class ScriptedInput : public InputSource {
 public:
  // Returns an error text naming the line, or empty.
  std::string Parse(const std::string& text, const std::string& name = "script");
  std::string LoadFile(const std::string& path);
  bool Next(InputFrame& out) override;
  size_t frameCount() const { return frames_.size(); }

  // One line of the format, for recording.
  static std::string FormatFrame(const InputFrame& frame);

 private:
  std::vector<InputFrame> frames_;
  size_t next_ = 0;
};
