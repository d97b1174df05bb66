/*
 * Checks how a camera shake is set, fades and holds, by reading the noise's frequencyGain after an
 * exact number of ticks. Ticks takes the frame length because the fade depends on it. The expected
 * values follow one rule: each tick takes (10 - length) * dt of the present gain away, with dt in
 * game time.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera/CameraNoise.h"
#include "engine/camera/CameraSystem.h"
#include "engine/camera/FollowCamera.h"
#include "engine/core/Time.h"
#include "flow/AnimatorFunctions.h"
#include "player_test_world.h"
#include "scenery/CameraEffects.h"

namespace {

// The main camera from its template, with a hero for it to follow.
struct ShakeWorld : HeroWorld {
  CameraEffects* effects = nullptr;
  CameraNoise* noise = nullptr;
  ShakeWorld() {
    MakeHero({2, 3});
    GameObject* camera = Instantiate("templates/MainCamera.json", {0, 0});
    effects = camera->GetComponent<CameraEffects>();
    noise = camera->GetComponent<CameraNoise>();
    Frames(1);
  }
  void Ticks(int n, float dt) {
    for (int i = 0; i < n; ++i) engine.Frame(dt);
  }
};

}  // namespace

TEST(CameraEffects, IsTheScenesShakerAndFollowsTheHero) {
  ShakeWorld w;
  EXPECT_EQ(w.engine.System<CameraSystem>().shaker(), w.effects);
  EXPECT_EQ(w.effects->virtualCamera.get(), w.effects->GetComponent<FollowCamera>());
  EXPECT_EQ(w.effects->multiChannelPerlin.get(), w.noise);
  EXPECT_EQ(w.effects->virtualCamera->follow.get(), w.hero->gameObject());
}

TEST(CameraEffects, AShakeOf100WithLength1FallsToAbout0Point0058After60TicksOfASixtieth) {
  ShakeWorld w;
  w.effects->Shake(100, 1);
  w.Ticks(60, 1.0f / 60);
  // At length 1 a tick loses 9/60, or 0.15, of the gain, so 0.85 of it is left each time.
  EXPECT_NEAR(w.noise->frequencyGain, 100 * std::pow(0.85, 60), 1e-5);
  EXPECT_NEAR(w.noise->frequencyGain, 0.0058, 0.0001);
}

TEST(CameraEffects, TheLengthSetsTheDecayRate) {
  struct Case {
    float length;
    float after;  // one tick of 0.02 s from 50
  };
  // Over 0.02 s, length 10 loses nothing, length 0 loses a fifth (50 to 40) and length 5 a tenth
  // (50 to 45).
  for (const Case c : {Case{10, 50}, Case{0, 40}, Case{5, 45}}) {
    ShakeWorld w;
    w.effects->Shake(50, c.length);
    w.Ticks(1, 0.02f);
    EXPECT_NEAR(w.noise->frequencyGain, c.after, 1e-4) << c.length;
    EXPECT_EQ(w.effects->shakeLength, c.length);
  }
}

TEST(CameraEffects, UntilTheFirstRequestTheContentGainHolds) {
  ShakeWorld w;
  w.noise->frequencyGain = 30;
  w.Ticks(20, 0.02f);
  EXPECT_EQ(w.noise->frequencyGain, 30);
}

TEST(CameraEffects, AWeakerShakeReplacesAStrongerOne) {
  ShakeWorld w;
  w.effects->Shake(200, 1);
  w.Ticks(2, 0.02f);
  // The first shake is still at about 134 here, so reading 100 afterwards shows that a request
  // replaces the gain and does not keep the larger.
  w.effects->Shake(100, 1);
  EXPECT_EQ(w.noise->frequencyGain, 100);
}

TEST(CameraEffects, TimeScaleZeroHoldsTheShake) {
  ShakeWorld w;
  w.effects->Shake(100, 1);
  Time::SetTimeScale(0);
  w.Ticks(30, 0.02f);
  EXPECT_EQ(w.noise->frequencyGain, 100);
}

TEST(CameraEffects, AFrameLongEnoughToOvershootStopsTheShakeAtZero) {
  ShakeWorld w;
  w.effects->Shake(100, 0);
  Time::SetTimeScale(5);  // 0.1 s frames become half a second of game time
  // Half a second at length 0 would take away five times the gain, which would give -400 without
  // the stop at zero.
  w.Ticks(1, 0.1f);
  EXPECT_EQ(w.noise->frequencyGain, 0);
}

TEST(CameraEffects, TheScreenShakeHookShakesWithLength1) {
  ShakeWorld w;
  GameObject* prop = w.engine.CreateObject("Prop");
  auto* hooks = prop->AddComponent<AnimatorFunctions>();
  // Set to something other than 1, so the check shows that the hook sets the length.
  w.effects->shakeLength = 10;
  ASSERT_TRUE(hooks->CallOperation("ScreenShake", EventArg(70.0f)));
  EXPECT_EQ(w.noise->frequencyGain, 70);
  EXPECT_EQ(w.effects->shakeLength, 1);
}

TEST(CameraEffects, PlayersWhoAskForAGentleScreenGetAQuarterOfEveryShake) {
  ShakeWorld w;
  w.engine.playerSettings.reducedShake = true;
  w.effects->Shake(100, 10);
  EXPECT_FLOAT_EQ(w.noise->frequencyGain, 25);
}
