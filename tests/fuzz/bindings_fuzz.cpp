// The input bindings file.
#include "FuzzSupport.h"
#include "engine/input/InputBindings.h"

// The returned problem text is ignored, since refusing malformed input is a normal outcome.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  InputBindings bindings;
  bindings.Load(fuzz::Scratch(data, size, "bindings.json"), "input/bindings.json");
  return 0;
}
