// An animation clip file.
#include "FuzzSupport.h"
#include "engine/animation/AnimationClip.h"

// The shared engine must exist before the load; a refused clip still ends normally.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::World();
  std::string error;
  AnimationClip::Load(fuzz::Scratch(data, size, "clip.json"), "animations/fuzz.anim.json", error);
  return 0;
}
