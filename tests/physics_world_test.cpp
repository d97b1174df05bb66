/*
 * Checks the 2D physics against small scenes whose distances, speeds and callback orders can be
 * worked out by hand. A typical test builds objects inactive, sets their fields, switches them on,
 * and then either casts at once or runs fixed steps with Frames and reads what PhysicsRecorder
 * heard. Casts see SetPosition and SetEnabled without a step in between, while edits to transforms
 * or plain fields such as size, isTrigger and bodyType are given a step before they are checked.
 * The settings tests build their own Engine, because the content root is fixed when the engine is
 * constructed.
 */
#include <gtest/gtest.h>

#include <array>

#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "physics_test_support.h"

namespace {
// GoogleTest constructs a new fixture object for each test, so the engine and world inside
// PhysicsFixture start empty and no body, layer rule or listener carries over.
struct PhysicsWorldTest : ::testing::Test, PhysicsFixture {};

constexpr Vec2 kDown{0, -1};

// The squared difference must stay under 1e-10, so the normal may be off by at most about 1e-5.
// Comparing the whole vector checks the length as well as the direction: (0, 2) would fail.
void ExpectUp(Vec2 n) { EXPECT_LT((n - Vec2{0, 1}).SqrMagnitude(), 1e-10f) << n.x << ", " << n.y; }
}  // namespace

// Box2D's own cast stops a skin short, loses the normal when touching and misses
// overlaps; the body's cast reports the real distance and a unit normal in every case.
TEST_F(PhysicsWorldTest, BodyCastReportsTheTrueDistanceToTheSurface) {
  struct Case {
    const char* what;
    // Height of the mover's underside above the ground's top, which lies at y = 0; a negative gap
    // means the shapes overlap.
    float gap;
    float x;
    bool circle;
  };
  const Case cases[] = {{"apart", 0.5f, 0, false},
                        {"within the skin", 0.005f, 0, false},
                        {"touching", 0, 0, false},
                        {"overlapping", -0.1f, 0, false},
                        {"far from the origin", 0.01f, 1000, false},
                        {"circle", 0.5f, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A separate engine for each case keeps the ground and mover of earlier cases out of the cast.
    PhysicsFixture f;
    GameObject* ground = f.Wall("Ground", {c.x, -0.5f}, {10, 1});
    // Half the mover's height is 0.5, so its underside sits exactly at the gap: with a gap of 0.5
    // the centre is at 1 and the underside at 0.5. The circle case gets the same figure from the
    // collider's default radius.
    GameObject* mover = f.Object("Mover", {c.x, 0.5f + c.gap});
    Rigidbody2D* rb = f.Body(mover, Rigidbody2D::BodyType::Kinematic);
    if (c.circle)
      mover->AddComponent<CircleCollider2D>();
    else
      f.Box(mover, {1, 1});
    mover->SetActive(true);
    std::array<RayHit, 4> hits;
    ASSERT_EQ(rb->Cast(kDown, {}, hits, 1), 1);
    EXPECT_EQ(hits[0].collider->gameObject(), ground);
    // An overlap counts as distance zero, not as a negative distance: a gap of -0.1 expects 0.
    EXPECT_NEAR(hits[0].distance, std::max(c.gap, 0.0f), 1e-4f);
    ExpectUp(hits[0].normal);
    // When the shapes already overlap there is no single touching point on the surface, so the
    // point's height is checked only for the other cases.
    if (c.gap >= 0) {
      EXPECT_NEAR(hits[0].point.y, 0, 1e-3f);
    }
  }
}

TEST_F(PhysicsWorldTest, SlidingAlongOrLeavingASurfaceIsNoHit) {
  Wall("Ground", {0, -0.5f}, {10, 1});
  // The underside hangs at 0.01, close enough that a cast which ignored its direction could report
  // the ground even when moving sideways or up.
  GameObject* mover = Object("Mover", {0, 0.51f});
  Rigidbody2D* rb = Body(mover, Rigidbody2D::BodyType::Kinematic);
  Box(mover, {1, 1});
  mover->SetActive(true);
  std::array<RayHit, 4> hits;
  EXPECT_EQ(rb->Cast({1, 0}, {}, hits, 2), 0);
  EXPECT_EQ(rb->Cast({0, 1}, {}, hits, 2), 0);
  // The underside is now at -0.1. Moving up leads out of the ground and must stay free, or a
  // sunken body could never leave; moving down leads deeper and must still hit.
  rb->SetPosition({0, 0.4f});  // sunk into the ground
  EXPECT_EQ(rb->Cast({0, 1}, {}, hits, 2), 0);
  EXPECT_EQ(rb->Cast(kDown, {}, hits, 2), 1);
}

// A body's casts in a row share what the first found around it; whatever changes in
// the world between them (another body placed, a collider made or switched off, its own
// move) the next cast answers as a first one would.
TEST_F(PhysicsWorldTest, ABodysNextCastSeesWhatChangedSinceItsLast) {
  GameObject* mover = Object("Mover", {0, 0.5f});
  Rigidbody2D* rb = Body(mover, Rigidbody2D::BodyType::Kinematic);
  Box(mover, {1, 1});
  mover->SetActive(true);
  GameObject* other = Object("Other", {5, 0.5f});
  Rigidbody2D* otherBody = Body(other, Rigidbody2D::BodyType::Kinematic);
  Box(other, {1, 1});
  other->SetActive(true);
  std::array<RayHit, 4> hits;
  // Casts only 0.3 ahead and returns the first hit with its distance, or null and zero. No frame
  // runs anywhere in this test, so each change has to reach the next cast without the help of a
  // physics step.
  auto nearest = [&](Vec2 direction) -> std::pair<GameObject*, float> {
    const int n = rb->Cast(direction, {}, hits, 0.3f);
    return n > 0 ? std::pair{hits[0].collider->gameObject(), hits[0].distance} : std::pair{nullptr, 0.0f};
  };
  // The other box's near side is at 4.5 and the mover's right side at 0.5, a gap of 4 that the 0.3
  // cast cannot cross.
  EXPECT_EQ(nearest({1, 0}).first, nullptr);
  // The other box now begins at 1.1 - 0.5 = 0.6, which leaves 0.1 to the mover's side at 0.5.
  otherBody->SetPosition({1.1f, 0.5f});  // into the mover's path
  EXPECT_EQ(nearest({1, 0}).first, other);
  EXPECT_NEAR(nearest({1, 0}).second, 0.1f, 1e-4f);
  // The mover's right side goes to 0.55, halving the gap to 0.05. Surroundings remembered from the
  // old position must not give the old distance.
  rb->SetPosition({0.05f, 0.5f});  // its own move
  EXPECT_NEAR(nearest({1, 0}).second, 0.05f, 1e-4f);
  EXPECT_EQ(nearest(kDown).first, nullptr);
  // The floor's top is at -0.1 + 0.1 = 0, level with the mover's underside, so it is found as a
  // touching surface at distance zero.
  GameObject* floor = Wall("Floor", {0, -0.1f}, {4, 0.2f});  // made just below
  EXPECT_EQ(nearest(kDown).first, floor);
  floor->GetComponent<BoxCollider2D>()->SetEnabled(false);
  EXPECT_EQ(nearest(kDown).first, nullptr);
  other->GetComponent<BoxCollider2D>()->SetEnabled(false);
  EXPECT_EQ(nearest({1, 0}).first, nullptr);
}

// There are more candidates than room for them: twenty steps and the box on layer 9 compete for
// sixteen places. Step i has its top at -0.95 - 0.1 * i, so the higher the number, the farther it
// lies from the mover's underside at y = 0.
TEST_F(PhysicsWorldTest, BodyCastKeepsTheNearestHitsInOrderAndHonoursItsFilter) {
  for (int i = 0; i < 20; ++i)
    Wall("Step" + std::to_string(i), {static_cast<float>(i) * 0.5f - 5, -1.0f - static_cast<float>(i) * 0.1f},
         {0.4f, 0.1f});
  GameObject* zone = Object("Zone", {0, -0.3f});
  Box(zone, {20, 0.2f}, true);
  zone->SetActive(true);
  GameObject* other = Wall("OtherLayer", {0, -0.6f}, {20, 0.1f}, 9);
  GameObject* mover = Object("Mover", {0, 0.5f});
  Rigidbody2D* rb = Body(mover, Rigidbody2D::BodyType::Kinematic);
  // Twelve units wide, it spans x from -6 to 6 and so passes over all twenty steps, whose centres
  // run from -5 to 4.5.
  Box(mover, {12, 1});
  mover->SetActive(true);

  std::array<RayHit, 16> hits;
  ContactFilter everything;
  // The result is the number of hits written, limited by the size of the span, not the 21 solid
  // colliders in reach.
  ASSERT_EQ(rb->Cast(kDown, everything, hits, 10), 16);
  // Its top at -0.55 makes this the nearest solid surface, although it was created after the
  // steps. The zone is nearer still at 0.2, but a default filter leaves triggers out.
  EXPECT_EQ(hits[0].collider->gameObject(), other) << "trigger zones are never considered";
  for (size_t i = 1; i < hits.size(); ++i) EXPECT_LE(hits[i - 1].distance, hits[i].distance);
  // The box on layer 9 takes the first place and steps 0 to 14 the other fifteen. Keeping the
  // first sixteen found rather than the nearest sixteen could end with another step.
  EXPECT_EQ(hits[15].collider->gameObject()->name, "Step14");

  ContactFilter groundOnly;
  groundOnly.SetLayerMask(LayerMask::Only(0));
  ASSERT_GT(rb->Cast(kDown, groundOnly, hits, 10), 0);
  // With layer 9 masked out the nearest is Step0, at distance 0.95.
  EXPECT_EQ(hits[0].collider->gameObject()->name, "Step0");

  ContactFilter withTriggers;
  withTriggers.useTriggers = true;
  // Only useTriggers differs from the default filter, so the zone's top at -0.2 now comes first.
  ASSERT_GT(rb->Cast(kDown, withTriggers, hits, 10), 0);
  EXPECT_EQ(hits[0].collider->gameObject(), zone);
}

// Down the line x = 0 the tops are the punch zone at 4.4, the zone at 2.5 and the ground at 0. The
// expected distances are the ray's starting height minus one of these.
TEST_F(PhysicsWorldTest, RayCastOptions) {
  GameObject* ground = Wall("Ground", {0, -0.5f}, {10, 1}, 8);
  GameObject* zone = Object("Zone", {0, 2});
  Box(zone, {10, 1}, true);
  zone->SetActive(true);
  GameObject* hero = Object("Hero", {0, 5});
  Rigidbody2D* heroBody = Body(hero, Rigidbody2D::BodyType::Kinematic);
  Box(hero, {1, 1});
  GameObject* punch = Object("Punch", {0, 4.2f});  // a zone carried by the hero's body
  // Parenting keeps the world position, so the punch stays at y = 4.2. Having no Rigidbody2D of
  // its own, it belongs to the hero's body, which is why ignoreBody skips it together with the
  // hero's box.
  punch->transform().SetParent(&hero->transform());
  Box(punch, {1, 0.4f}, true);
  hero->SetActive(true);
  punch->SetActive(true);

  struct Case {
    const char* what;
    Vec2 origin;
    float length;
    RayQuery query;
    GameObject* expected;
    float distance;
  };
  RayQuery noTriggers;
  noTriggers.hitTriggers = false;
  RayQuery skipHero;
  skipHero.ignoreBody = heroBody;
  RayQuery skipHeroNoTriggers = skipHero;
  skipHeroNoTriggers.hitTriggers = false;
  RayQuery notGround;
  notGround.layerMask = LayerMask::All().Without(8);
  notGround.hitTriggers = false;
  const Case cases[] = {
      {"from inside the hero reports what lies below it", {0, 5}, PhysicsWorld::kUnlimited, {}, punch, 0.6f},
      {"skipping the hero's own colliders", {0, 5}, PhysicsWorld::kUnlimited, skipHero, zone, 2.5f},
      {"and trigger zones", {0, 5}, PhysicsWorld::kUnlimited, skipHeroNoTriggers, ground, 5},
      {"too short", {0, 1}, 0.5f, {}, nullptr, 0},
      {"just long enough", {0, 1}, 1.001f, {}, ground, 1},
      {"ground masked out", {0, 1}, PhysicsWorld::kUnlimited, notGround, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RayHit hit = world().RayCast(c.origin, kDown, c.length, c.query);
    // A missed ray converts to false and has no collider to read, so the null check must come
    // before the collider is used.
    EXPECT_EQ(hit ? hit.collider->gameObject() : nullptr, c.expected);
    if (!hit) continue;
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    EXPECT_NEAR(hit.point.y, c.origin.y - c.distance, 1e-4f);
    ExpectUp(hit.normal);
  }
}

// Rays cast together must agree with each ray cast alone, down to which of equally near
// colliders is named, in a scene of ties, seams, zones, layers and a body to see past.
TEST_F(PhysicsWorldTest, RaysCastTogetherReportWhatEachReportsAlone) {
  Wall("Floor", {0, -0.5f}, {12, 1}, 8);
  Wall("Step", {2, -0.25f}, {2, 1.5f}, 8);    // standing in the floor
  // Both tops lie at y = 0 between x = -4 and -2, so a ray coming down there meets two colliders
  // at the same distance, and both ways of casting must choose the same one.
  Wall("FloorTwin", {-3, -0.5f}, {2, 1}, 8);  // the floor's top, twice: a tie
  Wall("Pillar", {-1, 1}, {0.5f, 2});
  GameObject* zone = Object("Zone", {0, 1.5f});
  Box(zone, {3, 1}, true);
  zone->SetActive(true);
  GameObject* hill = Object("Hill", {5, 0}, 8);
  // An L-shaped outline, concave at (0, 1), which puts an inner corner among the surfaces the rays
  // can meet.
  hill->AddComponent<PolygonCollider2D>()->points = {{-1, 0}, {1, 0}, {1, 2}, {0, 2}, {0, 1}, {-1, 1}};
  hill->SetActive(true);
  GameObject* line = Object("Line", {-5, 1});
  line->AddComponent<EdgeCollider2D>()->points = {{-1, 0}, {0, 1}, {1, 0}};
  line->SetActive(true);
  GameObject* walker = Object("Walker", {0.25f, 0.3f}, 9);
  Rigidbody2D* walkerBody = Body(walker, Rigidbody2D::BodyType::Kinematic);
  Box(walker, {1.1f, 0.6f});
  walker->SetActive(true);
  Frames(1);

  RayQuery plain;
  RayQuery walkerFeelers;
  // The feelers ignore the walker's body and also see only layer 8, so the body rule and the layer
  // rule are used together in one query.
  walkerFeelers.ignoreBody = walkerBody;
  walkerFeelers.layerMask = LayerMask::Only(8);
  RayQuery noZones;
  noZones.hitTriggers = false;
  std::vector<Ray> rays;
  // The diagonal is not of unit length and the last direction is zero; along with the zero length
  // below, these are edge cases where both routes must still agree.
  const Vec2 directions[] = {{1, 0}, {-1, 0}, {0, -1}, {0, 1}, {1, -1}, {0, 0}};
  const float lengths[] = {0, 0.8f, 2, PhysicsWorld::kUnlimited};
  // 25 columns, 5 heights, 6 directions and 4 lengths make 3000 rays. Some start inside a collider
  // or exactly on a surface.
  for (float x = -6; x <= 6; x += 0.5f)
    for (float y : {-0.5f, 0.0f, 0.3f, 1.0f, 2.5f})
      for (Vec2 d : directions)
        for (float length : lengths) rays.push_back({{x, y}, d, length});
  int hitsSeen = 0;
  for (const RayQuery* query : {&plain, &walkerFeelers, &noZones})
    for (size_t group : {size_t{1}, size_t{4}, rays.size()}) {
      SCOPED_TRACE(group);
      std::vector<RayHit> together(rays.size());
      for (size_t first = 0; first < rays.size(); first += group) {
        const size_t n = std::min(group, rays.size() - first);
        world().RayCasts(std::span(rays).subspan(first, n), *query, std::span(together).subspan(first, n));
      }
      for (size_t i = 0; i < rays.size(); ++i) {
        const Ray& r = rays[i];
        const RayHit alone = world().RayCast(r.origin, r.direction, r.distance, *query);
        const RayHit& hit = together[i];
        // Compares collider identity, so a tie settled differently fails even when distance, point
        // and normal are equal. The assertion stops at the first mismatch instead of printing
        // thousands.
        ASSERT_EQ(hit.collider.get(), alone.collider.get())
            << "ray " << i << " from " << r.origin.x << ", " << r.origin.y << " toward " << r.direction.x
            << ", " << r.direction.y << " for " << r.distance;
        if (!alone) continue;
        ++hitsSeen;
        // Exact equality is intended here: the grouped route has to give the same floats as the
        // single one, not merely close values.
        EXPECT_EQ(hit.distance, alone.distance);
        EXPECT_EQ(hit.point, alone.point);
        EXPECT_EQ(hit.normal, alone.normal);
      }
    }
  EXPECT_GT(hitsSeen, 500);  // the scene is hit from many sides, not missed
}

TEST(PhysicsSettings, GravityAndLayerTableComeFromTheProject) {
  Engine engine(PhysicsOptions(TEST_FIXTURE_DIR "/physics/settings"));
  PhysicsWorld& world = engine.System<PhysicsWorld>();
  EXPECT_EQ(world.gravity(), (Vec2{0, -20}));
  // An ignored pair is checked from both sides, because the table must be symmetric: if 9 does not
  // meet 10, then 10 does not meet 9.
  EXPECT_FALSE(world.GetLayerCollisionMask(9).Contains(10));
  EXPECT_FALSE(world.GetLayerCollisionMask(10).Contains(9));
  EXPECT_FALSE(world.GetLayerCollisionMask(8).Contains(2));
  EXPECT_TRUE(world.GetLayerCollisionMask(9).Contains(8));
  EXPECT_EQ(world.GetLayerCollisionMask(0), LayerMask::All());
}

TEST(PhysicsSettings, ProblemsAreLoggedAndTheRestStillApplies) {
  // Must exist before the engine, since the project's problems are reported while it starts up.
  LogCapture log;
  Engine engine(PhysicsOptions(TEST_FIXTURE_DIR "/physics/bad"));
  PhysicsWorld& world = engine.System<PhysicsWorld>();
  EXPECT_EQ(world.gravity(), (Vec2{0, -9.81f}));
  EXPECT_TRUE(log.Contains("project.json: /physics/gravity: expected an array of 2 numbers"));
  EXPECT_TRUE(log.Contains("project.json: /physics/friction: unknown field"));
  EXPECT_TRUE(log.Contains("project.json: /physics/ignoreLayerCollisions/0: expected two known layers"));
  // The faulty entry at index 0 is dropped alone; a valid pair in the same project still switches
  // off 8 against 0.
  EXPECT_FALSE(world.GetLayerCollisionMask(8).Contains(0));
}

TEST(PhysicsSettings, DefaultsWithoutAPhysicsBlock) {
  Engine engine(PhysicsOptions(TEST_FIXTURE_DIR "/physics"));
  PhysicsWorld& world = engine.System<PhysicsWorld>();
  EXPECT_EQ(world.gravity(), (Vec2{0, -9.81f}));
  for (int layer = 0; layer < 32; ++layer) EXPECT_EQ(world.GetLayerCollisionMask(layer), LayerMask::All());
}

// ---------------------------------------------------------------- triggers

namespace {
// A trigger zone covering -1 to 1 and a kinematic mover parked at x = 5, both with recorders.
// Moving the body to x = 0.5 makes it span 0 to 1, inside the zone.
struct TriggerTest : PhysicsWorldTest {
  GameObject* zone = nullptr;
  GameObject* mover = nullptr;
  PhysicsRecorder* zoneEars = nullptr;
  PhysicsRecorder* moverEars = nullptr;
  Rigidbody2D* body = nullptr;
  void SetUp() override {
    zone = Object("Zone", {0, 0});
    Box(zone, {2, 2}, true);
    zoneEars = zone->AddComponent<PhysicsRecorder>();
    zone->SetActive(true);
    mover = Object("Mover", {5, 0}, 9);
    body = Body(mover, Rigidbody2D::BodyType::Kinematic);
    Box(mover, {1, 1});
    moverEars = mover->AddComponent<PhysicsRecorder>();
    mover->SetActive(true);
    // One step with the two apart, so that a test starts from a settled world in which no overlap
    // has been seen.
    Frames(1);
  }
  // Hands over the events and leaves the list empty, so each check sees only what happened since
  // the previous Take.
  std::vector<std::string> Take(PhysicsRecorder* r) { return std::exchange(r->events, {}); }
  using Events = std::vector<std::string>;
};
}  // namespace

TEST_F(TriggerTest, EnterStayEveryStepThenExit) {
  EXPECT_EQ(Take(zoneEars), Events{});
  body->SetPosition({0.5f, 0});
  Frames(1);
  EXPECT_EQ(Take(zoneEars), Events{"enter Mover"});
  EXPECT_EQ(Take(moverEars), Events{"enter Zone"});
  // At 0.02 seconds a step, 0.06 seconds holds three. Stay is sent per physics step, not per
  // rendered frame.
  engine.Frame(0.06f);  // three physics steps in one frame
  EXPECT_EQ(Take(zoneEars), (Events{"stay Mover", "stay Mover", "stay Mover"}));
  EXPECT_EQ(Take(moverEars), (Events{"stay Zone", "stay Zone", "stay Zone"}));
  body->SetPosition({5, 0});
  Frames(1);
  EXPECT_EQ(Take(zoneEars), Events{"exit Mover"});
  EXPECT_EQ(Take(moverEars), Events{"exit Zone"});
}

TEST_F(TriggerTest, DisablingTheZoneOrDeactivatingTheBodyEndsTheOverlapAtOnce) {
  body->SetPosition({0.5f, 0});
  Frames(2);
  Take(zoneEars);
  Take(moverEars);
  zone->GetComponent<BoxCollider2D>()->SetEnabled(false);
  // No frame has run since the collider was switched off, so the exit must come from SetEnabled
  // itself. The empty list after the next step shows it is not sent twice.
  EXPECT_EQ(Take(moverEars), Events{"exit Zone"});
  Frames(1);
  EXPECT_EQ(Take(moverEars), Events{});
  zone->GetComponent<BoxCollider2D>()->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(Take(moverEars), Events{"enter Zone"});
  Take(zoneEars);
  mover->SetActive(false);
  EXPECT_EQ(Take(zoneEars), Events{"exit Mover"});
  EXPECT_EQ(Take(moverEars), Events{}) << "an inactive object hears nothing";
  mover->SetActive(true);
  Frames(1);
  EXPECT_EQ(Take(zoneEars), Events{"enter Mover"});
  engine.Destroy(mover);
  Frames(1);
  // Destroy takes effect later in the frame: the physics step still finds the overlap and sends a
  // stay, and the removal then ends it with an exit.
  EXPECT_EQ(Take(zoneEars), (Events{"stay Mover", "exit Mover"}));
}

TEST_F(TriggerTest, LayerTableAndTriggerFlagApplyAtTheNextStep) {
  // The zone is on layer 0 and the mover on layer 9, so this one pair silences them although they
  // overlap.
  world().IgnoreLayerCollision(0, 9);
  body->SetPosition({0.5f, 0});
  Frames(2);
  EXPECT_EQ(Take(zoneEars), Events{});
  world().IgnoreLayerCollision(0, 9, false);
  Frames(1);
  EXPECT_EQ(Take(zoneEars), Events{"enter Mover"});
  zone->GetComponent<BoxCollider2D>()->isTrigger = false;  // the zone turns solid
  Frames(1);
  // A change of kind ends the old relation before the new one begins: the trigger overlap exits,
  // then the solid contact starts within the same step.
  EXPECT_EQ(Take(zoneEars), (Events{"exit Mover", "contact Mover"}));
}

TEST_F(TriggerTest, CallbacksMayDestroyAndSwitchOffWhatTheyTouch) {
  // On its first enter it destroys the visitor and disables both colliders, while the world may
  // still have another enter from the same step to deliver.
  struct Greedy : Behaviour {
    void OnTriggerEnter(Collider* other) override {
      Engine::Get().Destroy(other->gameObject());
      GetComponent<BoxCollider2D>()->SetEnabled(false);
      other->SetEnabled(false);
    }
  };
  zone->AddComponent<Greedy>();
  GameObject* second = Object("Second", {0.2f, 0.2f});
  Body(second, Rigidbody2D::BodyType::Kinematic);
  Box(second, {1, 1});
  second->SetActive(true);
  body->SetPosition({0.5f, 0});
  Frames(3);
  // Both bodies enter in the same step, but the first callback turns the zone off, so the second
  // enter must be dropped. The counts are summed because the test does not depend on which body
  // comes first.
  EXPECT_EQ(zoneEars->Count("enter Mover") + zoneEars->Count("enter Second"), 1);
  EXPECT_EQ(zoneEars->Count("stay Mover") + zoneEars->Count("stay Second"), 0);
}

// Objects whose behaviours have no physics callbacks are passed by; whatever way a
// listener joins (its hooks inherited, attached as a made component, added mid-overlap
// to an object that heard nothing), it hears.
TEST_F(TriggerTest, ListenersHearHoweverTheyJoin) {
  struct Heir : PhysicsRecorder {};
  auto* heir = mover->AddComponent<Heir>();
  auto made = std::make_unique<PhysicsRecorder>();
  // The raw pointer has to be taken before the move, which leaves the unique_ptr empty; the zone
  // owns the recorder afterwards.
  PhysicsRecorder* attached = made.get();
  zone->Attach(std::move(made));
  body->SetPosition({0.5f, 0});
  Frames(1);
  EXPECT_EQ(Take(heir), Events{"enter Zone"});
  EXPECT_EQ(Take(attached), Events{"enter Mover"});

  GameObject* bystander = Object("Bystander", {-0.6f, 0}, 9);
  Body(bystander, Rigidbody2D::BodyType::Kinematic);
  Box(bystander, {0.5f, 0.5f});
  bystander->SetActive(true);
  Frames(1);
  // Joins one step after the overlap began. The missed enter is not replayed, so the next step
  // brings it only a stay.
  auto* late = bystander->AddComponent<PhysicsRecorder>();
  Frames(1);
  EXPECT_EQ(Take(late), Events{"stay Zone"});
  // Two steps in order: in the first the mover stays while the bystander enters, in the second
  // both stay.
  EXPECT_EQ(Take(attached), (Events{"stay Mover", "enter Bystander", "stay Mover", "stay Bystander"}));
}

// ---------------------------------------------------------------- bodies

TEST_F(PhysicsWorldTest, DynamicBodyBouncesAndReportsTheImpact) {
  auto bouncy = std::make_shared<PhysicsMaterial>();
  bouncy->bounciness = 0.8f;
  GameObject* ground = Wall("Ground", {0, -0.5f}, {10, 1});
  auto* groundEars = ground->AddComponent<PhysicsRecorder>();
  // With a radius of 0.5 the ball's underside starts 2 above the ground. It lands after about 0.64
  // seconds, well inside the 60 steps, which last 1.2 seconds.
  GameObject* ball = Object("Ball", {0, 2.5f});
  Body(ball, Rigidbody2D::BodyType::Dynamic);
  auto* circle = ball->AddComponent<CircleCollider2D>();
  circle->material = bouncy;
  auto* ballEars = ball->AddComponent<PhysicsRecorder>();
  ball->SetActive(true);
  Rigidbody2D* rb = ball->GetComponent<Rigidbody2D>();

  float lowest = 10, upward = 0;
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    lowest = std::min(lowest, ball->transform().position().y);
    upward = std::max(upward, rb->velocity().y);
  }
  EXPECT_GT(lowest, 0.45f) << "rests on the ground, not in it";
  // The impact speed is about 6.26, and a bounciness of 0.8 returns about 5, so 4 leaves room for
  // stepping error.
  EXPECT_GT(upward, 4.0f) << "bounced back up";
  ASSERT_FALSE(ballEars->contacts.empty());
  const Contact& hit = ballEars->contacts.front();
  EXPECT_EQ(ballEars->events.front(), "contact Ground");
  EXPECT_EQ(hit.gameObject, ground);
  // The contact must carry the velocity from before the bounce, about -6.26; read after it was
  // resolved, the value would point upward.
  EXPECT_NEAR(hit.relativeVelocity.y, -std::sqrt(2 * 9.81f * 2), 0.5f) << "the speed of the impact";
  ExpectUp(hit.normal);
  EXPECT_EQ(groundEars->Count("contact Ball"), ballEars->Count("contact Ground"));
}

TEST_F(PhysicsWorldTest, AddForceActsOverOneStepAndBodiesSwitchKind) {
  GameObject* crate = Object("Crate", {0, 10});
  Rigidbody2D* rb = Body(crate, Rigidbody2D::BodyType::Kinematic);
  rb->mass = 2;
  Box(crate, {1, 1});
  crate->SetActive(true);
  Frames(5);
  EXPECT_EQ(crate->transform().position().y, 10) << "kinematic: gravity does not move it";
  // The kind, the gravity scale and the force are all set before the next step, which must switch
  // the body to dynamic and still apply the force.
  rb->bodyType = Rigidbody2D::BodyType::Dynamic;
  rb->gravityScale = 0;
  rb->AddForce({100, 0});
  Frames(1);
  // 100 / 2 * 0.02 = 1: force over mass times the length of one step.
  EXPECT_NEAR(rb->velocity().x, 100 / 2.0f * 0.02f, 1e-4f);
  Frames(1);
  EXPECT_NEAR(rb->velocity().x, 1, 1e-4f) << "the force lasted one step";
  rb->gravityScale = 1;
  Frames(10);
  EXPECT_LT(crate->transform().position().y, 10);
  EXPECT_EQ(crate->transform().position().xy(), rb->position()) << "the object follows the body";
}

TEST_F(PhysicsWorldTest, KinematicBodyRestingOnGroundReportsContactEveryStep) {
  GameObject* ground = Wall("Ground", {0, -0.5f}, {10, 1});
  auto* groundEars = ground->AddComponent<PhysicsRecorder>();
  // The hero's underside floats 0.01 above the ground, and that small gap must still count as
  // touching in every step.
  GameObject* hero = Object("Hero", {0, 0.51f});
  Body(hero, Rigidbody2D::BodyType::Kinematic);
  Box(hero, {1, 1});
  hero->SetActive(true);
  Frames(3);
  EXPECT_EQ(groundEars->events, (std::vector<std::string>{"contact Hero", "touch Hero", "touch Hero"}));
  // The ground's recorder gets a normal pointing down into the ground, so it is negated before
  // being compared with up.
  ExpectUp(groundEars->contacts[0].normal * -1);  // from the hero toward the ground
}

TEST_F(PhysicsWorldTest, CollidersFollowTheirObjects) {
  GameObject* block = Wall("Block", {0, 0}, {1, 1});
  auto probe = [&](Vec2 origin) { return world().RayCast(origin, kDown, 10); };
  block->transform().SetPosition({3, 0});
  Frames(1);
  EXPECT_FALSE(probe({0, 5}));
  EXPECT_NEAR(probe({3, 5}).distance, 4.5f, 1e-4f);
  block->transform().SetLocalScale({1, 4, 1});
  Frames(1);
  // Scaling by 4 makes the block 4 tall with its top at 2, and 5 - 2 = 3. With a size of 2 below,
  // it is 8 tall with its top at 4, leaving 1.
  EXPECT_NEAR(probe({3, 5}).distance, 3, 1e-4f);
  block->GetComponent<BoxCollider2D>()->size = {1, 2};
  Frames(1);
  EXPECT_NEAR(probe({3, 5}).distance, 1, 1e-4f);

  // A zone on a child rides on its parent's dynamic body.
  GameObject* loot = Object("Loot", {10, 5});
  Body(loot, Rigidbody2D::BodyType::Dynamic);
  loot->AddComponent<CircleCollider2D>();
  GameObject* pickup = Object("Pickup", {10, 5});
  pickup->transform().SetParent(&loot->transform());
  Box(pickup, {2, 2}, true);
  loot->SetActive(true);
  pickup->SetActive(true);
  EXPECT_EQ(pickup->GetComponent<BoxCollider2D>()->attachedRigidbody(), loot->GetComponent<Rigidbody2D>());
  Frames(30);
  const float y = loot->transform().position().y;
  EXPECT_LT(y, 4);
  // The zone reaches 1 above the loot's centre, so the ray from y = 9 must meet it at y + 1
  // wherever the fall has brought it. A zone left behind would still have its top at 6.
  EXPECT_NEAR(probe({10, 9}).distance, 9 - (y + 1), 1e-3f);
}

TEST_F(PhysicsWorldTest, ColliderJoinsItsBodyWhateverTheComponentOrder) {
  GameObject* crate = Object("Crate", {0, 5});
  // The collider is added before the body here, the reverse of most tests, and must still be
  // attached once the object is active.
  BoxCollider2D* box = Box(crate, {1, 1});
  Rigidbody2D* rb = Body(crate, Rigidbody2D::BodyType::Dynamic);
  crate->SetActive(true);
  EXPECT_EQ(box->attachedRigidbody(), rb);
  Frames(5);
  EXPECT_LT(crate->transform().position().y, 5);
  rb->SetEnabled(false);  // the collider stays, as static level
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
  const float y = crate->transform().position().y;
  Frames(5);
  // The height must match exactly: with the body disabled, not even a trace of falling is allowed.
  EXPECT_EQ(crate->transform().position().y, y);
  EXPECT_NEAR(world().RayCast({0, 10}, kDown).distance, 10 - (y + 0.5f), 1e-4f);
}

TEST_F(PhysicsWorldTest, PolygonAndEdgeShapes) {
  GameObject* hill = Object("Hill", {0, 0});
  auto* outline = hill->AddComponent<PolygonCollider2D>();
  // A concave U: a ray down its middle falls to the floor of the U.
  outline->points = {{-3, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {-2, 1}, {-2, 3}, {-3, 3}};
  hill->SetActive(true);
  GameObject* line = Object("Line", {10, 0});
  line->AddComponent<EdgeCollider2D>()->points = {{-2, 0}, {0, 1}, {2, 0}};
  line->SetActive(true);
  // The U's floor is at y = 1, giving 4. Were the outline filled in to its convex hull, the ray
  // would stop at 3 and report 2.
  EXPECT_NEAR(world().RayCast({0, 5}, kDown).distance, 4, 1e-4f);
  EXPECT_NEAR(world().RayCast({2.5f, 5}, kDown).distance, 2, 1e-4f);
  EXPECT_NEAR(world().RayCast({10, 5}, kDown).distance, 4, 1e-4f);
  EXPECT_NEAR(world().RayCast({10, -5}, {0, 1}).distance, 6, 1e-4f) << "edges are solid from both sides";
}

TEST_F(PhysicsWorldTest, CollidersAndMaterialsFromContent) {
  auto built = SceneLoader::BuildSceneJson(nlohmann::json::parse(R"({"objects": [{"name": "Pad", "layer": 8,
      "components": [{"type": "BoxCollider2D", "size": [3, 1], "offset": [0, 1], "isTrigger": true,
                      "material": "materials/bouncy.json"}]}]})"),
                                           "inline.json");
  ASSERT_TRUE(built.ok()) << built.error;
  auto* box = built.objects[0]->GetComponent<BoxCollider2D>();
  EXPECT_EQ(box->size, (Vec2{3, 1}));
  EXPECT_EQ(box->offset, (Vec2{0, 1}));
  EXPECT_TRUE(box->isTrigger);
  // Stops the test before the next line would follow a null material.
  ASSERT_TRUE(box->material);
  EXPECT_EQ(box->material->bounciness, 0.9f);

  std::string error;
  // An unknown field makes the whole asset fail to load, and the error names the field's path; it
  // is not skipped as a bad project setting is.
  EXPECT_FALSE(Assets::Get<PhysicsMaterial>("materials/misspelt.json", error));
  EXPECT_NE(error.find("/bounce: unknown field"), std::string::npos) << error;
}
