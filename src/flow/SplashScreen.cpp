/*
 * Adds up the time shown on each tick and loads the next scene once the delay is reached or a
 * button goes down. The leaving flag is set before the load is requested, so later ticks do not
 * request it again.
 */
#include "flow/SplashScreen.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/ui/UIEventSystem.h"

REGISTER_COMPONENT(SplashScreen);

void SplashScreen::Describe(TypeBuilder<SplashScreen>& t) {
  FIELD(t, nextScene);
  FIELD(t, delay);
}

void SplashScreen::OnTick() {
  if (leaving) return;
  shown += Time::deltaTime();
  if (shown < delay && !AnyButtonDown()) return;
  leaving = true;
  Engine::Get().LoadScene(nextScene);
}

bool SplashScreen::AnyButtonDown() {
  const Input& input = Engine::Get().input;
  for (const auto& [name, value] : input.current().values) {
    // The pointer's coordinates are not buttons: moving the mouse is not a press.
    if (name == UIEventSystem::kPointerX || name == UIEventSystem::kPointerY) continue;
    if (input.ButtonDown(name)) return true;
  }
  return false;
}
