#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/input/Input.h"

// Input read from a script, one frame per line, for tests and replays:
//   # a comment (a line starting with #; also after the values of a line)
//   Horizontal=1 Jump=1          one frame with these values (absent names are 0)
//   30* Horizontal=-1            the same values for 30 frames
//   dt=0.016667 Mouse0=1         "dt" gives the frame's own time
//   key:Space=1 pad:a=1          device controls, which the bindings turn into inputs;
//                                a space, tab, #, = or % in a name is %20, %09, %23, %3D, %25
//   (an empty line is one frame with no input)
// After the last line every frame has no input.
class ScriptedInput : public InputSource {
 public:
  // Returns an error text naming the line, or empty.
  std::string Parse(const std::string& text, const std::string& name = "script");
  std::string LoadFile(const std::string& path);
  bool Next(InputFrame& out) override;
  size_t frameCount() const { return frameCount_; }

  // One line of the format, for recording.
  static std::string FormatFrame(const InputFrame& frame);

 private:
  // A line with its repeat count: a long hold costs one entry, not one per frame. Its
  // values are kept apart from the pool that live frames take theirs from, so a long
  // script does not hold the entries that the frames played would reuse.
  struct Run {
    float frameTime = 0;
    std::vector<std::pair<InputName, float>> values;  // in name order
    size_t count = 1;
  };
  std::vector<Run> runs_;
  size_t frameCount_ = 0;
  size_t run_ = 0, usedOfRun_ = 0;
};
