#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"

// A scene exit: when the hero walks into its trigger zone it hands the destination to
// the HUD and starts the screen cover, whose end loads the scene. The inventory is
// emptied first, so a checkpoint never outlives the scene it was reached in.
class SceneLoadTrigger : public Behaviour {
 public:
  std::string loadSceneName;

  static void Describe(TypeBuilder<SceneLoadTrigger>& t);

  void OnTriggerEnter(Collider* other) override;
};
