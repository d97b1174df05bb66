// project.json: the scene list, layers and the physics settings an engine reads from it.
#include "FuzzSupport.h"
#include "engine/physics/PhysicsWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Scratch(data, size, "project.json");
  SceneList list;
  if (!list.Load(fuzz::ScratchFolder()).empty()) return 0;
  PhysicsWorld::SettingsProblems(list.settings());
  for (int i = 0; i < list.Count(); ++i) list.IndexOf(list.At(i).name);
  return 0;
}
