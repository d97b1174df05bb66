/*
 * Tests a kinematic body that does its own moving: it adds gravity to its velocity, casts its
 * shape ahead of a move and stops one skin short of what it meets. In a frame, ComputeVelocity
 * first sets the wanted sideways speed; the physics step then turns that into a move along the
 * tangent of the last ground touched and adds the vertical move. BodyWorld builds floors, slopes
 * and platforms from the height of their surface, and one frame here is one step of 0.02 s.
 */
#include <gtest/gtest.h>

#include "engine/content/SceneLoader.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PlatformEffector2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "physics/PhysicsObject.h"
#include "physics_test_support.h"

namespace {
// A body that wants to walk at a set speed.
struct Walker : PhysicsObject {
  Vec2 wanted;
  // Starts at a value other than zero, so that finding zero later proves both that ComputeVelocity
  // ran and that the target had been cleared before it.
  Vec2 seenTarget{-1, -1};
  void ComputeVelocity() override {
    seenTarget = targetVelocity;
    targetVelocity = wanted;
  }
};

// Replaces the body's creation step, as the hero and the walking enemies do.
struct OwnCreation : PhysicsObject {
  // Left empty, so the base's set-up of the contact filter does not run.
  void OnCreate() override {}
};

constexpr float kDt = 0.02f;
constexpr float kSkin = PhysicsObject::shellRadius;

struct BodyWorld : PhysicsFixture {
  // A 1 x 1 kinematic body whose bottom is at `feet`.
  template <class T = Walker>
  T* Spawn(Vec2 at, int layer = 0) {
    // `at` is the centre of the box, so the feet are half a unit below it. Feet() takes off the
    // same half.
    GameObject* o = Object("Walker", at, layer);
    Body(o, Rigidbody2D::BodyType::Kinematic);
    Box(o, {1, 1});
    T* w = o->AddComponent<T>();
    o->SetActive(true);
    return w;
  }
  static float Feet(const PhysicsObject* w) { return w->transform().position().y - 0.5f; }
  static float X(const PhysicsObject* w) { return w->transform().position().x; }
  GameObject* Floor(float top, float x = 0, float width = 40) {
    return Wall("Floor", {x, top - 0.5f}, {width, 1});
  }
  GameObject* OneWay(float top, float x = 0) {
    GameObject* p = Wall("Platform", {x, top - 0.1f}, {4, 0.2f});
    p->AddComponent<PlatformEffector2D>();
    return p;
  }
  // A slope rising to the right, ground normal (-0.6, 0.8).
  GameObject* Slope(Vec2 foot, float run) {
    GameObject* s = Object("Slope", foot);
    // The surface rises 3 for every 4 across, so its tangent is (0.8, 0.6) and its normal is at a
    // right angle to that. The two points at -1 only give the shape some depth.
    s->AddComponent<PolygonCollider2D>()->points = {{0, 0}, {run, 0.75f * run}, {run, -1}, {0, -1}};
    s->SetActive(true);
    return s;
  }
  void Land(Walker* w) {
    // Gives up after 200 steps, which are 4 s, so a body that falls past the ground fails the test
    // instead of hanging it.
    for (int i = 0; i < 200 && !w->grounded; ++i) Frames(1);
    // A failed assertion leaves only this helper; the test that called it goes on.
    ASSERT_TRUE(w->grounded);
  }
};

struct PhysicsObjectTest : ::testing::Test, BodyWorld {};
}  // namespace

TEST_F(PhysicsObjectTest, FieldsDefaultsAndContentTable) {
  PhysicsObject body;
  EXPECT_EQ(body.minGroundNormalY, 0.65f);
  EXPECT_EQ(body.gravityModifier, 1);
  EXPECT_EQ(body.groundNormal, Vec2{});
  EXPECT_FALSE(body.contactFilter.useLayerMask);
  EXPECT_FALSE(body.contactFilter.useTriggers);
  EXPECT_EQ(body.hitBuffer.size(), 16u);
  EXPECT_GE(body.hitBufferList.capacity(), 16u);

  auto built =
      SceneLoader::BuildSceneJson(nlohmann::json::parse(R"({"objects": [{"name": "Body", "components": [
      {"type": "Rigidbody2D", "bodyType": "Kinematic"}, {"type": "BoxCollider2D", "size": [1, 2]},
      {"type": "PhysicsObject", "minGroundNormalY": 0.5, "gravityModifier": 2}]}]})"),
                                  "inline.json");
  ASSERT_TRUE(built.ok()) << built.error;
  auto* loaded = built.objects[0]->GetComponent<PhysicsObject>();
  EXPECT_EQ(loaded->minGroundNormalY, 0.5f);
  EXPECT_EQ(loaded->gravityModifier, 2);
  EXPECT_EQ(built.objects[0]->GetComponent<Rigidbody2D>()->bodyType, Rigidbody2D::BodyType::Kinematic);
}

TEST_F(PhysicsObjectTest, FallsLandsOneSkinAboveTheFloorAndKeepsItsHorizontalSpeed) {
  Floor(0);
  Walker* w = Spawn({0, 3});
  Frames(1);
  EXPECT_EQ(w->seenTarget, Vec2{}) << "the target is reset before ComputeVelocity";
  EXPECT_NEAR(w->velocity.y, -9.81f * kDt, 1e-5f);
  Land(w);
  EXPECT_NEAR(Feet(w), kSkin, 1e-4f);
  EXPECT_EQ(w->velocity.y, 0);
  // The squared length of the difference is compared, so 1e-10 allows the normal to be off by
  // 0.00001.
  EXPECT_LT((w->groundNormal - Vec2{0, 1}).SqrMagnitude(), 1e-10f);
  w->wanted = {3, 0};
  const float x = X(w);
  Frames(10);
  EXPECT_TRUE(w->grounded);
  EXPECT_NEAR(X(w) - x, 3 * kDt * 10, 1e-3f);
  EXPECT_NEAR(Feet(w), kSkin, 1e-4f) << "walking keeps the skin";
}

TEST_F(PhysicsObjectTest, CannotMoveSidewaysBeforeFirstGroundContactAndIgnoresSidewaysGravity) {
  Floor(0);
  world().SetGravity({5, -9.81f});
  Walker* w = Spawn({0, 3});
  w->wanted = {4, 0};
  Frames(10);
  EXPECT_EQ(X(w), 0);
  // Before the first contact the ground normal is zero, and so is the tangent made from it: the
  // speed is set but moves nothing. The sideways gravity of 5 adds nothing to the 4 either.
  EXPECT_EQ(w->velocity.x, 4) << "the wish is there, the move is not";
  Land(w);
  Frames(1);
  EXPECT_GT(X(w), 0);
}

TEST_F(PhysicsObjectTest, LandingOnASlopeKeepsPartOfTheFallThenFollowsItsTangent) {
  Slope({-10, -7.5f}, 20);  // the surface passes through (0, 0)
  Walker* w = Spawn({0.3f, 3});
  float before = 0;
  while (!w->grounded) {
    // Remembers the speed before the step that lands, since that step already changes it.
    before = w->velocity.y;
    Frames(1);
  }
  EXPECT_NEAR(w->groundNormal.x, -0.6f, 1e-4f);
  EXPECT_NEAR(w->groundNormal.y, 0.8f, 1e-4f);
  // Landing removes the part of the velocity that points into the slope. For a fall v that part is
  // 0.8 v along the normal, whose upward share is 0.64 v, so 0.36 v is left.
  EXPECT_NEAR(w->velocity.y, (before - 9.81f * kDt) * (1 - 0.64f), 1e-4f);
  Land(w);
  for (int i = 0; i < 20; ++i) Frames(1);  // settle
  w->wanted = {2, 0};
  const Vec2 start = w->transform().position().xy();
  Frames(1);
  const Vec2 step = w->transform().position().xy() - start;
  // Only the horizontal share of the tangent counts: 0.8 * 2 * 0.02 = 0.032 in a step.
  EXPECT_NEAR(step.x, 0.8f * 2 * kDt, 2e-3f);
  EXPECT_GT(step.y, 0) << "walks up the slope";
}

TEST_F(PhysicsObjectTest, KeepsMovingAlongTheLastGroundTangentInTheAir) {
  Walker* w = Spawn({0, 10});
  // Set by hand, as there is no ground in this world. The tangent is then (0.8, 0.6), so a wish of
  // 5 moves the body 0.08 across and 0.06 up in a step, less about 0.004 of fall.
  w->groundNormal = {-0.6f, 0.8f};
  w->wanted = {5, 0};
  Frames(1);  // the frame tick sets the wish, then the step moves
  const Vec2 p = w->transform().position().xy();
  const float fall = -9.81f * kDt * kDt;
  EXPECT_NEAR(p.x, 0.8f * 5 * kDt, 1e-5f);
  EXPECT_NEAR(p.y, 10 + 0.6f * 5 * kDt + fall, 1e-5f);
  EXPECT_FALSE(w->grounded);
}

TEST_F(PhysicsObjectTest, OneWayPlatforms) {
  struct Case {
    const char* what;
    Vec2 start;
    Vec2 velocity;
    Vec2 wanted;
    bool landsOnIt;
  };
  // The starts give the height of the feet. The platform fills x from -2 to 2 and y from -0.2 to
  // 0, and a body standing on the floor at -1 has its head just above 0, so walking right takes it
  // into the platform's left side.
  const Case cases[] = {
      {"jumping up through it", {0, -1 + kSkin}, {0, 9}, {}, true},
      {"falling onto its top", {0, 2}, {}, {}, true},
      {"walking into its side", {-3, -1 + kSkin}, {}, {4, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BodyWorld f;
    f.Floor(-1);
    f.OneWay(0);
    Walker* w = f.Spawn(c.start + Vec2{0, 0.5f});
    w->velocity = c.velocity;
    // Without a ground normal the walker could not move sideways from its first step.
    w->groundNormal = {0, 1};
    w->wanted = c.wanted;
    bool onPlatform = false;
    for (int i = 0; i < 120; ++i) {
      f.Frames(1);
      // Once true it stays true. The height test tells the platform's top at 0 from the floor at
      // -1, where the body is grounded as well.
      onPlatform |= w->grounded && std::fabs(Feet(w) - kSkin) < 1e-3f;
      if (X(w) > 3) w->wanted = {};
    }
    EXPECT_EQ(onPlatform, c.landsOnIt);
    if (!c.landsOnIt) {
      EXPECT_GT(X(w), 1) << "passed through its side";
    }
  }
}

TEST_F(PhysicsObjectTest, OneWayPlatformWithARoundedTopLetsTheBodyThrough) {
  Floor(-3);
  // The circle's top is at 0. The body's left edge is at 0.3, so the corner comes down beside the
  // top, where the surface is already sloping.
  GameObject* bump = Object("Bump", {0, -1});
  bump->AddComponent<CircleCollider2D>()->radius = 1;
  bump->AddComponent<PlatformEffector2D>();
  bump->SetActive(true);
  Walker* w = Spawn({0.8f, 2});  // its corner meets the curve, whose normal leans
  Land(w);
  EXPECT_NEAR(Feet(w), -3 + kSkin, 1e-3f);
}

TEST_F(PhysicsObjectTest, CeilingStopsTheRiseAndWallStopsTheWalkOneSkinShort) {
  Floor(0);
  Wall("Ceiling", {0, 3.5f}, {10, 1});  // underside at 3
  Wall("Wall", {5.5f, 1}, {1, 2});      // left face at 5
  Walker* w = Spawn({0, 0.5f + kSkin});
  Land(w);
  // At this speed the body would rise about 7 units, so it is the ceiling at 3 that ends the
  // climb.
  w->velocity = {0, 12};
  for (int i = 0; i < 30 && w->velocity.y > 0; ++i) Frames(1);
  // The body is 1 high, so its head is at Feet + 1.
  EXPECT_NEAR(Feet(w) + 1, 3 - kSkin, 1e-3f);
  Land(w);
  w->wanted = {6, 0};
  // 100 steps at speed 6 would cover 12 units, far more than the way to the wall.
  for (int i = 0; i < 100; ++i) Frames(1);
  EXPECT_NEAR(X(w) + 0.5f, 5 - kSkin, 1e-3f);
  EXPECT_EQ(w->velocity.x, 0);
  EXPECT_LT((w->groundNormal - Vec2{0, 1}).SqrMagnitude(), 1e-10f) << "the wall is not ground";
}

TEST_F(PhysicsObjectTest, OnlySixteenContactsAreConsidered) {
  for (int i = 0; i < 20; ++i)
    Wall("Tile" + std::to_string(i), {static_cast<float>(i) * 0.25f - 2.4f, -0.5f}, {0.25f, 1});
  GameObject* o = Object("Wide", {0, 1});
  Body(o, Rigidbody2D::BodyType::Kinematic);
  // The box spans -3 to 3 and the 20 tiles lie between about -2.5 and 2.5, so it comes down on all
  // of them at once, four more than the buffer holds.
  Box(o, {6, 1});
  auto* w = o->AddComponent<Walker>();
  o->SetActive(true);
  Land(w);
  EXPECT_EQ(w->hitBufferList.size(), 16u);
  EXPECT_NEAR(Feet(w), kSkin, 1e-4f);
}

TEST_F(PhysicsObjectTest, TinyMovesSkipTheCastAndCannotSetGrounded) {
  Floor(0);
  Walker* w = Spawn({0, 0.5f + kSkin});
  Land(w);
  w->gravityModifier = 0.01f;  // each step now moves far less than 0.001
  w->velocity = {};
  const float y = Feet(w);
  // Grounded is cleared in each step and only a hit found by a cast sets it again. A move of about
  // 0.00004 is too short for a cast, so the body counts as in the air although the floor is right
  // below.
  Frames(1);
  EXPECT_FALSE(w->grounded);
  EXPECT_NEAR(Feet(w), y - 9.81f * 0.01f * kDt * kDt, 1e-7f) << "applied unchecked";
}

TEST_F(PhysicsObjectTest, ContactFilterSetUpAtCreationUnlessReplaced) {
  // Comes before the bodies are made, because the filter takes its layer mask from these settings
  // in the creation step.
  world().IgnoreLayerCollision(9, 8);
  Wall("Ground", {0, -0.5f}, {40, 1}, 8);
  Walker* filtered = Spawn({0, 2}, 9);
  auto* unfiltered = Spawn<OwnCreation>({5, 2}, 9);
  Frames(1);
  EXPECT_TRUE(filtered->contactFilter.useLayerMask);
  EXPECT_FALSE(filtered->contactFilter.layerMask.Contains(8));
  EXPECT_FALSE(unfiltered->contactFilter.useLayerMask);
  // Two seconds are enough for the filtered body to fall far below the ground and for the other to
  // land.
  Frames(100);
  EXPECT_LT(Feet(filtered), -1) << "falls through ground it does not collide with";
  EXPECT_NEAR(Feet(unfiltered), kSkin, 1e-4f) << "no layer filtering without the base creation step";
}
