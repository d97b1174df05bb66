// An animation controller file.
#include "FuzzSupport.h"
#include "engine/animation/AnimatorController.h"

// Sets up the shared engine first, then drops both the result and the error text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::World();
  std::string error;
  AnimatorController::Load(fuzz::Scratch(data, size, "controller.json"), "animations/fuzz.json", error);
  return 0;
}
