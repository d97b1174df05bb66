/*
 * Checks how a chasing drone picks its speed, eases its velocity and moves, one fixed frame at a
 * time. Each test builds a DroneWorld and adds drones through Flyer, whose callback changes fields
 * before the drone is switched on. Flyer has already run one tick when it returns, so checks made
 * right after it see the result of that tick. The hero stays at the origin, so the expected signs
 * follow from the drone's position and its offset alone.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "drone_test_world.h"

namespace {
constexpr float kDt = EnemyWorld::kFrame;
}  // namespace

TEST(DronePursuit, TheHeroIsNoticedUpToFollowRangeOnEachAxisAndAnywhereByADroneWithATarget) {
  struct Case {
    const char* what;
    Vec2 droneAt;  // the hero is at the origin
    bool withTarget;
    bool inRange;
    Vec2 speed;
  };
  const float r = DroneWorld::kRange, c = DroneWorld::kChase;
  // Each sign points from the drone to the hero: from (1, 5) the hero is to the left and below,
  // which gives (-2, -2). Range is judged per axis, so (5, -5) still counts although it is about
  // 7.07 away in a straight line.
  const Case cases[] = {
      {"exactly at range on x", {-r, 0.5f}, false, true, {c, -c}},
      {"exactly at range on y", {1, r}, false, true, {-c, -c}},
      {"exactly at range on both", {r, -r}, false, true, {-c, c}},
      {"just beyond on x", {r + 0.01f, 0}, false, false, {0, 0}},
      {"just beyond on y", {0, -r - 0.01f}, false, false, {0, 0}},
      {"far away with a target", {40, 30}, true, true, {-c, -c}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    DroneWorld w;
    ASSERT_FALSE(w.hero->frozen);
    Drone* d = w.Flyer(k.droneAt, [&](Drone& drone, EnemyBase&) {
      if (k.withTarget) drone.lookAt = w.hero->gameObject();
    });
    EXPECT_EQ(d->sawPlayer, k.inRange);
    EXPECT_EQ(d->speed, Vec3(k.speed)) << "each axis at full speed, not normalised";
  }
}

TEST(DronePursuit, AHeroExactlyLevelOnAnAxisLeavesThatAxisStill) {
  DroneWorld w;
  Drone* d = w.Flyer({3, 0});
  EXPECT_EQ(d->speed, Vec3(-DroneWorld::kChase, 0, 0));
}

TEST(DronePursuit, TheAimIsRaisedByTheOffsetAndTheVelocityEasesInAndLagsATick) {
  DroneWorld w;
  Drone* d = w.Flyer({-3, 1}, [](Drone& drone, EnemyBase&) {
    drone.playerYOffset = 2;
    drone.easing = 2;
  });
  // The aim point is (0, 0 + 2), and minus the drone's (-3, 1) that leaves (3, 1).
  EXPECT_FLOAT_EQ(d->playerDifference.x, 3);
  EXPECT_FLOAT_EQ(d->playerDifference.y, 1) << "aims 2 above the hero, who is 1 below";
  EXPECT_EQ(d->speedSmooth, Vec3()) << "the first tick eases towards the speed it had before chasing";
  EXPECT_EQ(w.At(*d), Vec3(-3, 1));

  w.Frames(1);
  // One frame of easing from rest covers 0.02 * 2 of the way to full speed: 2 * 0.04 = 0.08 on
  // both axes.
  const float first = DroneWorld::kChase * kDt * 2;
  EXPECT_FLOAT_EQ(d->speedSmooth.x, first);
  EXPECT_FLOAT_EQ(d->speedSmooth.y, first);
  EXPECT_EQ(w.At(*d), Vec3(-3, 1)) << "it moves by the velocity left by the previous tick";

  w.Frames(1);
  EXPECT_FLOAT_EQ(w.At(*d).x, -3 + first * kDt);
  EXPECT_FLOAT_EQ(w.At(*d).y, 1 + first * kDt);

  float last = d->speedSmooth.x;
  for (int i = 0; i < 100; ++i) {
    w.Frames(1);
    // Stop before the drone draws level on x, since the speed grows steadily only while the hero
    // is still ahead.
    if (d->playerDifference.x <= 0.5f) break;
    EXPECT_GT(d->speedSmooth.x, last) << "it keeps gathering speed towards the hero";
    EXPECT_LT(d->speedSmooth.x, DroneWorld::kChase);
    last = d->speedSmooth.x;
  }
}

TEST(DronePursuit, AFrozenHeroHoldsAPursuingDroneButNotASinkingOne) {
  DroneWorld w;
  Drone* pursuing = w.Flyer({-2, 2});
  // Out of range with sawPlayer already set, so it starts as a drone that has lost the hero, with
  // no chase needed first.
  Drone* lost = w.Flyer({30, 10}, [](Drone& d, EnemyBase&) { d.sawPlayer = true; });
  w.Frames(20);
  w.hero->frozen = true;
  w.Frames(1);
  // The reference positions are taken one frame after the freeze, because a drone moves by the
  // velocity its previous tick left.
  const Vec3 held = w.At(*pursuing), sinking = w.At(*lost);
  w.Frames(30);
  EXPECT_EQ(w.At(*pursuing), held);
  EXPECT_EQ(pursuing->velocity, Vec3());
  EXPECT_LT(w.At(*lost).y, sinking.y);
  EXPECT_EQ(w.At(*lost).x, sinking.x);

  w.hero->frozen = false;
  // Two frames are needed: the first tick builds up velocity again and the second moves by it.
  w.Frames(2);
  EXPECT_GT(w.At(*pursuing).x, held.x) << "it sets off again once the hero is free";
}

TEST(DronePursuit, ADroneThatLostTheHeroSinksToItsLevelThenHoversAndAnIdleOneNeverMoves) {
  DroneWorld w;
  Drone* lost = w.Flyer({20, 0.1f}, [](Drone& d, EnemyBase&) {
    d.sawPlayer = true;
    d.easing = 50;  // the eased speed is the speed at once
  });
  Drone* idle = w.Flyer({-20, 8});
  EXPECT_EQ(lost->speed, Vec3(0, -0.05f, 0));
  // 200 frames are 4 seconds, enough to sink 0.2 at 0.05 a second, twice the 0.1 it starts above
  // the hero.
  w.Frames(200);
  EXPECT_EQ(lost->speed, Vec3()) << "level with the hero again";
  EXPECT_NEAR(w.At(*lost).y, 0, 0.01f);
  const Vec3 hovering = w.At(*lost);
  w.Frames(50);
  EXPECT_NEAR(w.At(*lost).y, hovering.y, 1e-4f);
  EXPECT_FALSE(idle->sawPlayer);
  EXPECT_EQ(w.At(*idle), Vec3(-20, 8));
}

TEST(DronePursuit, TheSpeedDeviatesOnceAtCreationWithinItsBound) {
  DroneWorld w;
  // Both start outside the possible 1.5 to 2.5, so the first drone replaces them.
  float lowest = 10, highest = -10;
  for (int i = 0; i < 12; ++i) {
    Drone* d = w.Flyer({50, 50.0f + static_cast<float>(i)},
                       [](Drone& drone, EnemyBase&) { drone.maxSpeedDeviation = 0.5f; });
    const float multiplier = d->speedMultiplier;
    w.Frames(1);
    EXPECT_EQ(d->speedMultiplier, multiplier);
    lowest = std::min(lowest, multiplier);
    highest = std::max(highest, multiplier);
  }
  EXPECT_GE(lowest, DroneWorld::kChase - 0.5f);
  EXPECT_LE(highest, DroneWorld::kChase + 0.5f);
  EXPECT_LT(lowest, DroneWorld::kChase) << "it can be slower";
  EXPECT_GT(highest, DroneWorld::kChase) << "and faster";
}
