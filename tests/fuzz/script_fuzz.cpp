// An input script (recordings and replays), parsed and played for its first frames.
#include "FuzzSupport.h"
#include "engine/input/ScriptedInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ScriptedInput script;
  if (!script.Parse(fuzz::Text(data, size)).empty()) return 0;
  InputFrame frame;
  for (int i = 0; i < 1000 && script.Next(frame); ++i) {
  }
  return 0;
}
