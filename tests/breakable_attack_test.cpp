/*
 * Checks which attack zones cost a breakable health when they touch it through physics and not
 * through a direct call. Target and Swing fill their objects while inactive, then switch them on;
 * Swing plays ten frames so the contact is reported, and the test reads the health that is left.
 */
#include <gtest/gtest.h>

#include "combat/AttackHit.h"
#include "combat/Breakable.h"
#include "combat/EnemyBase.h"
#include "loot_test_world.h"

namespace {

using Kind = AttackHit::AttacksWhat;

// An attack zone of each kind swept onto breakables standing on real physics.
struct SmashWorld : LootWorld {
  NewPlayer* hero = Hero({-10, 0});

  Breakable* Target(Vec2 at, bool alsoEnemy = false) {
    GameObject* o = engine.CreateObject("Target");
    o->SetActive(false);
    o->transform().SetPosition(at);
    o->AddComponent<BoxCollider2D>();
    if (alsoEnemy) o->AddComponent<EnemyBase>();
    auto* target = o->AddComponent<Breakable>();
    target->health = 3;
    o->SetActive(true);
    return target;
  }
  void Swing(Vec2 at, Kind kind, int hitPower) {
    GameObject* o = engine.CreateObject("Zone");
    o->SetActive(false);
    o->transform().SetPosition(at);
    o->AddComponent<Rigidbody2D>()->bodyType = Rigidbody2D::BodyType::Kinematic;
    o->AddComponent<BoxCollider2D>()->isTrigger = true;
    auto* zone = o->AddComponent<AttackHit>();
    zone->attacksWhat = kind;
    zone->parent = hero->gameObject();
    zone->hitPower = hitPower;
    o->SetActive(true);
    Frames(10);  // past the freeze frame of a hit
  }
};

TEST(BreakableUnderAttack, AnEnemyZoneBreaksOnePointPerEntryWhateverItsPower) {
  SmashWorld w;
  Breakable* crate = w.Target({0, 0});
  w.Swing({0, 0}, Kind::EnemyBase, 4);
  // Power 4 is more than the whole 3 health, yet one point goes. Each swing makes a new zone and
  // so a new entry: 3, 2, 1.
  EXPECT_EQ(crate->health, 2);
  w.Swing({0, 0}, Kind::EnemyBase, 4);
  EXPECT_EQ(crate->health, 1);
}

TEST(BreakableUnderAttack, HeroZonesAndEnemiesThatAreAlsoBreakableLeaveTheBreakablePartAlone) {
  SmashWorld w;
  Breakable* crate = w.Target({0, 0});
  w.Swing({0, 0}, Kind::NewPlayer, 1);
  EXPECT_EQ(crate->health, 3);
  // Five units away, so the first zone has no part in this result.
  Breakable* both = w.Target({5, 0}, true);
  w.Swing({5, 0}, Kind::EnemyBase, 1);
  EXPECT_EQ(both->health, 3) << "it is hit as an enemy only";
}

}  // namespace
