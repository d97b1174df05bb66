/*
 * Plays a boss ship through its fight and checks when it wakes, how it hovers, charges, changes
 * phase, drops bombs and balls, and shuts down. A test builds a BossWorld, sets fields such as
 * health or bombTime, wakes the ship through its animator and steps frames of a sixtieth of a
 * second. It then reads the outcome from animator parameters, trigger counts, objects found by
 * name, sounds and log lines. The last tests use HookWorld, which adds the hook that swaps the
 * boss items for a fresh copy.
 */
#include "combat/Boss.h"

#include <gtest/gtest.h>

#include <cmath>

#include "boss_test_world.h"
#include "engine/core/Log.h"
#include "flow/AnimatorFunctions.h"

namespace {

TEST(Boss, AsleepItDoesNothingAndOnlyAnInstantFightWakesAsTheHeroComesNear) {
  for (bool instant : {false, true}) {
    SCOPED_TRACE(instant ? "instant fight" : "woken from outside");
    BossWorld w;
    w.boss->instantFight = instant;
    // The ship hangs at x 10, so the 6 is the horizontal gap. The height difference is the same
    // for both placements, so the sideways distance alone decides here.
    w.hero->transform().SetPosition(Vec3{4, 0});  // 6 from the ship: too far
    w.Seconds(2);
    EXPECT_FALSE(w.ship->GetBool("awake"));
    w.hero->transform().SetPosition(Vec3{10, 0});  // right under it
    w.Seconds(2);
    EXPECT_EQ(w.ship->GetBool("awake"), instant);
    EXPECT_EQ(w.boss->initialized, instant);
    // Awake, the ship heads for the hero's height 0 plus the goToPosition height 5, so it leaves
    // its starting height of 6.
    EXPECT_EQ(w.mover->transform().position().y != 6, instant) << "asleep, the ship stays put";
    EXPECT_EQ(w.TriggerCount("begin"), instant ? 3 : 0);
  }
}

TEST(Boss, TheStartUpRunsOnceAndOpensTheSecondConversationASecondLater) {
  BossWorld w;
  w.Wake();
  w.Frames(1);
  EXPECT_EQ(w.music->audioSource->clip, w.boss->bossSong);
  EXPECT_FLOAT_EQ(w.noise->GetComponent<CameraEffects>()->shakeLength, 1);
  // One tick at length 1 and a sixtieth of a second takes 15 percent off, so 300 becomes 255; a
  // second tick would give about 217 and fail.
  EXPECT_GT(w.noise->frequencyGain, 250) << "300, decayed one frame";
  EXPECT_EQ(w.Shots(BossWorld::kRelease), 1);
  EXPECT_EQ(w.release->totalEmitted(), 30);
  EXPECT_TRUE(w.Named("StartBlock").empty());
  // With the frame already played this reaches frame 55, or 0.92 s. The next step reaches frame
  // 67, or 1.12 s, so the one-second mark falls between the two checks.
  w.Seconds(0.9f);
  EXPECT_FALSE(w.dialogue->activeSelf());
  w.Seconds(0.2f);
  EXPECT_TRUE(w.dialogue->activeSelf());
  w.dialogue->SetActive(false);
  w.Seconds(3);
  EXPECT_FALSE(w.dialogue->activeSelf()) << "opened exactly once";
  EXPECT_EQ(w.Shots(BossWorld::kRelease), 1);
  EXPECT_EQ(w.release->totalEmitted(), 30);
}

TEST(Boss, TheShipHoversAboveTheHeroUnlessRecovering) {
  BossWorld w;
  w.Wake();
  w.hero->transform().SetPosition(Vec3{20, 1});
  w.Seconds(8);
  EXPECT_NEAR(w.mover->transform().position().x, 20, 0.05);
  EXPECT_NEAR(w.mover->transform().position().y, 6, 0.05);
  w.boss->RecoveringIsTrue();
  w.hero->transform().SetPosition(Vec3{0, 1});
  w.Seconds(3);
  EXPECT_NEAR(w.mover->transform().position().x, 20, 0.05) << "it keeps to where it last saw the hero";
  w.boss->RecoveringIsFalse();
  w.Seconds(1);
  EXPECT_LT(w.mover->transform().position().x, 15);
}

TEST(Boss, TheFiringCycleArmsOnceChargesAfterThePreparationAndWaitsForTheSequence) {
  LogCapture log;
  BossWorld w;
  w.Wake();
  // Five frames are 0.083 s and eight are 0.133 s, on either side of the 0.1 s delay. The later
  // steps reach frame 56 (0.93 s) and frame 68 (1.13 s), around the end of the preparation of 1 s.
  w.Frames(5);
  EXPECT_EQ(w.TriggerCount("begin"), 0) << "armed only after the first 0.1 s";
  w.Frames(3);
  EXPECT_EQ(w.TriggerCount("begin"), 3);
  EXPECT_EQ(w.Shots(BossWorld::kArm), 1);
  w.Seconds(0.8f);
  EXPECT_FALSE(w.boss->beginShooting) << "still preparing at 0.93 s of 1";
  w.Seconds(0.2f);
  EXPECT_TRUE(w.boss->beginShooting);
  EXPECT_FALSE(w.ship->GetBool("completedSequence"));
  EXPECT_EQ(log.Count("Play chargeSound"), 1);
  EXPECT_EQ(w.Shots(BossWorld::kCharge), 1);
  w.Seconds(5);
  EXPECT_EQ(log.Count("Play chargeSound"), 1) << "the sequence has not completed";
  w.ship->SetBool("completedSequence", true);
  w.Frames(1);
  EXPECT_FALSE(w.boss->beginShooting);
  // The counter restarts when the sequence completes, and at most one frame of 0.0167 s has been
  // added by now. A full new second must therefore pass before the second charge.
  EXPECT_LT(w.boss->shootCounter, 0.02f);
  w.Seconds(0.9f);
  EXPECT_EQ(log.Count("Play chargeSound"), 1);
  w.Seconds(0.2f);
  EXPECT_EQ(log.Count("Play chargeSound"), 2);
  EXPECT_EQ(w.TriggerCount("begin"), 3) << "the guns are armed once";
}

TEST(Boss, AFrozenHeroHoldsThePreparationButNotTheBombsOrPhases) {
  BossWorld w;
  w.boss->health = 2;
  w.boss->bombTime = 0.5f;
  w.hero->frozen = true;
  w.Wake();
  w.Seconds(3);
  EXPECT_FALSE(w.boss->beginShooting);
  EXPECT_EQ(w.boss->shootCounter, 0);
  EXPECT_EQ(w.TriggerCount("begin"), 0);
  EXPECT_GE(w.Named("A").size(), 4u);
  EXPECT_TRUE(w.phase1->activeSelf());
  w.hero->frozen = false;
  w.Seconds(1.1f);
  EXPECT_TRUE(w.boss->beginShooting);
}

TEST(Boss, AChargeFiresALeadingRunOfGunsAndTheRestBluff) {
  BossWorld w(3);
  w.boss->shootPrepTime = 0.2f;
  w.Wake();
  for (int cycle = 0; cycle < 12; ++cycle) {
    SCOPED_TRACE(cycle);
    // Both bools keep their value until someone sets them, so they are cleared here; otherwise a
    // gun's choice from the last cycle would pass for this one's.
    for (auto* g : w.guns) g->SetBool("prepareAndShoot", false), g->SetBool("prepareDud", false);
    w.ship->SetBool("completedSequence", true);
    w.Seconds(0.4f);
    ASSERT_TRUE(w.boss->beginShooting);
    const float draw = w.boss->whichGunFires;
    ASSERT_GE(draw, 0);
    ASSERT_LE(draw, 3);
    for (int i = 0; i < 3; ++i) {
      // A draw of 1.4 has floor 1, so guns 0 and 1 fire and gun 2 bluffs. A draw of 0.7 fires gun
      // 0 alone, and anything from 2 up to 3 fires all three.
      const bool fires = i <= static_cast<int>(std::floor(draw));
      EXPECT_EQ(w.guns[i]->GetBool("prepareAndShoot"), fires) << "gun " << i << " draw " << draw;
      EXPECT_EQ(w.guns[i]->GetBool("prepareDud"), !fires) << "gun " << i << " draw " << draw;
    }
    EXPECT_TRUE(w.guns[0]->GetBool("prepareAndShoot"));
  }
}

TEST(Boss, ABrokenGunOnlyBluffs) {
  BossWorld w(2);
  w.boss->shootPrepTime = 0.2f;
  // Gun 0 fires on any draw while its part is whole, so a bluff from it can come from the broken
  // part alone.
  w.Break(0);
  w.Wake();
  w.Seconds(0.4f);
  ASSERT_TRUE(w.boss->beginShooting);
  EXPECT_FALSE(w.guns[0]->GetBool("prepareAndShoot"));
  EXPECT_TRUE(w.guns[0]->GetBool("prepareDud"));
}

TEST(Boss, BreakingAGunPartCostsTheShipExactlyOnePoint) {
  BossWorld w;
  // The part has 2 health and reports to the ship's own animator, so both accepted hits count as
  // "hit" there, while "hurt" comes with the break. The third hit finds no health left and is
  // refused.
  w.parts[1]->Hit(1);
  EXPECT_EQ(w.boss->health, 4) << "a part that survives costs nothing";
  w.parts[1]->Hit(1);
  EXPECT_EQ(w.boss->health, 3);
  EXPECT_EQ(w.ship->TriggerCount("hurt"), 1);
  EXPECT_EQ(w.ship->TriggerCount("hit"), 2);
  w.parts[1]->Hit(1);
  w.Frames(1);
  EXPECT_EQ(w.boss->health, 3) << "a broken gun is beaten once";
  EXPECT_EQ(w.ship->TriggerCount("hurt"), 1);
}

TEST(Boss, PhasesSwitchGroupsOnAtTheirThresholdsAndKeepTheHigherOnes) {
  struct Case {
    int health;
    bool phase1, bombs, spawnDialogue, phase3, die;
  };
  // The effects add up as health falls. Health is set directly and not worn down, so a ship that
  // starts at 1 must switch on the first group and the bombs as well as the third group.
  const Case cases[] = {{4, false, false, false, false, false},
                        {3, true, false, false, false, false},
                        {2, true, true, true, false, false},
                        {1, true, true, true, true, false},
                        {0, true, true, true, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.health);
    BossWorld w;
    w.boss->health = c.health;
    w.boss->bombTime = 1;
    w.Wake();
    // With bombTime 1, drops fall due shortly after 1 s and 2 s; stopping at 2.5 s keeps the count
    // of 2 clear of frame rounding.
    w.Seconds(2.5f);
    EXPECT_EQ(w.phase1->activeSelf(), c.phase1);
    EXPECT_EQ(w.spawnDialogue->activeSelf(), c.spawnDialogue);
    EXPECT_EQ(w.phase3->activeSelf(), c.phase3);
    EXPECT_FALSE(w.phase2->activeSelf()) << "no health switches the second group on";
    EXPECT_EQ(w.Named("A").size(), c.bombs ? 2u : 0u) << "a bomb a second once the counter passes 1";
    EXPECT_EQ(w.ship->TriggerCount("die") > 0, c.die);
  }
}

TEST(Boss, BombsAppearAtTheCannon) {
  BossWorld w;
  // The cannon sits 2 below the ship, so a bomb placed at the ship itself would fail the position
  // check.
  w.boss->cannon->transform().SetLocalPosition(Vec3{0, -2});
  w.boss->ShootBomb();
  const auto bombs = w.Named("A");
  ASSERT_EQ(bombs.size(), 1u);
  EXPECT_EQ(bombs[0]->transform().position(), w.boss->cannon->transform().position());
  EXPECT_EQ(bombs[0]->parent(), nullptr);
}

TEST(Boss, DropBallsPicksTheCurrentPartsGunAndMovesOnPastABrokenOne) {
  LogCapture log;
  BossWorld w;
  w.boss->DropBalls();
  EXPECT_EQ(w.guns[0]->TriggerCount("dropBalls"), 1);
  EXPECT_EQ(w.guns[1]->TriggerCount("dontDropBalls"), 1);
  EXPECT_EQ(w.guns[2]->TriggerCount("dontDropBalls"), 1);
  EXPECT_EQ(log.Count("Set gun 0to drop!"), 1);
  EXPECT_EQ(log.Count("Set gun 2to NOT drop!"), 1);
  EXPECT_EQ(w.Shots(BossWorld::kDrop), 1);
  w.Break(0);
  w.Break(1);
  // Parts 0 and 1 are both broken, yet the index goes from 0 to 1 and stops there, so gun 1 is
  // told to drop even though its part is broken. The next call reaches 2.
  w.boss->DropBalls();
  EXPECT_EQ(w.boss->whichBallDrops, 1) << "one step a call";
  EXPECT_EQ(w.guns[1]->TriggerCount("dropBalls"), 1);
  w.boss->DropBalls();
  EXPECT_EQ(w.boss->whichBallDrops, 2);
  w.Break(2);
  w.boss->DropBalls();
  EXPECT_EQ(w.boss->whichBallDrops, 2) << "never past the last part";
}

TEST(Boss, EndBattleWindsEverythingDown) {
  BossWorld w;
  w.boss->health = 1;
  w.boss->bombTime = 0.3f;
  w.boss->shootPrepTime = 0.2f;
  w.Wake();
  w.Seconds(1);
  ASSERT_FALSE(w.Named("A").empty());
  ASSERT_TRUE(w.phase3->activeSelf());
  w.boss->EndBattle();
  w.Frames(1);
  for (const char* gone : {"Phase1", "Phase2", "Phase3", "Gun0", "Gun1", "Gun2", "A"})
    EXPECT_TRUE(w.Named(gone).empty()) << gone;
  EXPECT_EQ(w.music->audioSource->clip, nullptr);
  EXPECT_FALSE(w.ship->GetBool("awake"));
  EXPECT_FALSE(w.boss->GetComponent<SpriteRenderer>()->enabled());
  const int charges = w.Shots(BossWorld::kCharge);
  // Marked complete, a running cycle would be free to charge again after 0.2 s, so 3 s without a
  // new charge show that the cycle has stopped.
  w.ship->SetBool("completedSequence", true);
  w.Seconds(3);
  EXPECT_TRUE(w.Named("A").empty()) << "no bombs after the end";
  EXPECT_EQ(w.Shots(BossWorld::kCharge), charges) << "no charges after the end";
}

TEST(Boss, AShipThatIsDownDoesNotWakeAgainWhenTheHeroComesNear) {
  BossWorld w;
  w.boss->instantFight = true;
  w.boss->health = 0;
  w.Wake();
  w.Frames(1);
  w.boss->EndBattle();
  w.hero->transform().SetPosition(w.boss->transform().position());
  w.Seconds(2);
  EXPECT_FALSE(w.ship->GetBool("awake"));
  EXPECT_EQ(w.ship->TriggerCount("die"), 1) << "only the tick before the end asked for its death";
}

TEST(Boss, AShipWithoutGunsOrWithFewerGunsThanPartsStillFightsAndEnds) {
  struct Case {
    const char* what;
    int guns, parts;
  };
  const Case cases[] = {{"no guns, no parts", 0, 0}, {"no guns", 0, 2}, {"fewer guns than parts", 1, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BossWorld w(c.guns, c.parts);
    w.boss->shootPrepTime = 0.2f;
    w.Wake();
    w.Seconds(0.5f);
    EXPECT_TRUE(w.boss->beginShooting);
    // With one gun and three parts this breaks part 2, which has no gun at its index.
    if (c.parts > 0) w.Break(c.parts - 1);
    w.boss->DropBalls();
    w.boss->DropBalls();
    w.boss->EndBattle();
    w.Frames(1);
    EXPECT_FALSE(w.ship->GetBool("awake"));
    EXPECT_EQ(w.music->audioSource->clip, nullptr);
    EXPECT_GE(w.boss->whichBallDrops, 0);
    EXPECT_LT(w.boss->whichBallDrops, std::max(c.parts, 1));
  }
}

// The boss world with a hook object whose boss is the fixture's fresh set of boss items.
struct HookWorld : BossWorld {
  AnimatorFunctions* hooks = engine.CreateObject("Hooks")->AddComponent<AnimatorFunctions>();
  HookWorld() {
    hooks->boss = Load("BossItems");
    manager->GetInventoryItem("fightingBoss", nullptr);
  }
};

TEST(InstantiateBoss, ReplacesTheBossItemsWithAFreshCopyAtTheOrigin) {
  HookWorld w;
  // Moved and damaged, the old items differ from a fresh copy in both place and health, so neither
  // check can pass on the old ones.
  w.items->transform().SetPosition(Vec3{3, 3});
  w.boss->health = 2;
  w.hooks->InstantiateBoss();
  w.hooks->InstantiateBoss();  // a second call replaces the first copy
  w.Frames(1);
  const auto items = w.Named("BossItems");
  ASSERT_EQ(items.size(), 1u);
  EXPECT_NE(items[0], w.items);
  EXPECT_EQ(items[0]->transform().position(), Vec3(0, 0));
  GameObject* ship = w.engine.Find("Ship");
  ASSERT_TRUE(ship && ship->GetComponent<Boss>());
  EXPECT_EQ(ship->GetComponent<Boss>()->health, 4);
}

TEST(InstantiateBoss, DoesNothingOutsideAFightOrOnceTheShipIsDown) {
  struct Case {
    const char* what;
    void (*arrange)(HookWorld&);
  };
  // Each case spoils one condition of a world in which the hook would otherwise replace the items.
  // The two renames work because the items and the ship are found by name.
  const Case cases[] = {
      {"no boss set", [](HookWorld& w) { w.hooks->boss = nullptr; }},
      {"not fighting", [](HookWorld& w) { w.manager->RemoveInventoryItem("fightingBoss"); }},
      {"no boss items", [](HookWorld& w) { w.items->name = "Elsewhere"; }},
      {"no ship", [](HookWorld& w) { w.boss->gameObject()->name = "Wreck"; }},
      {"the ship destroyed", [](HookWorld& w) { w.boss->health = 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HookWorld w;
    c.arrange(w);
    w.hooks->InstantiateBoss();
    w.Frames(1);
    EXPECT_FALSE(w.items->destroyPending());
    EXPECT_LE(w.Named("BossItems").size(), 1u);
  }
}

}  // namespace
