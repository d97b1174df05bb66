/*
 * Runs the platform, the small scenery components and the visibility switches in real engine
 * worlds, frame by frame. PlatformWorld sets up a hero, a floor and a platform, and its tests
 * drive them with held input. ViewWorld adds a camera, and its tests move it to bring objects in
 * and out of view. Objects built by hand stay inactive until their components are attached and
 * configured, then are activated in one step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "enemy_test_world.h"
#include "engine/camera/Camera.h"
#include "engine/core/Random.h"
#include "engine/render/SkeletonRenderer.h"
#include "player_test_world.h"
#include "scenery/ExampleClass2.h"
#include "scenery/NewBehaviourScript2.h"
#include "scenery/Platform.h"
#include "scenery/RandomAnimatorSpeed.h"
#include "scenery/RotateObject.h"
#include "scenery/SetResolution.h"
#include "scenery/sd.h"

namespace {

// A hero over a floor whose top is y 0, with the pass-through platform template above.
struct PlatformWorld : HeroWorld {
  Platform* platform = nullptr;

  PlatformWorld(Vec2 platformAt, Vec2 heroAt, float floorLeft, float floorRight) {
    // Turns two edges into a centre and a width: 2 and 20 give centre 11 and width 18. The box is
    // 1 high around y -0.5, which puts its top at 0.
    Ground({(floorLeft + floorRight) / 2, -0.5f}, {floorRight - floorLeft, 1});
    platform = Instantiate("templates/OneWayPlatform.json", platformAt)->GetComponent<Platform>();
    PlayingHero(heroAt);
    hero->Freeze(false);
  }
  // A trigger reports contacts without blocking, so this flag alone tells whether bodies can pass.
  bool passThrough() const { return platform->collider->isTrigger; }
  float heroY() const { return hero->transform().position().y; }
};

}  // namespace

TEST(Platform, TheHeroJumpsUpThroughItFromBelowAndLandsOnIt) {
  PlatformWorld w({-1.5f, 1.5f}, {0, 0.05f}, -10, 10);
  EXPECT_TRUE(w.passThrough());
  // Gathered over the whole run, because the platform is meant to be solid by the end and the
  // final state would not show that it turned solid too early.
  bool solidWhileBelow = false;
  float highest = 0;
  for (int i = 0; i < 100; ++i) {
    // Jump is held for the first 20 frames, and the other 80 leave time to rise, fall and settle.
    w.Hold(i < 20 ? "Jump=1" : "", 1);
    highest = std::max(highest, w.heroY());
    // Counts only frames in which the hero stands on the floor, clearly under the platform at 1.5.
    if (w.heroY() < 1.4f && w.hero->ground.collider &&
        w.hero->ground.collider->gameObject()->name == "Ground")
      solidWhileBelow = solidWhileBelow || !w.passThrough();
  }
  // Without this height the landing checks below would fail for a reason that has nothing to do
  // with the platform.
  ASSERT_GT(highest, 1.6f) << "the jump must clear the platform";
  EXPECT_FALSE(solidWhileBelow);
  EXPECT_FALSE(w.passThrough());
  EXPECT_NEAR(w.heroY(), 1.5f, 0.1f);
}

TEST(Platform, AFallingHeroLandsAndStaysAndWalkingOffLetsAnEnemyDropThrough) {
  // The floor starts right of the platform: nothing else is below the hero at first.
  PlatformWorld w({-1.5f, 1}, {0, 3}, 2, 20);
  w.Frames(60);
  EXPECT_FALSE(w.passThrough());
  EXPECT_NEAR(w.heroY(), 1, 0.1f);

  GameObject* crate = w.engine.CreateObject("Crate");
  crate->SetActive(false);
  // The box is 0.5 high, so its lower edge is at 1.3 - 0.25 = 1.05, just above the height 1 at
  // which the hero stands.
  crate->transform().SetPosition(Vec2{-1, 1.3f});
  crate->AddComponent<Rigidbody2D>()->bodyType = Rigidbody2D::BodyType::Kinematic;
  crate->AddComponent<BoxCollider2D>()->size = {0.5f, 0.5f};
  crate->AddComponent<PhysicsObject>();
  crate->SetActive(true);
  w.Frames(50);  // standing still (vertical speed 0) keeps it solid under both
  EXPECT_FALSE(w.passThrough());
  EXPECT_NEAR(crate->transform().position().y, 1.3f, 0.1f);

  // The frame limit keeps a stuck hero from looping forever. Reaching x 4 puts the hero well onto
  // the floor that starts at 2.
  for (int i = 0; i < 200 && w.hero->transform().position().x < 4; ++i) w.Hold("Horizontal=1", 1);
  w.Frames(30);
  EXPECT_NEAR(w.heroY(), 0, 0.1f);
  EXPECT_TRUE(w.passThrough());
  // There is no floor under x -1, so once the platform lets go the crate falls past 0.
  EXPECT_LT(crate->transform().position().y, 0);
}

TEST(Scenery, RotateObjectTurnsClockwiseInGameTime) {
  // Each case runs 50 frames of 0.02, one second in all, so a speed of 90 ends at -90 degrees. At
  // time scale 0 the same frames turn nothing.
  for (auto [speed, scale, turned] :
       {std::tuple{90.0f, 1.0f, -90.0f}, {-45.0f, 1.0f, 45.0f}, {90.0f, 0.0f, 0.0f}}) {
    Engine engine(HeroWorld::Options());
    GameObject* o = engine.CreateObject("Blades");
    o->AddComponent<RotateObject>()->speed = speed;
    Time::SetTimeScale(scale);
    for (int i = 0; i < 50; ++i) engine.Frame(0.02f);
    EXPECT_NEAR(o->transform().rotation(), turned, 0.01f) << speed << " at scale " << scale;
  }
}

TEST(Scenery, RandomAnimatorSpeedGivesEachCopyItsOwnFixedSpeedWithinTheBounds) {
  Engine engine(HeroWorld::Options());
  std::vector<Animator*> animators;
  for (int i = 0; i < 100; ++i) {
    GameObject* o = engine.CreateObject("Flower");
    o->SetActive(false);
    animators.push_back(o->AddComponent<Animator>());
    o->AddComponent<RandomAnimatorSpeed>();
    o->SetActive(true);
  }
  // The speeds are read after the first frame and compared exactly after ten more, so a component
  // that draws again later is caught.
  engine.Frame(0.02f);
  std::vector<float> speeds;
  for (Animator* a : animators) speeds.push_back(a->speed);
  for (int i = 0; i < 10; ++i) engine.Frame(0.02f);
  for (size_t i = 0; i < animators.size(); ++i) EXPECT_EQ(animators[i]->speed, speeds[i]);
  const auto [low, high] = std::minmax_element(speeds.begin(), speeds.end());
  EXPECT_GE(*low, 0.3f);
  EXPECT_LE(*high, 1.5f);
  // The bounds are 1.2 apart. A hundred separate draws should cover more than 0.8 of that, while
  // one shared speed would give a spread of 0.
  EXPECT_GT(*high - *low, 0.8f);
}

TEST(Scenery, SetResolutionAsksForFullScreen1920By1080AtCreation) {
  Engine engine(HeroWorld::Options());
  std::vector<std::tuple<int, int, bool>> asked;
  engine.hooks.setResolution = [&](int width, int height, bool full) {
    asked.emplace_back(width, height, full);
  };
  engine.CreateObject("Display")->AddComponent<SetResolution>();
  engine.Frame(0.02f);
  // The second frame shows that the request is made once and not repeated every frame.
  engine.Frame(0.02f);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], std::make_tuple(1920, 1080, true));
}

namespace {

struct ViewWorld : EnemyWorld {
  GameObject* view = nullptr;
  ViewWorld() : EnemyWorld({-50, 5}) {
    view = engine.CreateObject("View");
    view->tag = "MainCamera";
    view->AddComponent<Camera>();
  }
  void Look(float x) {
    // The camera stands back from the z 0 plane of the objects. The two frames give the change of
    // view time to reach the components.
    view->transform().SetPosition(Vec3{x, 0, -10});
    Frames(2);
  }
};

}  // namespace

TEST(Scenery, AWalkerOffScreenNeitherMovesNorAnimatesAndResumesWhereItStood) {
  ViewWorld w;
  w.Ground({0, -0.5f}, {80, 1});
  Zombie* walker = w.Walker(Zombie::EnemyType::Bug, {0, 0.55f}, [](Zombie& z, EnemyBase&) {
    z.gameObject()->AddComponent<SkeletonRenderer>();
    z.gameObject()->AddComponent<sd>();
    z.maxSpeed = 2;
  });
  auto* skeleton = walker->GetComponent<SkeletonRenderer>();
  w.Look(0);
  w.Frames(10);
  ASSERT_TRUE(walker->enabled());
  w.Look(200);
  EXPECT_FALSE(walker->enabled());
  EXPECT_FALSE(skeleton->enabled());
  const Vec3 stood = walker->transform().position();
  w.Frames(30);
  EXPECT_EQ(walker->transform().position(), stood);
  // Set directly instead of through Look, which would run two frames: the walker must be enabled
  // again after one.
  w.view->transform().SetPosition(Vec3{stood.x, 0, -10});
  w.Frames(1);
  EXPECT_TRUE(walker->enabled());
  EXPECT_TRUE(skeleton->enabled());
  w.Frames(20);
  // A distance, so walking either way counts as resuming.
  EXPECT_GT(Vec3::Distance(walker->transform().position(), stood), 0.1f);
}

TEST(Scenery, SkeletonSleepAndSelfEnablingFollowVisibility) {
  ViewWorld w;
  GameObject* sleeper = w.Inactive("Sleeper", {0, 0});
  auto* skeleton = sleeper->AddComponent<SkeletonRenderer>();
  sleeper->AddComponent<NewBehaviourScript2>();
  auto* waker = sleeper->AddComponent<ExampleClass2>();
  sleeper->SetActive(true);
  w.Look(0);
  // Switched off by hand while in view. It has to stay off when the view leaves and come on by
  // itself when the view returns, as nothing here enables it again.
  waker->SetEnabled(false);
  w.Look(200);
  EXPECT_FALSE(skeleton->enabled());
  EXPECT_FALSE(waker->enabled());
  w.Look(0);
  EXPECT_TRUE(skeleton->enabled());
  EXPECT_TRUE(waker->enabled());
}
