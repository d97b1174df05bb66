/*
 * Drives single walkers through creation, steering, knock-back and waking, and reads the results
 * straight from their fields, transforms and animator. Set-up callbacks fill in a walker's fields
 * before its creation code reads them, and Frames then advances the world. Freezing the hero holds
 * steering still, which several tests use to look at a state or to put in a value before the
 * walker acts on it. Most tests build a new world per case, so no state carries over.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "enemy_test_world.h"

namespace {

using Type = Zombie::EnemyType;

// A walker in the air with no gravity and no ground: its ledge probes see drops on both
// sides, which matters only where a test says so.
Zombie* Hovering(EnemyWorld& w, Type type, const std::function<void(Zombie&)>& setUp = {}) {
  // Gravity is switched off before setUp runs, so a test can still override it; an empty setUp is
  // skipped, since calling an empty std::function throws.
  return w.Walker(type, {0, 5}, [&](Zombie& z, EnemyBase&) {
    z.gravityModifier = 0;
    if (setUp) setUp(z);
  });
}

std::shared_ptr<AudioClip> Clip(const std::string& path) {
  std::string error;
  auto clip = Assets::Get<AudioClip>(path, error);
  EXPECT_TRUE(clip) << error;
  return clip;
}

}  // namespace

TEST(ZombieCreation, AZombieLiesStillABugSetsOffAndBothLoseSomeSpeed) {
  for (const Type type : {Type::Bug, Type::Zombie}) {
    SCOPED_TRACE(static_cast<int>(type));
    EnemyWorld w;
    Zombie* z = Hovering(w, type, [](Zombie& walker) {
      walker.maxSpeedDeviation = 2;
      walker.rayCastHeight = 3;
      walker.launch = 5;
      walker.transform().SetLocalScale({2, 3, 1});
    });
    w.hero->Freeze(true);  // nothing steers, so creation's values stay to be seen
    w.Frames(1);
    const float still = type == Type::Zombie ? 0.0f : 1.0f;
    EXPECT_EQ(z->direction, still);
    EXPECT_EQ(z->directionSmooth, still);
    // The bounds lie 2 apart, the maxSpeedDeviation set above, so the test accepts any speed in
    // that span instead of one exact value.
    EXPECT_GE(z->maxSpeed, 5);
    EXPECT_LE(z->maxSpeed, 7);
    EXPECT_EQ(z->launch, 0);
    EXPECT_EQ(z->rayCastHeightOrig, 3);
    EXPECT_EQ(z->origScale, (Vec3{2, 3, 1}));
    EXPECT_EQ(z->contactFilter.useLayerMask, false) << "the body's own filter set-up never ran";
    EXPECT_EQ(z->enemyBase.get(), z->GetComponent<EnemyBase>());
  }
}

TEST(ZombieGround, OnlyTheExactSurfaceNamesPickAStepSound) {
  struct Case {
    const char* groundType;
    const char* step;
  };
  const Case cases[] = {{"Grass", "sounds/step_grass.ogg"},
                        {"Stone", "sounds/step_stone.ogg"},
                        {"grass", "sounds/zombie_step.ogg"},
                        {"", "sounds/zombie_step.ogg"},
                        {"Wood", "sounds/zombie_step.ogg"}};
  EnemyWorld w;
  Zombie* z = Hovering(w, Type::Bug, [](Zombie& walker) {
    walker.stepSound = Clip("sounds/zombie_step.ogg");
    walker.grassSound = Clip("sounds/step_grass.ogg");
    walker.stoneSound = Clip("sounds/step_stone.ogg");
  });
  w.Frames(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.groundType);
    // One walker serves all the cases and SetGroundType replaces its stepSound, so the default is
    // put back each time. Without this, "grass" would still hold the stone sound from the case
    // before it.
    z->stepSound = Clip("sounds/zombie_step.ogg");
    z->groundType = c.groundType;
    z->SetGroundType();
    EXPECT_EQ(z->stepSound->path, c.step);
  }
}

TEST(ZombieWalk, AFrozenHeroStopsWalkersAndTheirRecoveryButNotTheirAnimation) {
  EnemyWorld w;
  Zombie* z = w.Walker(Type::Bug, {0, 0.5f});
  w.Ground({0, -0.5f}, {20, 1});
  w.Frames(10);
  ASSERT_NE(z->targetVelocity.x, 0);
  ASSERT_TRUE(z->grounded);
  z->recovering = true;
  z->recoveryCounter = 0.5f;
  Animator* animator = z->enemyBase->animator.get();
  // Both animator values are set to what a grounded, moving walker would not show, so the checks
  // below pass only if the frozen frame writes them again.
  animator->SetBool("grounded", false);
  animator->SetFloat("velocityX", -1);
  w.hero->Freeze(true);
  w.Frames(1);
  EXPECT_EQ(z->targetVelocity.x, 0);
  EXPECT_EQ(z->recoveryCounter, 0.5f);
  EXPECT_TRUE(animator->GetBool("grounded"));
  EXPECT_GT(animator->GetFloat("velocityX"), 0) << "the body's speed from before the stop";
}

TEST(ZombieWalk, TheRootFlipsWithTheWalkAndTheGraphicTurnsOnlyFromAFullFacingOutsideTheDeadBand) {
  struct Case {
    float move;
    float graphicBefore;
    float rootX;
    float graphicAfter;
  };
  // The root takes the sign of the move, with 0 counting as right: a move of -0.005 gives root x
  // -2. The graphic ignores moves that small and turns only from exactly 1 or -1, so one at 0.5
  // stays at 0.5 even for a move of 0.5.
  const Case cases[] = {
      {0.5f, -1, 2, 1},    {-0.5f, 1, -2, -1},    {0, -1, 2, -1},      {0.005f, -1, 2, -1},
      {-0.005f, 1, -2, 1}, {0.5f, 0.5f, 2, 0.5f}, {-0.5f, -1, -2, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.move);
    EnemyWorld w;
    GameObject* graphic = w.engine.CreateObject("Graphic");
    graphic->transform().SetLocalScale({c.graphicBefore, 1, 1});
    Zombie* z = Hovering(w, Type::Bug, [&](Zombie& walker) {
      walker.graphic = graphic;
      walker.changeDirectionEase = 0;  // the input stays where it is put
      walker.transform().SetLocalScale({2, 3, 1});
    });
    // A bug sets off with directionSmooth 1, so an unfrozen first frame would turn a graphic at -1
    // to 1 before the case's own move is put in, and the case with move 0 could not find it still
    // at -1.
    w.hero->Freeze(true);
    w.Frames(1);
    w.hero->Freeze(false);
    z->directionSmooth = c.move;
    w.Frames(1);
    EXPECT_EQ(z->transform().localScale(), (Vec3{c.rootX, 3, 1}));
    // A turn writes the graphic's whole scale and brings in the walker's y of 3, so -1 to 1 gives
    // (1, 3, 1). A graphic that does not turn keeps its y of 1, which shows it was left alone.
    const Vec3 expected =
        c.graphicAfter == c.graphicBefore ? Vec3{c.graphicBefore, 1, 1} : Vec3{c.graphicAfter, 3, 1};
    EXPECT_EQ(graphic->transform().localScale(), expected);
  }
}

TEST(ZombieWalk, TheWheelTurnsClockwiseWhenWalkingRight) {
  EnemyWorld w;
  GameObject* wheel = w.engine.CreateObject("Wheel");
  Zombie* z = Hovering(w, Type::Bug, [&](Zombie& walker) {
    walker.wheel = wheel;
    walker.wheelSpeed = 100;
    walker.changeDirectionEase = 0;
  });
  w.Frames(1);
  // One frame of 0.02 s at wheelSpeed 100 makes 2, negative for clockwise; the second frame adds
  // the same 2 back and ends at 0.
  EXPECT_FLOAT_EQ(wheel->transform().localRotation(), -(0.02f * 100 * 1 * 1));
  z->directionSmooth = -1;
  z->direction = 1;  // as the probes left it
  w.Frames(1);
  EXPECT_FLOAT_EQ(wheel->transform().localRotation(), 0) << "walking left turns it back";
}

TEST(ZombieWalk, AKnockedBackWalkerDriftsWithoutSteeringAndRecoversAfterItsTime) {
  EnemyWorld w;
  w.Ground({0, -0.5f}, {40, 1});
  w.Ground({-3, 0.5f}, {0.2f, 1});  // a wall the drift runs into without turning it
  Zombie* z = w.Walker(Type::Bug, {0, 0.5f});
  w.Frames(5);
  z->GetComponent<EnemyBase>()->StartRoutine(z->enemyBase->Hit(-1, 1));
  const float startX = z->transform().position().x;
  // 50 frames are 1 s, still within the recovery; the 52 after them bring it to 2.04 s, past its
  // end. Until then the direction stays -1 even against the wall, whose right face is at x -2.9.
  w.Frames(50);
  EXPECT_LT(z->transform().position().x, startX - 1);
  EXPECT_EQ(z->direction, -1);
  EXPECT_TRUE(z->recovering);
  w.Frames(52);
  EXPECT_FALSE(z->recovering);
  EXPECT_EQ(z->direction, 1) << "steering again, it turns away from the wall";
}

TEST(ZombieWake, TheHeroInsideTheRangeSquareWakesAZombieForGood) {
  struct Case {
    const char* what;
    Vec2 hero;
    bool wakes;
    float direction;
  };
  // The walker is at (0, 0.5) and each axis is held against followRange 5 separately: a hero at
  // (1, 6) is 5.5 above and one at (5.5, 0.5) is 5.5 to the side, so neither wakes it.
  const Case cases[] = {
      {"right, in range", {3, 0.5f}, true, 1},
      {"left, in range", {-3, 0.5f}, true, -1},
      {"above the square", {1, 6}, false, 0},
      {"beside the square", {5.5f, 0.5f}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EnemyWorld w(c.hero);
    w.Ground({0, -0.5f}, {40, 1});
    Zombie* z = Hovering(w, Type::Zombie, [](Zombie& walker) {
      walker.followRange = 5;
      walker.transform().SetPosition({0, 0.5f});
    });
    w.Frames(1);
    EXPECT_EQ(z->followPlayer, c.wakes);
    EXPECT_EQ(z->rayCastHeight, c.wakes ? 200 : 2);
    EXPECT_EQ(z->direction, c.direction);
    w.hero->transform().SetPosition({50, 50});
    w.Frames(1);
    EXPECT_EQ(z->followPlayer, c.wakes) << "never cleared";
  }
}

TEST(ZombieWake, ASitterStandsWhileTheHeroIsAwayUnlessItNeverStopsFollowing) {
  for (const bool neverStop : {false, true}) {
    SCOPED_TRACE(neverStop);
    EnemyWorld w({3, 5});
    Zombie* z = Hovering(w, Type::Zombie, [&](Zombie& walker) {
      walker.followRange = 5;
      walker.sitStillWhenNotFollowing = true;
      walker.neverStopFollowing = neverStop;
    });
    w.Frames(1);
    ASSERT_TRUE(z->followPlayer);
    // The range itself is widened for a walker that never stops following, so the hero at x 40 is
    // still inside it, while with a range of 5 the sitter's multiplier drops to 0.
    EXPECT_EQ(z->followRange, neverStop ? 1e10f : 5);
    w.hero->transform().SetPosition({40, 5});
    w.Frames(1);
    EXPECT_EQ(z->sitStillMultiplier, neverStop ? 1 : 0);
    // The multiplier changes within one frame but directionSmooth only eases towards its new
    // value, hence the long run and the tolerance.
    w.Frames(200);
    EXPECT_NEAR(z->directionSmooth, neverStop ? 1 : 0, 0.05f);
    w.hero->transform().SetPosition({3, 5});
    w.Frames(1);
    EXPECT_EQ(z->sitStillMultiplier, 1);
  }
}

TEST(ZombieWalk, ItsSpeedShowsAsAFractionOfMaxSpeedAndAsZeroWithoutOne) {
  for (const float maxSpeed : {4.0f, 0.0f}) {
    SCOPED_TRACE(maxSpeed);
    EnemyWorld w;
    w.Ground({0, -0.5f}, {40, 1});
    Zombie* z =
        w.Walker(Type::Bug, {0, 0.5f}, [&](Zombie& walker, EnemyBase&) { walker.maxSpeed = maxSpeed; });
    w.Frames(20);
    const float shown = z->enemyBase->animator->GetFloat("velocityX");
    EXPECT_FALSE(std::isnan(shown));
    EXPECT_NEAR(shown, maxSpeed == 0 ? 0 : std::abs(z->velocity.x) / maxSpeed, 1e-5f);
    // A walker that stood still would pass the fraction check with 0 on both sides, so with a
    // maxSpeed of 4 it must also show more than half speed. With 0 the plain division would be 0 /
    // 0, which is NaN.
    EXPECT_EQ(shown > 0.5f, maxSpeed > 0);
  }
}
