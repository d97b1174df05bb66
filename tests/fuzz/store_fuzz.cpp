// The saved-progress file, read back as the game reads it at start.
#include "FuzzSupport.h"
#include "engine/store/Store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  Store store;
  store.Open(fuzz::Scratch(data, size, "progress.json"));
  store.GetInt("SceneIndex");
  return 0;
}
