/*
 * Lets a drone near the hero drop bombs and counts them by name among the engine's objects. The
 * drone's counter grows by one tick at a time while it pursues a free hero in range; once past the
 * interval it resets and a bomb appears above the drone. The tests preset the counter to 10, so a
 * drop is due on the first tick unless something holds it back.
 */
#include <gtest/gtest.h>

#include <functional>

#include "drone_test_world.h"

namespace {

constexpr const char* kBomb = "TestBomb";

struct BomberWorld : DroneWorld {
  std::shared_ptr<Template> bomb = Template::FromJson({{"name", kBomb}}, "TestBomb");

  // A drone 3 units left of and 2 above the hero, dropping a bomb every 26 ticks
  // (a bomb once the counter passes 0.49 s, counted in 0.02 s ticks).
  Drone* Bomber(const std::function<void(Drone&)>& setUp = {}) {
    // The caller's setUp runs last and can override the bomber defaults. Flyer runs the first
    // pursuing tick itself, so a preset counter has already acted when the drone is returned.
    return Flyer({-3, 2}, [&](Drone& d, EnemyBase&) {
      d.shootsBomb = true;
      d.bomb = bomb;
      d.bombCounterMax = 0.49f;
      if (setUp) setUp(d);
    });
  }
  // The list follows the engine's object order, which the tests use to tell a later bomb from the
  // first.
  std::vector<GameObject*> Bombs() const {
    std::vector<GameObject*> out;
    for (auto& o : engine.objects())
      if (o->name == kBomb) out.push_back(o.get());
    return out;
  }
};

}  // namespace

TEST(DroneBombs, ACounterPresetAboveTheIntervalDropsAtOnceThenBombsFallOnTheTimer) {
  BomberWorld w;
  Drone* d = w.Bomber([&](Drone& drone) {
    drone.bombCounter = 10;
    drone.lookAt = w.hero->gameObject();  // turns the drone, which must not turn its bombs
  });
  ASSERT_EQ(w.Bombs().size(), 1u) << "on the first pursuing tick";
  EXPECT_EQ(d->bombCounter, 0);
  EXPECT_EQ(w.Bombs()[0]->transform().position(), w.At(*d) + Vec3(0, 1, 0)) << "one unit above the drone";

  // After 25 ticks the counter is at 0.50, but it is compared before it grows, so the bomb comes
  // on the 26th. The limit of 0.49 lies midway between two ticks, which keeps rounding from
  // shifting the drop.
  w.Frames(25);
  EXPECT_EQ(w.Bombs().size(), 1u);
  // Taken one tick before the drop. The drone still moves during that tick, hence the tolerance of
  // 0.05 below.
  const Vec3 dropAt = w.At(*d) + Vec3(0, 1, 0);
  w.Frames(1);
  ASSERT_EQ(w.Bombs().size(), 2u);
  GameObject* second = w.Bombs()[1];
  EXPECT_NE(d->transform().rotation(), 0);
  EXPECT_EQ(second->transform().rotation(), 0) << "unrotated";
  EXPECT_NEAR(second->transform().position().x, dropAt.x, 0.05f);
  EXPECT_NEAR(second->transform().position().y, dropAt.y, 0.05f);
  w.Frames(26);
  EXPECT_EQ(w.Bombs().size(), 3u);
}

TEST(DroneBombs, NoBombFallsAndTheCounterStandsUnlessTheDroneBombsAFreeHeroInRange) {
  struct Case {
    const char* what;
    std::function<void(BomberWorld&, Drone&)> setUp;
  };
  const Case cases[] = {
      {"not a bomber", [](BomberWorld&, Drone& d) { d.shootsBomb = false; }},
      {"hero out of range", [](BomberWorld&, Drone& d) { d.followRange = 1; }},
      {"hero frozen", [](BomberWorld& w, Drone&) { w.hero->frozen = true; }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    BomberWorld w;
    Drone* d = w.Bomber([&](Drone& drone) {
      drone.bombCounter = 10;
      k.setUp(w, drone);
    });
    // 60 ticks are more than two intervals. The counter has to stay at exactly 10, neither growing
    // nor resetting.
    w.Frames(60);
    EXPECT_TRUE(w.Bombs().empty());
    EXPECT_EQ(d->bombCounter, 10);
  }
}

TEST(DroneBombs, ADroneWithoutABombTemplateDropsNothingAndKeepsCounting) {
  BomberWorld w;
  Drone* d = w.Bomber([](Drone& drone) {
    drone.bomb = nullptr;
    drone.bombCounter = 10;
  });
  // The counter resets even though nothing could be dropped, then grows again: 10 ticks of 0.02 s
  // make 0.2.
  EXPECT_EQ(d->bombCounter, 0);
  w.Frames(10);
  EXPECT_NEAR(d->bombCounter, 0.2f, 1e-4f);
  EXPECT_TRUE(w.Bombs().empty());
}
