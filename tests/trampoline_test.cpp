/*
 * Drops or stands a hero on a trampoline in a small simulated world and checks when the pad rises,
 * when it bounces him and how hard. PadWorld sets up ground, pad, hero and item in that order; its
 * tests then step frames and read the pad's animator, the captured log, the hero's velocity and
 * the recorded sounds. The last test builds a pad by hand instead of from the template.
 */
#include "items/Trampoline.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "player_test_world.h"

namespace {

// A floor with the trampoline template on it, a hero holding (or not) the pad's item.
struct PadWorld : HeroWorld {
  Trampoline* pad = nullptr;

  PadWorld(float padX, Vec2 heroAt, bool holdsItem, bool frozen = false) {
    Ground({0, -0.5f}, {30, 1});
    pad = Instantiate("templates/Trampoline.json", {padX, 0})->GetComponent<Trampoline>();
    pad->requiredItem = "spring";
    PlayingHero(heroAt);  // settled before the pad can rise
    hero->Freeze(frozen);
    if (holdsItem) manager->GetInventoryItem("spring", nullptr);
  }
  bool Raised() const { return pad->animator->GetBool("appear"); }
  int Bounces() const { return pad->animator->TriggerCount("bounce"); }
};

}  // namespace

TEST(Trampoline, RisesOnlyForAHeroHoldingTheItemStrictlyInsideTheRange) {
  // The limit of 3 is itself out of range: a pad at 2.9 on either side rises, one at 3 does not.
  // In the last case the pad is right at the hero, so only the missing item keeps it down.
  struct Case {
    float padX;
    bool holdsItem, raised;
  };
  for (const Case c : {Case{2.9f, true, true}, Case{-2.9f, true, true}, Case{3, true, false},
                       Case{8, true, false}, Case{0, false, false}}) {
    PadWorld w(c.padX, {0, 0.05f}, c.holdsItem);
    LogCapture log;
    w.Frames(3);
    EXPECT_EQ(w.Raised(), c.raised) << "pad at " << c.padX << (c.holdsItem ? " with" : " without")
                                    << " the item";
    // The message is logged again on each frame in range, so three frames give three.
    EXPECT_EQ(log.Count("Player has correct item!!"), c.raised ? 3 : 0);
    EXPECT_NEAR(w.pad->playerDifferenceX, std::abs(c.padX), 1e-4f);
    EXPECT_EQ(w.pad->GetComponent<BoxCollider2D>()->enabled(), c.raised);
  }
}

TEST(Trampoline, AFallingHeroIsBouncedOnceWithTheStrongerJump) {
  PadWorld w(0, {0, 4}, true);
  LogCapture log;
  float fastestUp = 0;
  // Stops at the first bounce, so the 20 frames that follow can catch the peak upward speed and
  // show that no second bounce comes.
  for (int i = 0; i < 60 && w.Bounces() == 0; ++i) w.Frames(1);
  ASSERT_EQ(w.Bounces(), 1);
  EXPECT_TRUE(log.Contains("Velocity of Player is-"));
  for (int i = 0; i < 20; ++i) {
    w.Frames(1);
    fastestUp = std::max(fastestUp, w.hero->velocity.y);
  }
  EXPECT_EQ(w.Bounces(), 1);
  EXPECT_NEAR(fastestUp, w.hero->jumpTakeOffSpeed * 1.4f, 0.3f);
  EXPECT_GE(w.audio().Count(HeadlessAudio::Kind::OneShot, "sounds/trampoline.ogg"), 1);
}

TEST(Trampoline, AStandingHeroIsNotBouncedAndAFrozenOneIsLeftAlone) {
  {
    PadWorld w(0, {0, 0.05f}, true);
    LogCapture log;
    w.Frames(30);
    EXPECT_EQ(w.Bounces(), 0);
    EXPECT_TRUE(log.Contains("Velocity of Player is0"));
  }
  {
    PadWorld w(0, {0, 4}, true, true);
    LogCapture log;
    w.Frames(60);
    EXPECT_EQ(w.Bounces(), 0);
    // The text leaves out the number, so a velocity line with any value would fail this.
    EXPECT_FALSE(log.Contains("Velocity of Player is"));
    // Freezing does not hold him in the air: from a height of 4 he still comes down to the ground.
    EXPECT_NEAR(w.hero->transform().position().y, 0, 0.1f);
  }
}

TEST(Trampoline, AReachableZoneBouncesAFallingHeroEvenWhileLowered) {
  HeroWorld w;
  w.Ground({0, -0.5f}, {30, 1});
  GameObject* o = w.engine.CreateObject("Pad");
  o->SetActive(false);
  auto* zone = o->AddComponent<BoxCollider2D>();
  zone->isTrigger = true;
  zone->size = {1.4f, 0.6f};
  // A centre at 0.3 and a height of 0.6 make the zone reach from 0 to 0.6 above the pad's origin.
  zone->offset = {0, 0.3f};
  auto* pad = o->AddComponent<Trampoline>();
  // The hero is never given this item, yet the full bounce is expected: touching the zone while
  // falling is enough.
  pad->requiredItem = "spring";
  o->SetActive(true);
  w.PlayingHero({0, 4});
  w.hero->Freeze(false);
  float fastestUp = 0;
  for (int i = 0; i < 80; ++i) {
    w.Frames(1);
    fastestUp = std::max(fastestUp, w.hero->velocity.y);
  }
  EXPECT_NEAR(fastestUp, w.hero->jumpTakeOffSpeed * 1.4f, 0.3f);
}
