/*
 * Follows a gem pickup from lying still in a scene, or being thrown by a spawner, to being
 * collected by its solid body or by its trigger zone. ThrownGem builds the floor, the spawner and
 * one gem; the tests add a block on some layer and step frames until the gem amount changes or the
 * time is up. The zone opens about a second after the throw, and that delay tells the two ways of
 * collecting apart.
 */
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody2D.h"
#include "loot_test_world.h"

namespace {

const char* kBounce = "sounds/bounce.ogg";

// One gem thrown out of a spawner at (0, 1) over a ground floor.
struct ThrownGem : LootWorld {
  Bouncer* gem = nullptr;
  explicit ThrownGem(Vec2 at = {0, 1}) {
    Floor();
    Spawner(at, {"Gem"}, 1)->InstantiateObjects();
    gem = Named("Gem").front()->GetComponent<Bouncer>();
  }
  bool collected() const { return manager->gemAmount != 0; }
  // Frames until the gem is collected or the time runs out; returns the game time spent.
  float RunUntilCollected(float seconds) {
    float t = 0;
    // The time is tested before each frame, so the result is a whole number of frames and can pass
    // `seconds` by part of one.
    for (; t < seconds && !collected(); t += kFrame) Frames(1);
    return t;
  }
};

TEST(Bouncer, PlacedInASceneItStaysPutAndIsCollectableAtOnce) {
  LootWorld w;
  GameObject* gem = w.engine.Instantiate(LootWorld::Load("Gem"), Vec3{2, 3}, 0);
  w.Frames(30);
  auto* bouncer = gem->GetComponent<Bouncer>();
  EXPECT_EQ(bouncer->rb->bodyType, Rigidbody2D::BodyType::Kinematic);
  EXPECT_FALSE(gem->GetComponent<Collider>()->enabled()) << "the solid body is off";
  EXPECT_TRUE(bouncer->collectableTrigger->enabled());
  EXPECT_EQ(gem->transform().position(), Vec3(2, 3));
}

TEST(Bouncer, ALaunchedZoneCollectsOnlyAfterItsFirstSecond) {
  ThrownGem w;
  // A collector that the gem's body passes through: only the zone can take it.
  w.engine.System<PhysicsWorld>().IgnoreLayerCollision(LootWorld::kLoot, LootWorld::kCollector);
  GameObject* collector = w.Block("Collector", {0, 3}, {20, 8}, LootWorld::kCollector);
  collector->AddComponent<Rigidbody2D>()->bodyType = Rigidbody2D::BodyType::Kinematic;

  const float t = w.RunUntilCollected(2);
  EXPECT_GT(t, 1.0f);
  EXPECT_LT(t, 1.1f);
  // One gem of this fixture counts as 2, so a pickup taken twice would show 4.
  EXPECT_EQ(w.manager->gemAmount, 2) << "zone and bouncer heard the same touch: collected once";
  w.Frames(1);
  EXPECT_TRUE(w.Named("Gem").empty() && w.Named("GemZone").empty()) << "the whole pickup goes";
}

TEST(Bouncer, ItsBodyTouchingACollectorCollectsItAtAnyTime) {
  ThrownGem w;
  // The underside is at 2, one unit above the spawner, so the gem flies into it well before its
  // zone opens.
  w.Block("Ceiling", {0, 2.5f}, {20, 1}, LootWorld::kCollector);
  const float t = w.RunUntilCollected(2);
  EXPECT_LT(t, 0.5f);
  EXPECT_EQ(w.manager->gemAmount, 2);
}

TEST(Bouncer, OtherBodiesDoNotCollect) {
  ThrownGem w;
  // Same place and size as the collector of the zone test, but on layer 0; the 3 seconds also
  // cover the time after the zone has opened.
  w.Block("Wall", {0, 3}, {20, 8}, 0)->AddComponent<Rigidbody2D>()->bodyType =
      Rigidbody2D::BodyType::Kinematic;
  w.RunUntilCollected(3);
  EXPECT_FALSE(w.collected());
}

TEST(Bouncer, BouncesAreSilentAtFirstThenAsLoudAsTheImpactIsFast) {
  ThrownGem w({0, 0.35f});
  w.gem->GetComponent<AudioSource>()->SetVolume(0.5f);
  w.Frames(55);  // about 0.9 s of landing on the floor
  EXPECT_TRUE(w.OneShots(kBounce).empty());

  // 55 and 10 frames make about 1.08 s, just past the first second.
  w.Frames(10);
  ASSERT_TRUE(w.gem->collectableTrigger->enabled());
  for (float speed : {4.0f, 8.0f}) {
    w.audio().Clear();
    // Without gravity the gem meets the floor at the speed given here, so the volume can be
    // predicted.
    w.gem->rb->gravityScale = 0;
    w.gem->rb->SetPosition({0, 1.4f});
    w.gem->rb->SetVelocity({0, -speed});
    int frames = 0;
    while (w.OneShots(kBounce).empty() && ++frames < 60) w.Frames(1);
    const auto shots = w.OneShots(kBounce);
    ASSERT_EQ(shots.size(), 1u) << speed;
    // The source's volume times a tenth of the speed: 0.2 at speed 4 and 0.4 at speed 8.
    EXPECT_NEAR(shots[0].volume, 0.5f * speed / 10, 0.01f) << speed;
    EXPECT_GT(w.gem->rb->velocity().y, 0) << "the bouncy material throws it back up";
  }
}

}  // namespace
