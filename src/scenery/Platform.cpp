#include "scenery/Platform.h"

#include "engine/core/GameObject.h"
#include "player/NewPlayer.h"

REGISTER_COMPONENT(Platform);

void Platform::OnCreate() { collider = GetComponent<PolygonCollider2D>(); }

void Platform::OnTick() {
  const NewPlayer* hero = NewPlayer::Instance();
  if (!hero || !collider) return;
  const Collider* below = hero->ground.collider.get();
  // Other ground under the hero: the hero is not on its way onto this platform.
  if (below && below->gameObject() != gameObject()) {
    collider->isTrigger = true;
    return;
  }
  // Rising or resting leaves it as it is, so a platform stays solid under a standing hero.
  if (hero->velocity.y < 0) collider->isTrigger = false;
}
