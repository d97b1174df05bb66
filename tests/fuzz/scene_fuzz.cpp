// A scene file: read, built and, when it loads, played for a few frames so that what
// it sets reaches the physics, animation and rendering.
#include "FuzzSupport.h"
#include "engine/content/SceneLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  nlohmann::json doc;
  if (!ReadJsonFile(fuzz::Scratch(data, size, "scene.json"), "scenes/Fuzz.json", doc).empty()) return 0;
  Engine engine(fuzz::Options());
  auto built = SceneLoader::BuildSceneJson(doc, "scenes/Fuzz.json");
  if (!built.ok()) return 0;
  engine.Adopt(std::move(built.objects));
  for (int i = 0; i < 10; ++i) engine.Frame(1.0f / 60);
  return 0;
}
