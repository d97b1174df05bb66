/*
 * Turns trigger contacts into hits. Each contact first settles the knock direction, then takes the
 * enemy or the hero path by attacksWhat. A bomb's zone starts switched off, comes on after
 * startDelay, and ends by killing the enemy object that carries it.
 */
#include "combat/AttackHit.h"

#include "combat/Breakable.h"
#include "combat/EnemyBase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "physics/Layers.h"
#include "player/NewPlayer.h"

REGISTER_COMPONENT(AttackHit);

void AttackHit::Describe(TypeBuilder<AttackHit>& t) {
  FIELD(t, attacksWhat);
  FIELD(t, startDelay);
  FIELD(t, parent);
  FIELD(t, bomb);
  FIELD(t, hitPower);
}

// Only bombs wait: for other zones startDelay has no effect.
void AttackHit::OnCreate() {
  if (!bomb) return;
  Collider* zone = GetComponent<Collider>();
  if (!zone) return;
  zone->SetEnabled(false);
  StartRoutine(SwitchOnAfterDelay());
}

Routine AttackHit::SwitchOnAfterDelay() {
  co_await WaitSeconds{startDelay};
  // Looked up again, as the collider may have gone during the wait.
  if (Collider* zone = GetComponent<Collider>()) zone->SetEnabled(true);
}

void AttackHit::OnTriggerEnter(Collider* other) {
  GameObject* victim = other ? other->gameObject() : nullptr;
  if (!victim) return;
  // Without a parent the last direction stays, at first the field's own value.
  if (parent)
    launchDirection = LaunchDirectionFor(parent->transform().position().x, victim->transform().position().x);
  if (attacksWhat == AttacksWhat::EnemyBase)
    HitEnemyOrBreakable(*victim);
  else
    HitHero(*victim);
  // Tested for both kinds of zone, after any hit has been dealt.
  if (bomb && victim->layer() == layers::kGround) {
    ExplodeBomb();
    Log::Write("I hit the ground!");
  }
}

void AttackHit::HitEnemyOrBreakable(GameObject& victim) {
  // An object that is both counts only as an enemy.
  if (auto* enemy = victim.GetComponent<::EnemyBase>())
    StartRoutine(enemy->Hit(launchDirection, hitPower));
  else if (auto* breakable = victim.GetComponent<Breakable>())
    breakable->Hit(hitPower);
}

void AttackHit::HitHero(GameObject& victim) {
  if (!victim.GetComponent<::NewPlayer>()) return;
  if (::NewPlayer* hero = ::NewPlayer::Instance()) hero->Hit(launchDirection, hitPower);
  if (bomb) ExplodeBomb();
}

// The bomb's EnemyBase sits on this zone's transform parent.
void AttackHit::ExplodeBomb() {
  GameObject* body = gameObject()->parent();
  if (auto* enemy = body ? body->GetComponent<::EnemyBase>() : nullptr) enemy->Die();
}
