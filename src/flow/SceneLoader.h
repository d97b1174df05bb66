#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"

// The engine's content reader already owns the global name SceneLoader; content still
// names this behaviour "SceneLoader".
namespace flow {

// Loads a scene by its index, for controls and animation events in content.
class SceneLoader : public Behaviour {
 public:
  static void Describe(TypeBuilder<SceneLoader>& t);

  void LoadScene(int level);
};

}  // namespace flow
