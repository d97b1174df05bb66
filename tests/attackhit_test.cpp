/*
 * Checks that an attack zone strikes only the side it is aimed at, pushes its victim away from the
 * attacker and, as a bomb, waits out its delay before the ground or the hero sets it off. Each
 * test builds its own ZoneWorld and places zones with an attacker as parent. It then either calls
 * the trigger handler directly or runs physics frames, and reads the result from the zone, the
 * hero or the captured log.
 */
#include "combat/AttackHit.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody2D.h"
#include "player_test_world.h"

namespace {

using Kind = AttackHit::AttacksWhat;

// Zones and victims on a real physics world, with a playing hero standing at x = 0.
struct ZoneWorld : HeroWorld {
  ZoneWorld() {
    Ground({0, -0.5f}, {40, 1});
    PlayingHero({0, 0.05f});
    hero->maxHealth = hero->health = 5;
    hero->launchPower = {6, 8};
  }
  GameObject* Attacker(float x) {
    GameObject* o = engine.CreateObject("Attacker");
    o->transform().SetPosition({x, 0.5f});
    return o;
  }
  // A trigger zone around centre; switched on at the end, as content loading does.
  AttackHit* Zone(Vec2 centre, Kind kind, GameObject* parent, bool bomb = false, float startDelay = 0) {
    GameObject* o = engine.CreateObject("Zone");
    // Kept inactive while the components and fields are filled in, so the zone never runs with a
    // missing parent or the wrong target.
    o->SetActive(false);
    o->transform().SetPosition(centre);
    o->AddComponent<Rigidbody2D>()->bodyType = Rigidbody2D::BodyType::Kinematic;
    auto* box = o->AddComponent<BoxCollider2D>();
    box->size = {1, 1};
    box->isTrigger = true;
    auto* zone = o->AddComponent<AttackHit>();
    zone->attacksWhat = kind;
    zone->parent = parent;
    zone->bomb = bomb;
    zone->startDelay = startDelay;
    zone->hitPower = 2;
    o->SetActive(true);
    return zone;
  }
};

}  // namespace

TEST(AttackHitDirection, PlusOneOnlyWhenTheAttackerIsStrictlyLeftOfTheVictim) {
  ZoneWorld w;
  GameObject* attacker = w.Attacker(0);
  AttackHit* zone = w.Zone({20, 5}, Kind::EnemyBase, attacker);
  GameObject* victim = w.engine.CreateObject("Victim");
  auto* collider = victim->AddComponent<BoxCollider2D>();
  struct Case {
    float attackerX, victimX;
    int direction;
  };
  // Equal x (2 and 2) counts as not left and gives -1, while a gap of only 0.001 gives 1. The
  // heights differ in each case and must not matter.
  for (const Case c : {Case{-1, 1, 1}, Case{1, -1, -1}, Case{2, 2, -1}, Case{-0.001f, 0, 1}}) {
    attacker->transform().SetPosition({c.attackerX, 0});
    victim->transform().SetPosition({c.victimX, 7});
    zone->OnTriggerEnter(collider);
    EXPECT_EQ(zone->launchDirection, c.direction) << c.attackerX << " vs " << c.victimX;
  }
}

TEST(AttackHitHero, AZoneThatAttacksTheHeroKnocksItAwayFromTheAttacker) {
  ZoneWorld w;
  w.Zone({0, 0.8f}, Kind::NewPlayer, w.Attacker(1));
  w.Frames(2);
  EXPECT_TRUE(w.hero->recovering);
  // One hit of power 2 takes 5 down to 3.
  EXPECT_EQ(w.hero->health, 3);
  EXPECT_LT(w.hero->launch, 0);  // pushed toward -x, fading since
  EXPECT_GT(w.hero->velocity.y, 0);
}

TEST(AttackHitHero, ZonesOfOneSideIgnoreTheOther) {
  ZoneWorld w;
  w.Zone({0, 0.8f}, Kind::EnemyBase, w.Attacker(-1));
  GameObject* crate = w.Ground({6, 0.5f}, {1, 1}, "Crate");
  crate->SetLayer(0);
  LogCapture log;
  w.Zone({6, 0.5f}, Kind::NewPlayer, w.Attacker(5));
  w.Frames(3);
  EXPECT_FALSE(w.hero->recovering);
  EXPECT_EQ(w.hero->health, 5);
  EXPECT_TRUE(log.Lines().empty());
}

TEST(AttackHitBomb, SilentUntilItsDelayThenTheGroundSetsItOff) {
  ZoneWorld w;
  LogCapture log;
  w.Zone({10, 0}, Kind::NewPlayer, w.Attacker(10), /*bomb=*/true, /*startDelay=*/0.3f);
  w.Zone({14, 0}, Kind::NewPlayer, w.Attacker(14));  // not a bomb: the ground means nothing to it
  w.Frames(14);                                      // 0.28 s
  EXPECT_EQ(log.Count("I hit the ground!"), 0);
  // A frame is 0.02 s, so 17 frames reach 0.34 s, past the 0.3 s delay. The count of one also
  // covers the plain zone.
  w.Frames(3);
  EXPECT_EQ(log.Count("I hit the ground!"), 1);
}

TEST(AttackHitBomb, ABombTouchingTheHeroFromTheStartHitsItOnceItsDelayHasPassed) {
  ZoneWorld w;
  w.Zone({0, 1.2f}, Kind::NewPlayer, w.Attacker(-1), true, 0.2f);
  // Eight frames are 0.16 s, short of the 0.2 s delay; four more make 0.24 s.
  w.Frames(8);
  EXPECT_FALSE(w.hero->recovering);
  w.Frames(4);
  EXPECT_TRUE(w.hero->recovering);
  EXPECT_GT(w.hero->launch, 0);
}
