/*
 * Follows single drones through a limited life span, homing flight and being hit. A hit sets both
 * the target speed and the eased speed to a throw; the chase then resets the target, and the eased
 * speed follows it over time. The same hit starts a recovery time in which further hits are
 * refused.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "drone_test_world.h"

TEST(DroneLife, ADroneWithALifeSpanDiesWhenItRunsOutAndOneWithoutNeverDoes) {
  DroneWorld w;
  Drone* mortal = w.Flyer({30, 30}, [](Drone& d, EnemyBase&) { d.lifeSpan = 0.5f; });
  Drone* lasting = w.Flyer({-30, 30});
  // A Ref turns false once the object is gone. The raw mortal pointer must not be used after that.
  Ref<GameObject> body = mortal->gameObject();
  // A span of 0.5 s is 25 ticks. Checking after 22 and again after 28 leaves room for ticks spent
  // while the drones were set up.
  w.Frames(22);
  ASSERT_TRUE(body);
  // Full health shortly before the end: the span does not wear the drone down.
  EXPECT_EQ(mortal->enemyBase->health, 3);
  w.Frames(6);
  EXPECT_FALSE(body);
  w.Frames(500);
  EXPECT_TRUE(lasting->gameObject()->live());
  EXPECT_EQ(lasting->lifeSpanCounter, 0);
}

TEST(DroneLife, ABombDroneHomesOnTheHeroFromAnyDistanceAndFacesItsFlight) {
  DroneWorld w;
  Drone* bomb = w.Flyer({-30, 12}, [](Drone& d, EnemyBase& e) {
    e.isBomb = true;
    // A range of 0 would keep an ordinary drone from chasing, so any approach comes from isBomb.
    d.followRange = 0;
    d.speedMultiplier = 3;
  });
  Drone* plain = w.Flyer({30, 12});
  EXPECT_EQ(bomb->lookAt.get(), w.hero->gameObject());
  EXPECT_TRUE(bomb->sawPlayer);
  for (int i = 0; i < 100; ++i) {
    w.Frames(1);
    const Vec2 flight = bomb->velocity.xy().Normalized();
    // The drone's local down direction in world space. It has to match the flight direction on
    // each tick, not just at the end.
    const Vec2 down = bomb->transform().TransformPoint({0, -1}) - w.At(*bomb).xy();
    EXPECT_NEAR(down.x, flight.x, 1e-4f);
    EXPECT_NEAR(down.y, flight.y, 1e-4f);
  }
  EXPECT_GT(w.At(*bomb).x, -30);
  EXPECT_LT(w.At(*bomb).y, 12);
  EXPECT_EQ(plain->transform().rotation(), 0) << "a drone with nothing to look at keeps upright";
}

TEST(DroneLife, AHitThrowsTheDroneAwayAndUpThenItCurvesBackToTheHero) {
  DroneWorld w;
  Drone* d =
      w.Flyer({3, 1}, [](Drone& drone, EnemyBase&) { drone.followRange = 10; });  // thrown, it stays in range
  ASSERT_FALSE(w.hero->recovering);
  // A stale value, so that the 0 expected below can only come from the hit.
  w.hero->recoveryCounter = 1.5f;
  w.Hit(*d, 1);
  EXPECT_EQ(d->enemyBase->health, 2);
  EXPECT_EQ(d->speedSmooth, Vec3(5, 4));
  EXPECT_EQ(d->speed, Vec3(5, 4));
  EXPECT_TRUE(d->recovering);
  EXPECT_EQ(d->recoveryCounter, 0);
  EXPECT_TRUE(w.hero->recovering) << "hitting a drone opens a fresh window for the hero";
  EXPECT_EQ(w.hero->recoveryCounter, 0);

  const Vec3 hitAt = w.At(*d);
  w.Frames(1);
  EXPECT_EQ(d->speed.x, -DroneWorld::kChase) << "the chase takes over the target at once";
  EXPECT_FLOAT_EQ(d->speedSmooth.x, 5) << "but the eased speed keeps the throw";
  float farthest = hitAt.x, highest = hitAt.y;
  for (int i = 0; i < 250; ++i) {
    // 250 ticks are 5 s, long enough for the throw to fade and the chase to carry the drone back
    // past the point of the hit.
    w.Frames(1);
    farthest = std::max(farthest, w.At(*d).x);
    highest = std::max(highest, w.At(*d).y);
  }
  EXPECT_GT(farthest, hitAt.x + 2) << "thrown away from the attacker";
  EXPECT_GT(highest, hitAt.y + 1) << "and up";
  EXPECT_LT(w.At(*d).x, hitAt.x) << "then back after the hero";
}

TEST(DroneLife, AHitDroneIgnoresHitsForItsRecoveryTimeFromTheHitWhateverTheTimerShowed) {
  DroneWorld w;
  Drone* d = w.Flyer({30, 30});
  w.Frames(10);
  EXPECT_GT(d->recoveryCounter, 0) << "the timer runs without a hit";
  EXPECT_FALSE(d->recovering);
  // Close to the end of the recovery time. If the hit did not restart the timer, the drone would
  // be open again long before the 50 ticks below are over.
  d->recoveryCounter = 1.9f;
  w.Hit(*d, -1);
  EXPECT_EQ(d->speedSmooth, Vec3(-5, 4));
  w.Frames(50);
  w.Hit(*d, -1);
  EXPECT_EQ(d->enemyBase->health, 2) << "refused while recovering";
  EXPECT_TRUE(d->recovering);
  // 50 + 55 ticks make 2.1 s since the first hit, enough for the recovery to end, and the third
  // hit counts again: health goes 3, 2, 2, 1.
  w.Frames(55);
  EXPECT_FALSE(d->recovering);
  w.Hit(*d, -1);
  EXPECT_EQ(d->enemyBase->health, 1);
}
