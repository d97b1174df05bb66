/*
 * Turns the hero's contact with a trigger into a scene change that the HUD carries out; no scene
 * is loaded here. The destination is set on the HUD before its animator is triggered, so it is in
 * place when the cover starts.
 */
#include "flow/SceneLoadTrigger.h"

#include "engine/physics/Collider.h"
#include "player/GameManager.h"
#include "player/NewPlayer.h"
#include "player/PlayerUI.h"

REGISTER_COMPONENT(SceneLoadTrigger);

void SceneLoadTrigger::Describe(TypeBuilder<SceneLoadTrigger>& t) { FIELD(t, loadSceneName); }

void SceneLoadTrigger::OnTriggerEnter(Collider* other) {
  const NewPlayer* hero = NewPlayer::Instance();
  // Other colliders are ignored, and so is a contact while there is no hero.
  if (!hero || other->gameObject() != hero->gameObject()) return;
  GameManager* manager = GameManager::Instance();
  PlayerUI* hud = manager ? manager->playerUI.get() : nullptr;
  if (hud) hud->loadSceneName = loadSceneName;
  // In place and without touching the HUD's item picture: the cover hides it anyway.
  if (manager) manager->inventory.clear();
  if (hud && hud->animator) hud->animator->SetTrigger("coverScreen");
  SetEnabled(false);
}
