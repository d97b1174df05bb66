#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"

// A trigger zone that deals damage: it works out which way the victim is knocked and
// calls the victim's hit. Zones of kind EnemyBase come with the hero's attacks; zones
// of kind NewPlayer with enemies and bombs. A bomb's zone also sets the bomb off on
// the hero or the ground.
class AttackHit : public Behaviour {
 public:
  enum class AttacksWhat : int32_t { EnemyBase = 0, NewPlayer = 1 };

  AttacksWhat attacksWhat = AttacksWhat::EnemyBase;
  float startDelay = 0;
  int launchDirection = 1;
  Ref<GameObject> parent;
  bool bomb = false;
  int hitPower = 1;

  static void Describe(TypeBuilder<AttackHit>& t);

  void OnCreate() override;
  void OnTriggerEnter(Collider* other) override;

  // +1 when the attacker lies strictly left of the victim, else -1.
  static int LaunchDirectionFor(float attackerX, float victimX) { return attackerX < victimX ? 1 : -1; }

 private:
  Routine SwitchOnAfterDelay();
  void HitEnemyOrBreakable(GameObject& victim);
  void HitHero(GameObject& victim);
  void ExplodeBomb();
};

template <>
struct EnumNames<AttackHit::AttacksWhat> {
  static const std::vector<std::pair<std::string, AttackHit::AttacksWhat>>& Get() {
    static const std::vector<std::pair<std::string, AttackHit::AttacksWhat>> names = {
        {"EnemyBase", AttackHit::AttacksWhat::EnemyBase}, {"NewPlayer", AttackHit::AttacksWhat::NewPlayer}};
    return names;
  }
};
