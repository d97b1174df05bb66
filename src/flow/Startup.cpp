#include "flow/Startup.h"

#include "engine/core/Engine.h"

REGISTER_COMPONENT(Startup);

void Startup::Describe(TypeBuilder<Startup>& t) { FIELD(t, dontDestroyOnLoad); }

void Startup::OnCreate() {
  Engine& engine = Engine::Get();
  if (dontDestroyOnLoad) engine.DontDestroyOnLoad(gameObject());
  // The lookup may find this very object: a guard named and tagged "Startup" removes itself.
  const GameObject* marker = engine.Find("Startup");
  if (marker && marker->tag == "Startup") engine.Destroy(gameObject());
}
