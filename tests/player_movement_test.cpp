/*
 * Checks the hero's walking, jumping and facing against real colliders. Hold feeds the input for a
 * number of frames, and the tests read velocity, position, animator parameters and recorded
 * sounds. A step is 0.02 s, so at the full speed of 7 the hero covers 0.14 a frame, which explains
 * the frame counts and ranges used. The jumping flag links the jump tests: a jump sets it, and the
 * landing animation must clear it before another jump is allowed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "combat/Breakable.h"
#include "engine/physics/PlatformEffector2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "player_test_world.h"

namespace {

constexpr const char* kJumpSound = "sounds/jump.ogg";

// Ground from x = -2 to 2 with its top at y = 0; the hero settled on it at x.
struct Ledge : HeroWorld {
  explicit Ledge(float x = 0) {
    Ground({0, -0.5f}, {4, 1});
    PlayingHero({x, 0.05f});
  }
  // Walks right until the body has left the ground; returns the frames it took.
  int WalkOff() {
    int frames = 0;
    // The limit ends the loop if the hero gets stuck, and the check after it then fails.
    while (hero->grounded && frames < 200) {
      Hold("Horizontal=1", 1);
      ++frames;
    }
    EXPECT_FALSE(hero->grounded);
    return frames;
  }
};

}  // namespace

TEST(PlayerJump, APressSoonAfterWalkingOffALedgeStillJumpsAndASecondPressInTheAirDoesNot) {
  struct Case {
    int framesInAir;
    bool jumps;
  };
  // After leaving the ledge, a press still jumps when 2 or 8 frames (0.16 s) have gone by but not
  // after 14 (0.28 s), so the period of grace ends between them.
  for (const Case c : {Case{2, true}, Case{8, true}, Case{14, false}}) {
    SCOPED_TRACE(c.framesInAir);
    Ledge w(1.5f);
    w.WalkOff();
    w.Hold("Horizontal=1", c.framesInAir);
    w.Hold("Horizontal=1 Jump=1", 1);
    EXPECT_EQ(w.hero->jumping, c.jumps);
    EXPECT_EQ(w.SharedShots(kJumpSound), c.jumps ? 1 : 0);
    if (!c.jumps) continue;
    // The take-off speed replaces the fall built up so far; the one step since then has taken off
    // 9.81 * 0.02, about 0.196.
    EXPECT_NEAR(w.hero->velocity.y, w.hero->jumpTakeOffSpeed - 9.81f * HeroWorld::kFrame,
                1e-4);  // after one step
    w.Hold("Horizontal=1", 3);
    // Three frames into the jump a new press must bring neither a sound nor a fresh take-off
    // speed.
    w.Hold("Horizontal=1 Jump=1", 1);
    EXPECT_EQ(w.SharedShots(kJumpSound), 1);
    EXPECT_LT(w.hero->velocity.y, w.hero->jumpTakeOffSpeed);
  }
}

TEST(PlayerJump, TheLandingAnimationReleasesTheNextJumpAndWithoutItNoneComes) {
  Ledge w;
  w.Hold("Jump=1", 1);
  ASSERT_TRUE(w.hero->jumping);
  w.Frames(80);  // up, down, and the landing animation's LandEffect
  EXPECT_TRUE(w.hero->grounded);
  EXPECT_FALSE(w.hero->jumping);
  w.Hold("Jump=1", 1);
  EXPECT_EQ(w.SharedShots(kJumpSound), 2);

  w.Frames(80);
  w.hero->jumping = true;  // as if the landing never called LandEffect
  w.Hold("Jump=1", 1);
  EXPECT_EQ(w.SharedShots(kJumpSound), 2);
  EXPECT_LE(w.hero->velocity.y, 0);
}

TEST(PlayerJump, TwoRequestsBeforeAPhysicsStepApplyOneJump) {
  Ledge w;
  // No frame runs between the calls, so the second must be stopped by what the first left behind
  // and not by the hero having left the ground.
  w.hero->Jump(1);
  w.hero->Jump(1);
  EXPECT_EQ(w.SharedShots(kJumpSound), 1);
  EXPECT_EQ(w.audio().Count(HeadlessAudio::Kind::OneShot, "sounds/step_grass.ogg", "Hero"), 1);
}

TEST(PlayerMovement, FacingFollowsTheMoveOutsideADeadBandAndCopiesTheHeroScale) {
  Ledge w;
  Transform& graphic = w.hero->graphic->transform();
  w.hero->transform().SetLocalScale({1, 1.25f, 1});
  struct Case {
    float axis, launch;
    float facing;  // graphic's x scale afterwards
  };
  // The order of the rows counts, as facing carries over: 0.005 either way keeps 1, -0.02 turns
  // the hero, 0.009 is too small to turn it back and 0.02 does. The last row has no axis input, so
  // the launch of -0.5 alone turns it.
  const Case cases[] = {
      {0.005f, 0, 1}, {-0.005f, 0, 1}, {-0.02f, 0, -1}, {0.009f, 0, -1}, {0.02f, 0, 1}, {0, -0.5f, -1},
  };
  // Without recovery, the launch set by a row does not fade before the facing is read.
  w.hero->launchRecovery = 0;
  for (const Case& c : cases) {
    w.hero->launch = c.launch;
    w.Hold("Horizontal=" + std::to_string(c.axis), 1);
    EXPECT_EQ(graphic.localScale().x, c.facing) << c.axis << " " << c.launch;
  }
  EXPECT_EQ(graphic.localScale().y, 1.25f);
}

TEST(PlayerMovement, TargetSpeedFollowsTheAxisAtOnceAndStopsDead) {
  Ledge w(-1.5f);
  // Twenty frames at 0.14 cover 2.8, from -1.5 to 1.3, so the hero is still on the ground, which
  // ends at 2.
  w.Hold("Horizontal=1", 20);
  EXPECT_FLOAT_EQ(w.hero->velocity.x, 7);
  w.Hold("Horizontal=0.5", 1);
  EXPECT_FLOAT_EQ(w.hero->velocity.x, 3.5f);
  const float x = w.hero->transform().position().x;
  w.Frames(1);
  EXPECT_EQ(w.hero->velocity.x, 0);
  // Exact equality: in the first frame without input the hero does not slide at all.
  EXPECT_EQ(w.hero->transform().position().x, x);
}

TEST(PlayerMovement, LaunchStartsClearedAndFadesByItsRecoveryRateWithoutClamping) {
  Ledge w(-1.5f);
  EXPECT_EQ(w.hero->launch, 0);  // creation hides the hero, which clears the constructor's 1
  w.hero->launch = 1;
  w.hero->launchRecovery = 5;
  w.Frames(1);
  // Each frame removes launch * 5 * 0.02, a tenth of what is left: 1, 0.9, 0.81. The fade
  // therefore slows down as it goes, and velocity.x uses the value already faded.
  EXPECT_NEAR(w.hero->launch, 0.9f, 1e-6);
  w.Frames(1);
  EXPECT_NEAR(w.hero->launch, 0.81f, 1e-6);
  EXPECT_NEAR(w.hero->velocity.x, 0.81f * 7, 1e-4);

  w.hero->launch = 1;
  w.hero->launchRecovery = 0;
  w.Frames(3);
  EXPECT_EQ(w.hero->launch, 1);
  EXPECT_FLOAT_EQ(w.hero->velocity.x, 7);
}

TEST(PlayerMovement, AFrozenHeroIgnoresMovementJumpAndAttacksButStillOpensThePauseMenu) {
  Ledge w;
  // With the item held, the freeze alone must keep the flamethrower from being drawn.
  w.manager->GetInventoryItem("flamethrower", nullptr);
  GameObject* pause = w.engine.CreateObject("PauseMenu");
  pause->SetActive(false);
  w.hero->pauseMenu = pause;
  w.hero->Freeze(true);
  w.hero->launch = 1;
  w.Hold("Horizontal=1 Jump=1 Mouse0=1 Mouse1=1 Pause=1", 1);
  EXPECT_TRUE(pause->activeSelf());
  EXPECT_EQ(w.hero->launch, 0);
  EXPECT_EQ(w.hero->velocity.x, 0);
  EXPECT_FALSE(w.hero->jumping);
  EXPECT_FALSE(w.hero->shooting);
  EXPECT_EQ(w.hero->animator->TriggerCount("attack"), 0);
  EXPECT_EQ(w.SharedShots(kJumpSound), 0);
}

TEST(PlayerMovement, AnimationParametersFollowTheBodyAndTheTruncatedAxes) {
  Ledge w(-1.5f);
  Animator& a = *w.hero->animator;
  // The direction axes are cut towards zero, so 0.9 and -0.99 both give 0. velocityX is the speed
  // as a share of maxSpeed without its sign, so the full run to the left further down gives 1.
  w.Hold("Horizontal=0.5 VerticalDirection=0.9 HorizontalDirection=-0.99", 2);
  EXPECT_FLOAT_EQ(a.GetFloat("velocityX"), 0.5f);
  EXPECT_EQ(a.GetInteger("attackDirectionY"), 0);
  EXPECT_EQ(a.GetInteger("moveDirection"), 0);
  w.Hold("Horizontal=-1 VerticalDirection=-1 HorizontalDirection=1", 2);
  EXPECT_FLOAT_EQ(a.GetFloat("velocityX"), 1);
  EXPECT_EQ(a.GetInteger("attackDirectionY"), -1);
  EXPECT_EQ(a.GetInteger("moveDirection"), 1);
  EXPECT_TRUE(a.GetBool("grounded"));
  // A zero maxSpeed must give 0 and not the result of dividing by it.
  w.hero->maxSpeed = 0;
  w.Hold("Horizontal=1", 1);
  EXPECT_EQ(a.GetFloat("velocityX"), 0);
}

TEST(PlayerMovement, OnlyTheExactKeyChairOpensTheChairMoves) {
  Ledge w;
  w.manager->GetInventoryItem("Chair", nullptr);
  w.Frames(1);
  EXPECT_FALSE(w.hero->animator->GetBool("hasChair"));
  w.manager->GetInventoryItem("chair", nullptr);
  w.Frames(1);
  EXPECT_TRUE(w.hero->animator->GetBool("hasChair"));
}

TEST(PlayerMovement, JumpsUpThroughAOneWayPlatformLandsOnItAndClimbsASlope) {
  HeroWorld w;
  w.Ground({0, -0.5f}, {40, 1});
  GameObject* plank = w.Ground({0, 1.9f}, {3, 0.2f}, "Plank");
  plank->AddComponent<PlatformEffector2D>();
  GameObject* slope = w.engine.CreateObject("Slope");
  // Inactive while the points are set, so that the slope becomes active with its final shape.
  slope->SetActive(false);
  slope->SetLayer(HeroWorld::kGroundLayer);
  slope->transform().SetPosition({8, 0});
  slope->AddComponent<PolygonCollider2D>()->points = {{0, 0}, {6, 0}, {6, 3}};  // about 26.6 degrees
  slope->SetActive(true);
  w.PlayingHero({0, 0.05f});

  w.Hold("Jump=1", 1);
  w.Frames(90);
  EXPECT_TRUE(w.hero->grounded);
  // The plank is 0.2 thick around y = 1.9, so its top is at 2.
  EXPECT_NEAR(w.hero->transform().position().y, 2, 0.05);

  w.Hold("Horizontal=1", 80);  // off the plank, along the floor and up the slope
  const Vec3 p = w.hero->transform().position();
  EXPECT_GT(p.x, 9);
  EXPECT_LT(p.x, 14);
  // The slope rises 3 over 6, so its height at x is (x - 8) / 2. The box reaches 0.4 ahead: at p.x
  // = 10 its corner is at 10.4 and the hero stands at 1.2.
  EXPECT_NEAR(p.y, (p.x + 0.4f - 8) / 2, 0.1);  // the box's uphill corner on the slope
  EXPECT_TRUE(w.hero->animator->GetBool("grounded"));
}

// What is left of a broken pot or rock is scenery: whole, it stands in the way; broken,
// the hero walks on over its shards.
TEST(PlayerMovement, TheRemainsOfABrokenPotOrRockNeverBlockTheHero) {
  for (const char* remains : {"templates/Pot.json", "templates/Rock.json"}) {
    SCOPED_TRACE(remains);
    HeroWorld w;
    w.Ground({0, -0.5f}, {40, 1});
    Breakable* breakable = w.Instantiate(remains, {3, 0})->GetComponent<Breakable>();
    ASSERT_TRUE(breakable);
    w.PlayingHero({0, 0.05f});
    // Unblocked, 30 frames would carry the hero 4.2, past the obstacle at 3. The same walk after
    // the break must take it beyond 5, which it can reach only by crossing the remains.
    w.Hold("Horizontal=1", 30);
    EXPECT_LT(w.hero->transform().position().x, 3) << "whole, it blocks";
    breakable->Die();
    w.Hold("Horizontal=1", 30);
    EXPECT_GT(w.hero->transform().position().x, 5) << "broken, it does not";
    EXPECT_TRUE(w.hero->grounded);
  }
}
