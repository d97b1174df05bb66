/*
 * Puts boxes around a drone and checks which speed its ground probes leave it with. The drone
 * first aims at the hero, then walls to the side reverse its horizontal speed and ground below
 * turns sinking into climbing. The probes run right, left and down, so a later hit overrides an
 * earlier one. Boxes have to exist before the drone, whose first tick comes with its creation.
 */
#include <gtest/gtest.h>

#include <vector>

#include "drone_test_world.h"

namespace {

// The layer defaults to the one the probes look for; a case names another layer to make its box
// invisible to them.
struct Box {
  Vec2 centre, size;
  int layer = EnemyWorld::kGroundLayer;
};

}  // namespace

// The probes start 1 unit above the drone and reach 5 units; the hero is at the origin.
TEST(DroneGround, ProbesTurnTheChaseAwayFromWallsAndLiftItOffTheGround) {
  const float c = DroneWorld::kChase;
  struct Case {
    const char* what;
    Vec2 droneAt;
    std::vector<Box> boxes;
    bool avoid;
    Vec2 speed;
    // rayCastHit keeps only the newest probe, so a wall that turned the drone still leaves this
    // false.
    bool lastProbeHit;
  };
  // The reach case works out as follows: the box at 2.6 is 1 wide, so its near face is at 2.1,
  // which is 5.1 from the drone at -3 and just over the 5 units. In the ground case the probe
  // starts at height 4 and meets the box top at 1.
  const Case cases[] = {
      {"wall ahead on the right", {-3, 0}, {{{-1, 1}, {1, 1}}}, true, {-c, 0}, false},
      {"wall ahead on the left", {3, 0}, {{{1, 1}, {1, 1}}}, true, {c, 0}, false},
      {"walls on both sides: the left one is tested last",
       {-3, 0},
       {{{-1, 1}, {1, 1}}, {{-5, 1}, {1, 1}}},
       true,
       {c, 0},
       false},
      {"ground below while diving: climbs at the chase speed",
       {-3, 3},
       {{{-3, 0.5f}, {4, 1}}},
       true,
       {c, c},
       true},
      {"wall beyond the probes' reach", {-3, 0}, {{{2.6f, 1}, {1, 1}}}, true, {c, 0}, false},
      {"wall on a layer the probes do not see", {-3, 0}, {{{-1, 1}, {1, 1}, 0}}, true, {c, 0}, false},
      {"avoidance switched off", {-3, 0}, {{{-1, 1}, {1, 1}}}, false, {c, 0}, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    DroneWorld w;
    for (const Box& b : k.boxes) w.Ground(b.centre, b.size, b.layer);
    Drone* d = w.Flyer(k.droneAt, [&](Drone& drone, EnemyBase&) { drone.avoidGround = k.avoid; });
    EXPECT_EQ(d->speed, Vec3(k.speed));
    EXPECT_EQ(static_cast<bool>(d->rayCastHit), k.lastProbeHit) << "the downward probe is the latest";
  }
}

// Both drones have seen the hero but are too far away to chase. Climbing uses the size of the
// horizontal speed, here 0, so ground below only stops the first one, while the second sinks at
// 0.05.
TEST(DroneGround, ASinkingDroneStopsOnTouchingGroundBelow) {
  DroneWorld w;
  w.Ground({20, 0}, {2, 1});
  Drone* d = w.Flyer({20, 3}, [](Drone& drone, EnemyBase&) {
    drone.sawPlayer = true;
    drone.avoidGround = true;
  });
  EXPECT_EQ(d->speed, Vec3()) << "its horizontal speed is 0, so it neither sinks nor climbs";
  Drone* free = w.Flyer({-20, 3}, [](Drone& drone, EnemyBase&) {
    drone.sawPlayer = true;
    drone.avoidGround = true;
  });
  EXPECT_EQ(free->speed, Vec3(0, -0.05f, 0));
}

TEST(DroneGround, TheDronesOwnCollidersAreNeverGround) {
  DroneWorld w;
  Drone* d = w.Flyer({-3, 3}, [](Drone& drone, EnemyBase&) {
    // With its own collider on the ground layer, a probe that counted it would turn the dive into
    // a climb. The expected speed is still down and to the right, towards the hero.
    drone.gameObject()->SetLayer(EnemyWorld::kGroundLayer);
    drone.avoidGround = true;
    drone.rayCastOffsetY = 0.6f;  // just above its own circle, so the downward probe crosses it
  });
  EXPECT_FALSE(d->rayCastHit);
  EXPECT_EQ(d->speed, Vec3(DroneWorld::kChase, -DroneWorld::kChase, 0));
}
