/*
 * Ties the game clock to the pause menu: enabling the object sets the time scale to 0, and
 * Unpause, RestartLevel and Quit each set it back to 1. A new way out of the menu has to do the
 * same, or time stays stopped.
 */
#include "flow/PauseMenu.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "player/GameManager.h"

REGISTER_COMPONENT(PauseMenu);

void PauseMenu::Describe(TypeBuilder<PauseMenu>& t) {
  FIELD(t, openSound);
  t.Operation("Unpause", &PauseMenu::Unpause);
  t.Operation("RestartLevel", &PauseMenu::RestartLevel);
  t.Operation("Quit", &PauseMenu::Quit);
}

void PauseMenu::OnEnable() {
  Input::SetCursorVisible(true);
  PlayOpenSound();
  Time::SetTimeScale(0);
}

void PauseMenu::Unpause() {
  Input::SetCursorVisible(false);
  gameObject()->SetActive(false);
  PlayOpenSound();
  Time::SetTimeScale(1);
}

void PauseMenu::RestartLevel() {
  // Restore the clock first so that the next scene starts at normal speed.
  Time::SetTimeScale(1);
  Engine& engine = Engine::Get();
  engine.LoadScene(engine.sceneName());
}

void PauseMenu::Quit() {
  Time::SetTimeScale(1);
  Engine::Get().LoadScene("Menu");
}

// Uses the game manager's source, not one on this object, which Unpause has already switched off
// when it calls this. Without a manager, source or clip it stays silent.
void PauseMenu::PlayOpenSound() const {
  GameManager* manager = GameManager::Instance();
  if (manager && manager->audioSource && openSound) manager->audioSource->PlayOneShot(openSound);
}
