/*
 * Checks which camera counts as the main one, how world points map to the screen, and how a camera
 * follows a target with damping, a dead zone and noise on top. The fixture puts a Camera and a
 * FollowCamera on one object at depth -10 with a hero at the origin, and tests step the engine by
 * hand. Several turn damping off so that one frame lands on an exact point.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraNoise.h"
#include "engine/camera/FollowCamera.h"
#include "engine_test_world.h"

namespace {

const char* kMedia = TEST_FIXTURE_DIR "/media/content";

class CameraTest : public ::testing::Test {
 protected:
  CameraTest() : engine(TestEngineOptions(kMedia)) {
    rigObject = engine.CreateObject("Follow Camera");
    rigObject->transform().SetPosition({0, 0, -10});
    camera = rigObject->AddComponent<Camera>();
    rig = rigObject->AddComponent<FollowCamera>();
    hero = engine.CreateObject("Hero");
    rig->follow = hero;
  }
  // n frames of dt with nothing held.
  void Frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) engine.Frame(InputFrame{}, dt);
  }
  Vec3 At() const { return rigObject->transform().position(); }

  Engine engine;
  GameObject* rigObject;
  Camera* camera;
  FollowCamera* rig;
  GameObject* hero;
};

// A tagged camera counts only while it is on; otherwise the first one that is on takes over, and
// with none left the result is null.
TEST_F(CameraTest, TheMainCameraIsTheTaggedOneElseTheFirstThatIsOn) {
  Camera* second = engine.CreateObject("Second")->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), camera);
  second->gameObject()->tag = "MainCamera";
  EXPECT_EQ(Camera::main(), second);
  second->SetEnabled(false);
  EXPECT_EQ(Camera::main(), camera);
  camera->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, MapsWorldAndScreenBothWays) {
  rig->follow = nullptr;
  rigObject->transform().SetPosition({3, 2, -10});
  camera->orthographicSize = 5;
  EXPECT_NEAR(camera->aspect(), 16.0f / 9, 1e-5);
  const Vec2 centre = camera->WorldToScreenPoint({3, 2});
  EXPECT_NEAR(centre.x, 960, 1e-3);
  EXPECT_NEAR(centre.y, 540, 1e-3);
  // Half the view is 5 high and 5 * 16 / 9 wide, so this point is the top left corner. Screen y
  // grows downwards: world y 7 is pixel 0.
  const Vec2 topLeft = camera->WorldToScreenPoint({3 - 5 * 16.0f / 9, 7});
  EXPECT_NEAR(topLeft.x, 0, 1e-3);
  EXPECT_NEAR(topLeft.y, 0, 1e-3);
  const Vec2 back = camera->ScreenToWorldPoint(camera->WorldToScreenPoint({-4.5f, 0.25f}));
  EXPECT_NEAR(back.x, -4.5f, 1e-4);
  EXPECT_NEAR(back.y, 0.25f, 1e-4);
}

TEST_F(CameraTest, FollowsWithDampingAndKeepsItsDepth) {
  rig->damping = 0;
  hero->transform().SetPosition({4, 1, 0});
  Frames(1);
  EXPECT_EQ(At(), (Vec3{4, 1, -10})) << "no damping: straight onto the target";

  rig->damping = 0.3f;
  rig->offset = {0, 2};
  hero->transform().SetPosition({10, 1, 0});
  // The target is the hero plus the offset, (10, 3), about 6.3 from the camera; 100 is simply
  // larger than the first gap can be.
  float gap = 100;
  for (int i = 0; i < 20; ++i) {
    Frames(1);
    const float now = Vec2::Distance(At().xy(), {10, 3});
    EXPECT_LT(now, gap) << "closes in every frame without overshooting";
    gap = now;
  }
  EXPECT_LT(gap, 0.1f);

  // While paused the camera holds still.
  hero->transform().SetPosition({-10, 1, 0});
  Time::SetTimeScale(0);
  const Vec3 held = At();
  Frames(5);
  EXPECT_EQ(At(), held);
}

TEST_F(CameraTest, TheDeadZoneLetsTheTargetMoveWithoutTheView) {
  rig->damping = 0;
  rig->deadZone = {4, 2};
  Frames(1);
  // The zone reaches 2 sideways and 1 up and down from the centre, so this point is inside. At x 5
  // the hero is 3 past the edge, and the camera moves by just that.
  hero->transform().SetPosition({1.5f, -0.9f, 0});
  Frames(1);
  EXPECT_EQ(At().xy(), (Vec2{0, 0}));
  hero->transform().SetPosition({5, 0, 0});
  Frames(1);
  EXPECT_EQ(At().xy(), (Vec2{3, 0})) << "the target sits on the dead zone's edge";

  // Someone else moving the camera is where following resumes.
  rigObject->transform().SetPosition({20, 0, -10});
  Frames(1);
  // From x 20 the target at 5 is beyond the left edge at 18, so the camera moves to 5 + 2 = 7.
  EXPECT_EQ(At().xy(), (Vec2{7, 0}));
}

TEST_F(CameraTest, NoiseShakesSmoothlyWithItsGainAndNotAtZero) {
  rig->damping = 0;
  auto* noise = rigObject->AddComponent<CameraNoise>();
  Frames(20, 0.05f);
  EXPECT_EQ(rig->shake(), (Vec2{0, 0}));
  EXPECT_EQ(At().xy(), (Vec2{0, 0}));

  noise->frequencyGain = 100;
  float largest = 0, biggestStep = 0;
  Vec2 last = rig->shake();
  // Two seconds in steps of a millisecond, fine enough that a jump in the noise would stand out
  // against its largest swing.
  for (int i = 0; i < 2000; ++i) {
    engine.Frame(0.001f);
    const Vec2 now = rig->shake();
    largest = std::max(largest, now.Magnitude());
    biggestStep = std::max(biggestStep, Vec2::Distance(now, last));
    last = now;
  }
  EXPECT_GT(largest, 0.15f) << "a power of 100 shakes by about the profile's amplitude";
  EXPECT_LT(largest, 0.6f);
  EXPECT_LT(biggestStep, largest * 0.2f) << "a millisecond moves the view only a little: no jumps";
  // The hero is at the origin, so the camera's position is the shake alone.
  EXPECT_NEAR(At().x, rig->shake().x, 1e-5) << "the shake is on top of the followed point";

  // More power, more shake; the pause holds it.
  float strong = 0;
  noise->frequencyGain = 300;
  for (int i = 0; i < 200; ++i) {
    engine.Frame(0.01f);
    strong = std::max(strong, rig->shake().Magnitude());
  }
  EXPECT_GT(strong, largest * 1.5f);
  Time::SetTimeScale(0);
  const Vec2 held = rig->shake();
  Frames(5);
  EXPECT_EQ(rig->shake(), held);

  Time::SetTimeScale(1);
  noise->frequencyGain = 0;
  Frames(20);
  EXPECT_LT(rig->shake().Magnitude(), 1e-4f);
  noise->frequencyGain = -50;
  Frames(20);
  EXPECT_LT(rig->shake().Magnitude(), 1e-4f) << "a gain below zero does not shake";
}

TEST(CameraNoiseTest, TheSameSeedShakesTheSameWay) {
  // Advance is called without an engine, so the seed, the gain and the time step are all that go
  // in, and equal seeds can be compared exactly.
  auto run = [](uint32_t seed) {
    CameraNoise noise;
    noise.seed = seed;
    noise.frequencyGain = 100;
    std::vector<float> xs;
    for (int i = 0; i < 50; ++i) xs.push_back(noise.Advance(0.02f).x);
    return xs;
  };
  EXPECT_EQ(run(3), run(3));
  EXPECT_NE(run(3), run(4));
}

}  // namespace
