// A sprite sheet file (its image is the content's own, beside the path it claims).
#include "FuzzSupport.h"
#include "engine/render/SpriteSheet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::World();
  std::string error;
  SpriteSheet::Load(fuzz::Scratch(data, size, "sheet.json"), "sprites/hero.json", error);
  return 0;
}
