/*
 * Tests what AttackHit zones do to walking enemies, to the hero and to the bombs that carry them.
 * ZoneWorld places each zone where it already overlaps its target, so a plain zone needs one frame
 * to act, while a bomb's zone must first sit out its delay. The outcome is read from health,
 * recovery flags, the log and the number of gems left behind.
 */
#include <gtest/gtest.h>

#include <string>

#include "combat/AttackHit.h"
#include "combat/Breakable.h"
#include "combat/Instantiator.h"
#include "enemy_test_world.h"
#include "engine/core/Log.h"

namespace {

using Kind = AttackHit::AttacksWhat;

// The hero hovers at (0, 0.5) just above the ground, whose top is y = 0.
struct ZoneWorld : EnemyWorld {
  ZoneWorld() : EnemyWorld({0, 0.5f}) { Ground({0, -0.5f}, {40, 1}); }

  // A unit trigger zone at centre; under parent when given. Switched on at once.
  AttackHit* Zone(Vec2 centre, Kind kind, GameObject* attacker, GameObject* parent = nullptr) {
    // Built switched off, so that the components are created only after their fields are set.
    GameObject* o = Inactive("Zone", centre, parent);
    o->AddComponent<Rigidbody2D>()->bodyType = Rigidbody2D::BodyType::Kinematic;
    auto* box = o->AddComponent<BoxCollider2D>();
    box->isTrigger = true;
    auto* zone = o->AddComponent<AttackHit>();
    zone->attacksWhat = kind;
    // This is the attacker the blow comes from, which is separate from the object the zone hangs
    // under.
    zone->parent = attacker;
    zone->hitPower = 2;
    o->SetActive(true);
    return zone;
  }
  // A bomb: an enemy without a movement controller, with one gem of loot, whose zone
  // goes live after a short delay.
  EnemyBase* Bomb(Vec2 at) {
    GameObject* o = Inactive("Bomb", at);
    auto* enemy = o->AddComponent<EnemyBase>();
    enemy->isBomb = true;
    auto* loot = engine.CreateObject("Loot", o)->AddComponent<Instantiator>();
    loot->objects = {Template::FromJson({{"name", "Gem"}}, "Gem")};
    enemy->instantiator = loot;
    o->SetActive(true);
    AttackHit* zone = Zone(at, Kind::NewPlayer, o, o);
    // Zone has already switched the object on, but no frame has run yet, so these values are in
    // place before the zone is created.
    zone->bomb = true;
    zone->startDelay = 0.1f;
    zone->hitPower = 1;
    return enemy;
  }
  int Named(const std::string& name) const {
    int n = 0;
    for (auto& o : engine.objects()) n += o->name == name && !o->destroyPending();
    return n;
  }
};

}  // namespace

TEST(AttackHitEnemies, AnEnemyZoneStartsTheEnemysHitKnockingItAwayFromTheAttacker) {
  struct Case {
    float attackerOffset;  // from the enemy
    float direction;
  };
  // The enemy is thrown to the side away from the attacker: one at -1 sends it to +1. With both at
  // the same x the throw goes left.
  for (const Case c : {Case{-1, 1}, Case{1, -1}, Case{0, -1}}) {
    SCOPED_TRACE(c.attackerOffset);
    ZoneWorld w;
    // A top speed of zero keeps the walker where it is, so the zone lands right on it.
    Zombie* z =
        w.Walker(Zombie::EnemyType::Bug, {5, 0.5f}, [](Zombie& walker, EnemyBase&) { walker.maxSpeed = 0; });
    w.Frames(1);
    const float x = z->transform().position().x;
    // The attacker stays inactive; it is there only for its position.
    w.Zone({x, 0.5f}, Kind::EnemyBase, w.Inactive("Attacker", {x + c.attackerOffset, 0.5f}));
    w.Frames(1);
    EXPECT_EQ(z->enemyBase->health, 1);
    EXPECT_TRUE(z->recovering);
    EXPECT_EQ(z->direction, c.direction);
  }
}

TEST(AttackHitEnemies, AnObjectThatIsBothEnemyAndBreakableIsHitOnlyAsAnEnemy) {
  ZoneWorld w;
  Zombie* z = w.Walker(Zombie::EnemyType::Bug, {5, 0.5f}, [](Zombie& walker, EnemyBase&) {
    walker.gameObject()->AddComponent<Breakable>()->health = 3;
  });
  w.Frames(1);
  w.Zone({5, 0.5f}, Kind::EnemyBase, w.hero->gameObject());
  w.Frames(1);
  EXPECT_EQ(z->enemyBase->health, 1);
  EXPECT_EQ(z->GetComponent<Breakable>()->health, 3);
}

TEST(AttackHitEnemies, AHeroZoneLeavesEnemiesAlone) {
  ZoneWorld w;
  Zombie* z = w.Walker(Zombie::EnemyType::Bug, {5, 0.5f});
  w.Frames(1);
  w.Zone({5, 0.5f}, Kind::NewPlayer, w.hero->gameObject());
  w.Frames(1);
  EXPECT_EQ(z->enemyBase->health, 3);
  EXPECT_FALSE(z->recovering);
}

TEST(AttackHitBombs, ABombTouchingTheHeroAndTheGroundAtOnceHitsTheHeroAndDiesOnce) {
  ZoneWorld w;
  // The bomb's unit zone reaches from -0.5 to 0.5 in height, so it overlaps the floor and reaches
  // the hero together.
  EnemyBase* bomb = w.Bomb({0, 0});
  Ref<GameObject> body = bomb->gameObject();
  LogCapture log;
  // 0.2 seconds, twice the zone's delay of 0.1.
  w.Frames(10);
  EXPECT_FALSE(body);
  EXPECT_EQ(w.hero->health, 2);
  EXPECT_TRUE(w.hero->recovering);
  // Either contact may be handled first, so the ground message may be absent but must not repeat.
  EXPECT_LE(log.Count("I hit the ground!"), 1);
  EXPECT_EQ(w.Named("Gem"), 1);
}

TEST(AttackHitBombs, ABombOnTheGroundAloneDiesAndAPlainZoneThereDoesNothing) {
  ZoneWorld w;
  EnemyBase* bomb = w.Bomb({10, 0});
  Ref<GameObject> body = bomb->gameObject();
  w.Zone({-10, 0}, Kind::NewPlayer, w.hero->gameObject());
  LogCapture log;
  w.Frames(10);
  EXPECT_FALSE(body);
  // Exactly one message also proves that the plain zone at -10 stayed silent.
  EXPECT_EQ(log.Count("I hit the ground!"), 1);
  EXPECT_EQ(w.Named("Gem"), 1);
  EXPECT_EQ(w.hero->health, 3);
}
