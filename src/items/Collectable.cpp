/*
 * Gives the hero or the game manager what a pickup holds, then removes it. A touch of the trigger
 * zone, a Bouncer's CollectBy and the "Collect" operation all end in Collect, which applies the
 * effect, plays the sound, flashes the hero and destroys the object, in that order.
 */
#include "items/Collectable.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "items/Bouncer.h"
#include "physics/Layers.h"
#include "player/GameManager.h"
#include "player/NewPlayer.h"

REGISTER_COMPONENT(Collectable);

void Collectable::Describe(TypeBuilder<Collectable>& t) {
  FIELD(t, itemType);
  FIELD(t, collectSounds);
  FIELD(t, itemName);
  FIELD(t, itemAmount);
  FIELD(t, image);
  t.Operation("Collect", &Collectable::Collect);
}

void Collectable::OnTriggerEnter(Collider* other) {
  const GameObject* body = other->gameObject();
  const NewPlayer* hero = NewPlayer::Instance();
  if (hero && body == hero->gameObject()) Collect();
  if (body->layer() == layers::kCollector) Collect();
}

void Collectable::Collect() {
  // The hero's body and its collector, or the zone and the bouncing parent, can report
  // the same touch: once the pickup is on its way out it gives nothing more.
  if (gameObject()->destroyPending()) return;
  NewPlayer* hero = NewPlayer::Instance();
  GiveEffect(hero);
  PlayCollectSound();
  if (hero) hero->FlashEffect();
  Remove();
}

// Items and gems go to the manager and need no hero; health and ammo are skipped without one. A
// break leaves only the switch, so a pickup that gives nothing is still used up by Collect.
void Collectable::GiveEffect(NewPlayer* hero) {
  GameManager* manager = GameManager::Instance();
  switch (itemType) {
    case ItemType::InventoryItem:
      if (manager && !itemName.empty()) manager->GetInventoryItem(itemName, image);
      break;
    case ItemType::Gem:
      if (manager) manager->gemAmount += itemAmount;
      break;
    case ItemType::Health:
      if (!hero || hero->health >= hero->maxHealth) break;
      PulseHud();
      hero->health += itemAmount;
      break;
    case ItemType::Ammo:
      if (!hero || hero->ammo >= static_cast<float>(hero->maxAmmo)) break;
      PulseHud();
      hero->ammo += static_cast<float>(itemAmount);
      break;
  }
}

void Collectable::PulseHud() {
  GameManager* manager = GameManager::Instance();
  if (manager && manager->playerUI) manager->playerUI->HealthBarHurt();
}

// Plays on the manager's source because the pickup itself is destroyed in the same Collect call.
void Collectable::PlayCollectSound() {
  GameManager* manager = GameManager::Instance();
  if (collectSounds.empty() || !manager || !manager->audioSource) return;
  const auto& clip = collectSounds[Random::Range(0, static_cast<int>(collectSounds.size()))];
  manager->audioSource->PlayOneShot(clip, Random::Range(0.6f, 1.0f));
}

// Destroying a Bouncer parent takes this child along, so no empty body bounces on.
void Collectable::Remove() {
  GameObject* parent = gameObject()->parent();
  const bool ridesBouncer = parent && parent->GetComponent<Bouncer>();
  Engine::Get().Destroy(ridesBouncer ? parent : gameObject());
}
