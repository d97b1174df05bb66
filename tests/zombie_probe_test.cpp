/*
 * Places a walker among small pieces of ground and checks what its wall and ledge probes make of
 * them. Each case builds a fresh EnemyWorld, applies its scenery functions, adds the walker and
 * runs frames. The first test reads the direction after a single frame; the second watches 20
 * frames for a chaser's jump, through its upward speed and the sounds the headless audio recorded.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "enemy_test_world.h"

namespace {

using Type = Zombie::EnemyType;
constexpr const char* kJumpSound = "sounds/zombie_jump.ogg";
constexpr const char* kStepSound = "sounds/zombie_step.ogg";

// The walker stands centred at (0, 0.5) with its feet on y = 0: wall probes reach 1 unit
// either way (0.5 past its sides), ledge probes start 0.6 to either side and look 2 down.
using Scenery = std::function<void(EnemyWorld&)>;
const Scenery kFloor = [](EnemyWorld& w) { w.Ground({0, -0.5f}, {20, 1}); };
// Centre, then size: the wall spans x 0.9 to 1.1, so its near face lies just inside the 1-unit
// reach of the wall probe.
const Scenery kWallRight = [](EnemyWorld& w) { w.Ground({1, 0.5f}, {0.2f, 1}); };
const Scenery kWallLeft = [](EnemyWorld& w) { w.Ground({-1, 0.5f}, {0.2f, 1}); };
// Floor that ends at x = 0.3, between the walker's middle and its right ledge probe.
const Scenery kLedgeRight = [](EnemyWorld& w) { w.Ground({-4.85f, -0.5f}, {10.3f, 1}); };
const Scenery kLedgeLeft = [](EnemyWorld& w) { w.Ground({4.85f, -0.5f}, {10.3f, 1}); };
// Fills x 0.3 to 2.7 level with the floor, right where kLedgeRight ends, so only its layer can
// make the ledge probe see a drop there.
const Scenery kCollectorRight = [](EnemyWorld& w) {
  w.Ground({1.5f, -0.5f}, {2.4f, 1}, EnemyWorld::kCollectorLayer);
};
// The top is at y -49.5: out of reach for a probe looking 2 down, within reach for one looking 200
// down. The abyss floor's top at -249.5 is beyond both.
const Scenery kLowFloorRight = [](EnemyWorld& w) { w.Ground({6, -50}, {12, 1}); };
const Scenery kAbyssFloorRight = [](EnemyWorld& w) { w.Ground({6, -250}, {12, 1}); };

struct ProbeCase {
  const char* what;
  std::vector<Scenery> scenery;
  Type type;
  bool chasing;  // hero far to the right
  float startDirection;
  float direction;  // after one frame tick
};

Zombie* Place(EnemyWorld& w, const ProbeCase& c) {
  for (const Scenery& s : c.scenery) s(w);
  return w.Walker(c.type, {0, 0.5f}, [&](Zombie& z, EnemyBase&) {
    // Chasers start with 2 as well, so the 200 expected after the frame shows that the walker
    // raised it itself.
    z.rayCastHeight = 2;
    z.followPlayer = c.chasing;
    z.direction = c.startDirection;
  });
}

}  // namespace

TEST(ZombieProbes, TurnAtWallsAndDropsInProbeOrderAndChasersLookTwoHundredUnitsDown) {
  // Between two walls the walker ends up heading right whichever way it started: heading right,
  // the right wall turns it to -1 and the left wall, applied later, turns it back to 1. A ledge
  // sets the direction away from itself, so a walker already leaving it keeps its heading.
  const ProbeCase cases[] = {
      {"open floor", {kFloor}, Type::Bug, false, 1, 1},
      {"wall right", {kFloor, kWallRight}, Type::Bug, false, 1, -1},
      {"wall left", {kFloor, kWallLeft}, Type::Bug, false, -1, 1},
      {"walls both sides, heading right", {kFloor, kWallRight, kWallLeft}, Type::Bug, false, 1, 1},
      {"walls both sides, heading left", {kFloor, kWallRight, kWallLeft}, Type::Bug, false, -1, 1},
      {"ledge right", {kLedgeRight}, Type::Bug, false, 1, -1},
      {"ledge right, heading left", {kLedgeRight}, Type::Bug, false, -1, -1},
      {"ledge left", {kLedgeLeft}, Type::Bug, false, -1, 1},
      {"collector floor right is a drop", {kLedgeRight, kCollectorRight}, Type::Bug, false, 1, -1},
      {"patroller at a 50-unit drop", {kLedgeRight, kLowFloorRight}, Type::Bug, false, 1, -1},
      {"chaser at a 50-unit drop walks on", {kLedgeRight, kLowFloorRight}, Type::Zombie, true, 1, 1},
      {"chaser at a 250-unit drop", {kLedgeRight, kAbyssFloorRight}, Type::Zombie, true, 1, -1},
      {"chaser ignores walls for turning", {kFloor, kWallRight}, Type::Zombie, true, 1, 1},
      {"dormant zombie walks away from a wall", {kFloor, kWallRight}, Type::Zombie, false, 1, -1},
  };
  for (const ProbeCase& c : cases) {
    SCOPED_TRACE(c.what);
    EnemyWorld w;
    Zombie* z = Place(w, c);
    w.Frames(1);
    EXPECT_EQ(z->direction, c.direction);
    EXPECT_EQ(z->rayCastHeight, c.chasing ? 200 : 2);
  }
}

TEST(ZombieProbes, AChaserJumpsAtAWallOnlyWhenGroundedAndOnlyOnTheSideItHeadsFor) {
  struct Case {
    const char* what;
    std::vector<Scenery> scenery;
    bool jumps;
  };
  const Case cases[] = {
      {"wall ahead", {kFloor, kWallRight}, true},
      {"wall behind", {kFloor, kWallLeft}, false},
      {"wall ahead, in the air", {kWallRight}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EnemyWorld w;
    for (const Scenery& s : c.scenery) s(w);
    Zombie* z = w.Walker(Type::Zombie, {0, 0.5f}, [&](Zombie& zombie, EnemyBase&) {
      zombie.followPlayer = true;
      std::string error;
      zombie.jumpSound = Assets::Get<AudioClip>(kJumpSound, error);
      zombie.stepSound = Assets::Get<AudioClip>(kStepSound, error);
      // The case with a single piece of scenery is the one without a floor. Without gravity the
      // walker stays level with the wall, so a missing jump comes from not being grounded and not
      // from having fallen past it.
      if (c.scenery.size() == 1) zombie.gravityModifier = 0;  // hovering beside the wall
    });
    float highest = 0;
    for (int i = 0; i < 20; ++i) {
      w.Frames(1);
      // Gravity eats into the upward speed after take-off, so the peak is kept rather than the
      // value of the last frame.
      highest = std::max(highest, z->velocity.y);
    }
    EXPECT_EQ(w.Shots(kJumpSound, "Zombie") > 0, c.jumps);
    // Each jump plays one step sound too; in the cases without a jump both counts must be 0.
    EXPECT_EQ(w.Shots(kStepSound, "Zombie"), w.Shots(kJumpSound, "Zombie"));
    if (!c.jumps) continue;
    EXPECT_GT(highest, 6) << "the take-off speed, less a step of gravity";
    std::vector<std::string> order;
    for (const auto& call : w.audio().calls())
      if (call.kind == HeadlessAudio::Kind::OneShot) {
        order.emplace_back(call.clip);
        EXPECT_GE(call.pitch, 0.6f);
        EXPECT_LE(call.pitch, 1.0f);
      }
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(order[0], kJumpSound);
    EXPECT_EQ(order[1], kStepSound);
  }
}
