/*
 * Checks what a single hit does to a breakable: whether it is accepted, what it costs, how it
 * slows the game, and what breaking lets go. Tests call Hit on a crate directly, then play frames
 * where an effect needs time, such as the crate's removal or the end of the slow-down. Counting
 * the "hit" trigger and the hit sound tells an accepted hit from a refused one. The time scale is
 * global and is read through Time.
 */
#include "combat/Breakable.h"

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "loot_test_world.h"

namespace {

const char* kHitSound = "sounds/crack.wav";

// The loot world with a hero and one breakable: a crate with a hit sound, an animator
// that counts "hit" and an inactive burst of chips as its child.
struct CrateWorld : LootWorld {
  NewPlayer* hero = Hero({-10, 0});
  Breakable* crate = nullptr;
  GameObject* chips = nullptr;

  // The crate starts with the health given, so 0 or less builds one that refuses hits from the
  // start. It is filled while inactive and switched on last.
  explicit CrateWorld(int health = 3, bool destroyAfterHitting = true) {
    GameObject* o = engine.CreateObject("Crate");
    o->SetActive(false);
    o->transform().SetPosition(Vec3{4, 0});
    o->AddComponent<SpriteRenderer>();
    auto* animator = o->AddComponent<Animator>();
    animator->controller = Controller({{"hit", "trigger"}});
    crate = o->AddComponent<Breakable>();
    crate->health = health;
    crate->destroyAfterHitting = destroyAfterHitting;
    crate->animator = animator;
    crate->hitSound = Clip(kHitSound);
    crate->brokenSprite = std::make_shared<Sprite>();
    chips = engine.CreateObject("Chips", o);
    chips->SetActive(false);
    crate->deathParticles = chips;
    o->SetActive(true);
    Frames(1);
  }
  int hits() const { return crate->animator->TriggerCount("hit"); }
  int sounds() { return static_cast<int>(OneShots(kHitSound).size()); }
};

TEST(Breakable, EveryAcceptedHitCostsOnePointWhateverItsPower) {
  CrateWorld w(3);
  w.crate->Hit(5);
  EXPECT_EQ(w.crate->health, 2);
  w.crate->Hit(1);
  w.Frames(1);
  EXPECT_EQ(w.crate->health, 1);
  EXPECT_EQ(w.hits(), 2);
  EXPECT_EQ(w.sounds(), 2);
  EXPECT_FALSE(w.Named("Crate").empty());
  EXPECT_FALSE(w.chips->activeSelf());
}

TEST(Breakable, AHitFreezesTheGameForAnInstant) {
  CrateWorld w(3);
  w.crate->Hit(1);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.1f);
  // Six frames are 0.1 s of real time, or 0.01 s of game time at a tenth of the speed, which is
  // past the 0.007 s of the freeze.
  w.Frames(6);  // 0.007 s of game time at a tenth of the speed: about 0.07 s
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}

TEST(Breakable, RefusedHitsDoNothingAtAll) {
  struct Case {
    const char* what;
    int health;
    bool requirePound;
  };
  // A health of -2 must still read -2 afterwards: a refused hit neither lowers nor clamps it. The
  // third case has health left and is refused for the missing pound alone.
  const Case cases[] = {{"health left at 0", 0, false},
                        {"health below 0", -2, false},
                        {"needs a pound the hero is not making", 2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CrateWorld w(c.health);
    w.crate->requirePound = c.requirePound;
    w.crate->Hit(1);
    w.Frames(1);
    EXPECT_EQ(w.crate->health, c.health);
    EXPECT_EQ(w.hits(), 0);
    EXPECT_EQ(w.sounds(), 0);
    EXPECT_FALSE(w.chips->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
  }
}

TEST(Breakable, APoundHitCountsAndEndsThePound) {
  // A pound is ended by the hit whether or not the crate asks for one.
  for (bool requirePound : {true, false}) {
    SCOPED_TRACE(requirePound ? "pound-only" : "any hit");
    CrateWorld w(2);
    w.crate->requirePound = requirePound;
    w.hero->pounding = true;
    w.crate->Hit(1);
    EXPECT_EQ(w.crate->health, 1);
    EXPECT_FALSE(w.hero->pounding);
    EXPECT_TRUE(w.hero->recovering) << "the hero bounced off it";
  }
}

TEST(Breakable, BreakingBurstsDropsLootAndRemovesIt) {
  CrateWorld w(1);
  Instantiator* loot = w.Spawner({4, 1}, {"A", "B"}, 0);
  w.crate->instantiator = loot;
  // Slowed as if an earlier freeze were still running, so the check after the hit shows that
  // breaking puts the speed back at once.
  Time::SetTimeScale(0.1f);
  w.crate->Hit(1);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
  EXPECT_TRUE(w.chips->activeSelf());
  EXPECT_EQ(w.chips->parent(), nullptr) << "the burst outlives the crate";
  EXPECT_EQ(w.chips->transform().position(), Vec3(4, 0));
  EXPECT_EQ(w.Named("A").size(), 1u);
  EXPECT_EQ(w.Named("B").size(), 1u);
  // Ten frames are long enough for a leftover freeze to show and for the crate to go; w.crate must
  // not be used after them.
  w.Frames(10);
  EXPECT_TRUE(w.Named("Crate").empty());
  EXPECT_FLOAT_EQ(Time::timeScale(), 1) << "the breaking hit's freeze frame went with the crate";
  EXPECT_EQ(w.Named("Chips").size(), 1u);
}

TEST(Breakable, KeptBrokenItShowsItsBrokenSpriteAndIgnoresLaterHits) {
  CrateWorld w(1, false);
  w.crate->Hit(1);
  w.Frames(1);
  ASSERT_EQ(w.Named("Crate").size(), 1u);
  EXPECT_EQ(w.crate->spriteRenderer->sprite, w.crate->brokenSprite);
  EXPECT_EQ(w.Named("A").size() + w.Named("B").size(), 0u) << "no spawner, no loot";
  // Health is 0 now, so this hit is refused and the counts stay at 1.
  w.crate->Hit(1);
  w.Frames(1);
  EXPECT_EQ(w.crate->health, 0);
  EXPECT_EQ(w.hits(), 1);
  EXPECT_EQ(w.sounds(), 1);
}

TEST(Breakable, BreakingLetsTheHeldCharacterFallAsASolidBody) {
  CrateWorld w(1);
  // Ship > Gun > Graphic (the breakable's animator); the character hangs below the gun.
  GameObject* ship = w.engine.CreateObject("Ship");
  auto* shipAnimator = ship->AddComponent<Animator>();
  shipAnimator->controller = LootWorld::Controller({{"hurt", "trigger"}});
  GameObject* gun = w.engine.CreateObject("Gun", ship);
  GameObject* graphic = w.engine.CreateObject("Graphic", gun);
  auto* gunAnimator = graphic->AddComponent<Animator>();
  gunAnimator->controller = LootWorld::Controller({{"hit", "trigger"}});
  // The character starts under the gun, so finding the ship as its parent after the break proves
  // that it was moved up a level.
  GameObject* character = w.engine.CreateObject("Pilot", gun);
  character->SetActive(false);
  character->transform().SetPosition(Vec3{4, 5});
  character->AddComponent<Rigidbody2D>()->bodyType = Rigidbody2D::BodyType::Kinematic;
  auto* box = character->AddComponent<BoxCollider2D>();
  box->isTrigger = true;
  auto* voice = character->AddComponent<AudioSource>();
  voice->playOnAwake = false;
  voice->clip = LootWorld::Clip("sounds/release.wav");
  auto* pilotAnimator = character->AddComponent<Animator>();
  pilotAnimator->controller = LootWorld::Controller({{"falling", "bool"}});
  character->SetActive(true);
  // Something for the character to land on; that works only once its box has stopped being a
  // trigger.
  w.Floor();
  w.crate->animator = gunAnimator;
  w.crate->holdingCharacter = character;
  w.crate->shipAnimator = shipAnimator;
  w.Frames(1);

  w.crate->Hit(1);
  EXPECT_EQ(character->parent(), ship);
  EXPECT_EQ(character->GetComponent<Rigidbody2D>()->bodyType, Rigidbody2D::BodyType::Dynamic);
  EXPECT_FALSE(box->isTrigger);
  EXPECT_TRUE(voice->isPlaying());
  EXPECT_TRUE(pilotAnimator->GetBool("falling"));
  EXPECT_EQ(shipAnimator->TriggerCount("hurt"), 1);
  w.Frames(120);
  const float y = character->transform().position().y;
  EXPECT_LT(y, 1) << "it fell";
  EXPECT_GT(y, 0) << "and landed on the floor";
}

}  // namespace
