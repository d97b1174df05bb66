/*
 * Calls the animation hooks of AnimatorFunctions by name, as an animation event would, and checks
 * their effect on the hero, audio, particles, time scale and animators. Each test builds its own
 * HookWorld, so hero state and recorded sounds start afresh. Call also fails when a name is not
 * recognised, so a misspelt operation cannot pass unnoticed.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/animation/AnimatorController.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "flow/AnimatorFunctions.h"
#include "player_test_world.h"

namespace {

// A prop whose animations call the hooks, beside a hero standing on the ground.
struct HookWorld : HeroWorld {
  GameObject* prop = nullptr;
  AnimatorFunctions* hooks = nullptr;
  // Without a manager there is no shared audio source, which forces PlaySound onto the prop's own.
  explicit HookWorld(bool withManager = true) : HeroWorld(withManager) {
    Ground({0, -0.5f}, {40, 1});
    PlayingHero({0, 0.05f});
    prop = engine.CreateObject("Prop");
    prop->transform().SetPosition({6, 2});
    prop->AddComponent<AudioSource>()->playOnAwake = false;
    hooks = prop->AddComponent<AnimatorFunctions>();
    // The prop's first child marks where the hero is placed: (6, 2) plus (1, 0.5) gives (7, 2.5)
    // in the world.
    engine.CreateObject("Spot", prop)->transform().SetLocalPosition({1, 0.5f});
  }
  void Call(const std::string& op, const EventArg& arg = {}) {
    // A fatal assertion in a helper returns only from the helper; the calling test carries on with
    // its next line.
    ASSERT_TRUE(hooks->CallOperation(op, arg)) << op;
  }
};

// Builds an animator with a single bool, "open". Parsing problems go into error, which the caller
// must check before relying on the animator.
Animator* BoolAnimator(GameObject* on, std::string& error) {
  auto controller = AnimatorController::FromJson(
      nlohmann::json::parse(
          R"({"parameters": [{"name": "open", "type": "bool"}], "states": [{"name": "Idle"}]})"),
      "test", error);
  auto* a = on->AddComponent<Animator>();
  a->controller = controller;
  return a;
}

}  // namespace

TEST(AnimatorFunctions, RevealAndHideAlsoUnfreezeAndFreeze) {
  HookWorld w;
  w.Call("HidePlayer");
  EXPECT_FALSE(w.Visible());
  EXPECT_TRUE(w.hero->frozen);
  w.Call("RevealPlayer");
  EXPECT_TRUE(w.Visible());
  EXPECT_FALSE(w.hero->frozen);
  w.Call("FreezePlayer");
  EXPECT_TRUE(w.hero->frozen);
  // Freezing alone leaves the hero visible, unlike HidePlayer, which does both.
  EXPECT_TRUE(w.Visible());
  w.Call("UnfreezePlayer");
  EXPECT_FALSE(w.hero->frozen);
}

TEST(AnimatorFunctions, PlacesTheHeroAtTheFirstChildAndJumpsIt) {
  HookWorld w;
  w.Call("ResetPlayerPosition");
  EXPECT_EQ(w.hero->transform().position(), Vec3(7, 2.5f, 0));
  w.Frames(1);
  // If only the transform had moved, the physics body would pull the hero back on this frame.
  EXPECT_NEAR(w.hero->transform().position().x, 7, 1e-4);  // the body went along
  // Gives the hero time to drop from 2.5 to the ground before the jump.
  w.Frames(60);
  w.Call("JumpPlayer");
  EXPECT_TRUE(w.hero->jumping);
  EXPECT_EQ(w.hero->velocity.y, w.hero->jumpTakeOffSpeed);
}

TEST(AnimatorFunctions, PlaySoundUsesTheSharedSourceOrElseItsOwn) {
  for (const bool withManager : {true, false}) {
    HookWorld w(withManager);
    w.Call("PlaySound", EventArg::Asset("sounds/select.ogg"));
    const std::string expected = withManager ? "GameManager" : "Prop";
    EXPECT_EQ(w.audio().Count(HeadlessAudio::Kind::OneShot, "sounds/select.ogg", expected), 1) << expected;
    // Counting without a source name shows that the sound played once in total, not on both
    // sources.
    EXPECT_EQ(w.audio().Count(HeadlessAudio::Kind::OneShot, "sounds/select.ogg"), 1);
  }
}

TEST(AnimatorFunctions, EmitsParticlesAndSetsTheTimeScale) {
  HookWorld w;
  auto* emitter = w.engine.CreateObject("Sparks")->AddComponent<ParticleEmitter>();
  w.hooks->particleSystem1 = emitter;
  w.hooks->particleSystem1Amount = 6;
  w.Call("EmitParticles1");
  EXPECT_EQ(emitter->totalEmitted(), 6);
  w.Call("SetTimeScale", EventArg(0.25f));
  EXPECT_EQ(Time::timeScale(), 0.25f);
  w.Call("SetTimeTo1");
  EXPECT_EQ(Time::timeScale(), 1);
}

TEST(AnimatorFunctions, EachBoolSetterWritesItsBoolAndOneLogLineEvenWhenUnchanged) {
  HookWorld w;
  std::string error;
  auto first = BoolAnimator(w.engine.CreateObject("Door"), error);
  auto second = BoolAnimator(w.engine.CreateObject("Gate"), error);
  ASSERT_TRUE(error.empty()) << error;
  w.hooks->setBoolInWhichAnimator = first;
  w.hooks->setWhichBoolInAnimator = "open";
  w.hooks->setBoolInWhichAnimator2 = second;
  w.hooks->setWhichBoolInAnimator2 = "open";
  LogCapture log;
  struct Step {
    const char* op;
    Animator* target;
    bool value;
  };
  // The second step repeats a value already set, and must still write its log line.
  for (const Step s : {Step{"SetAnimBoolToTrue", first, true}, Step{"SetAnimBoolToTrue", first, true},
                       Step{"SetAnimBoolToFalse", first, false}, Step{"SetAnimBoolToTrue2", second, true},
                       Step{"SetAnimBoolToFalse2", second, false}}) {
    // Cleared before each call, so the count of one belongs to this step alone.
    log.Clear();
    w.Call(s.op);
    EXPECT_EQ(s.target->GetBool("open"), s.value) << s.op;
    ASSERT_EQ(log.Lines().size(), 1u) << s.op;
    EXPECT_EQ(log.Lines()[0], std::string("Set open to ") + (s.value ? "true!" : "false!"));
  }
}
