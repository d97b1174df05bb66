/*
 * Takes hits on a breakable object until its health runs out, then plays out the break. Hit asks
 * Accepts, spends a point and calls Die at zero; Die is also registered as an operation of its
 * own. Die frees the held character and the particles first, and only then destroys the object or
 * turns it into remains.
 */
#include "combat/Breakable.h"

#include "combat/Boss.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody2D.h"
#include "player/GameManager.h"
#include "player/NewPlayer.h"

REGISTER_COMPONENT(Breakable);

void Breakable::Describe(TypeBuilder<Breakable>& t) {
  FIELD(t, deathParticles);
  FIELD(t, animator);
  FIELD(t, health);
  FIELD(t, instantiator);
  FIELD(t, requirePound);
  FIELD(t, destroyAfterHitting);
  FIELD(t, brokenSprite);
  FIELD(t, holdingCharacter);
  FIELD(t, shipAnimator);
  FIELD(t, hitSound);
  t.Operation("Hit", &Breakable::Hit);
  t.Operation("Die", &Breakable::Die);
}

void Breakable::OnCreate() { spriteRenderer = GetComponent<SpriteRenderer>(); }

// Zero health refuses hits, so remains broken through Hit do not break again there. With
// requirePound set, a missing hero counts as a refusal too.
bool Breakable::Accepts() const {
  if (health <= 0) return false;
  const NewPlayer* hero = NewPlayer::Instance();
  return !requirePound || (hero && hero->pounding);
}

// Hero, manager and sound may each be missing without stopping the damage. From health 2, one hit
// leaves 1 and a second leaves 0, which runs Die within the same call.
void Breakable::Hit(int /*hitPower: every accepted hit costs one point*/) {
  if (!Accepts()) return;
  NewPlayer* hero = NewPlayer::Instance();
  if (hero && hero->pounding) hero->PoundEffect();
  GameManager* manager = GameManager::Instance();
  if (hitSound && manager && manager->audioSource) manager->audioSource->PlayOneShot(hitSound);
  if (hero) StartRoutine(hero->FreezeFrameEffect());
  --health;
  if (animator) animator->SetTrigger("hit");
  if (health <= 0) Die();
}

void Breakable::Die() {
  // The breaking hit's freeze frame would otherwise outlast a removed object's routine.
  Time::SetTimeScale(1);
  if (holdingCharacter) ReleaseCharacter();
  ShowDeathParticles();
  if (instantiator) instantiator->InstantiateObjects();
  if (destroyAfterHitting)
    Engine::Get().Destroy(gameObject());
  else
    LeaveRemains();
}

// What is left is scenery: it shows the broken sprite and no longer stands in anyone's
// way (its trigger zones, if any, keep working).
void Breakable::LeaveRemains() {
  if (spriteRenderer) spriteRenderer->sprite = brokenSprite;
  for (auto& component : gameObject()->components())
    if (auto* collider = component->As<Collider>(); collider && !collider->isTrigger)
      collider->SetEnabled(false);
}

void Breakable::ReleaseCharacter() {
  // The boss is found through the ship's animator; without one the character still falls, but no
  // boss health is lost.
  if (Boss* boss = shipAnimator ? shipAnimator->GetComponent<Boss>() : nullptr) --boss->health;
  GameObject* character = holdingCharacter.get();
  // Reparents the character two levels above the animator, outside the gun's graphic, or to no
  // parent when that chain is missing.
  Transform* graphicParent = animator ? animator->transform().parent() : nullptr;
  character->transform().SetParent(graphicParent ? graphicParent->parent() : nullptr);
  if (auto* body = character->GetComponent<Rigidbody2D>()) body->bodyType = Rigidbody2D::BodyType::Dynamic;
  if (auto* box = character->GetComponent<BoxCollider2D>()) box->isTrigger = false;
  if (auto* voice = character->GetComponent<AudioSource>()) voice->Play();
  if (auto* characterAnimator = character->GetComponent<Animator>())
    characterAnimator->SetBool("falling", true);
  if (shipAnimator) shipAnimator->SetTrigger("hurt");
}

void Breakable::ShowDeathParticles() {
  if (!deathParticles) return;
  deathParticles->SetActive(true);
  // Detached before Die destroys this object, so the burst outlives it.
  deathParticles->transform().SetParent(nullptr);
}
