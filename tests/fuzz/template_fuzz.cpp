// A template file, checked as the loader checks it and copied into the scene.
#include "FuzzSupport.h"
#include "engine/core/Template.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Engine& engine = fuzz::World();
  std::string error;
  auto original = Template::Load(fuzz::Scratch(data, size, "template.json"), "templates/Fuzz.json", error);
  if (!original) return 0;
  if (GameObject* copy = engine.Instantiate(original, {0, 0, 0}, 0, nullptr)) engine.Destroy(copy);
  engine.Frame(1.0f / 60);
  return 0;
}
