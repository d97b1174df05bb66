#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/HeadlessAudio.h"
#include "engine/content/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine_test_world.h"

// What the headless test worlds share: an engine whose frames last a fixed time and take
// their input from scripts, the recording audio back end, and objects and assets made in
// code. Each world adds only what its own tests need. It knows nothing of the game.
struct TestWorldBase {
  Engine engine;

  TestWorldBase(EngineOptions options, float frameTime) : engine(std::move(options)), frameTime_(frameTime) {}

  // Runs exactly the frames of the script.
  void Play(const std::string& script) {
    ScriptedInput input;
    const std::string error = input.Parse(script);
    ASSERT_TRUE(error.empty()) << error;
    for (size_t i = 0; i < input.frameCount(); ++i) engine.Frame(input, frameTime_);
  }
  // n frames holding these input values ("" for none).
  void Hold(const std::string& values, int n) { Play(std::to_string(n) + "* " + values + "\n"); }
  // One frame with the key down, one with it up.
  void Tap(const std::string& key) { Play(key + "=1\n\n"); }
  // n frames with nothing held.
  void Frames(int n) { Hold("", n); }
  // n frames that feed no input at all, so the last frame's input stays as it was.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(frameTime_);
  }

  HeadlessAudio& audio() { return dynamic_cast<HeadlessAudio&>(engine.System<AudioSystem>().backend()); }
  std::vector<HeadlessAudio::Call> OneShots(const std::string& clip) {
    std::vector<HeadlessAudio::Call> out;
    for (auto& c : audio().calls())
      if (c.kind == HeadlessAudio::Kind::OneShot && c.clip == clip) out.push_back(c);
    return out;
  }
  // One-shots of a clip, on any source unless one is named.
  int Shots(const std::string& clip, const std::string& source = {}) {
    return audio().Count(HeadlessAudio::Kind::OneShot, clip, source);
  }

  // A copy of a template, or null (and a failure) when it does not load.
  GameObject* Instantiate(const std::string& templatePath, Vec2 position) {
    std::string error;
    auto original = Assets::Get<Template>(templatePath, error);
    EXPECT_TRUE(original) << error;
    return original ? engine.Instantiate(original, position, 0) : nullptr;
  }
  GameObject* Inactive(const std::string& name, Vec2 position, GameObject* parent = nullptr) {
    GameObject* o = engine.CreateObject(name, parent);
    o->SetActive(false);
    o->transform().SetPosition(position);
    return o;
  }
  // A static box on a layer.
  GameObject* StaticBox(const std::string& name, Vec2 centre, Vec2 size, int layer) {
    GameObject* o = Inactive(name, centre);
    o->SetLayer(layer);
    o->AddComponent<BoxCollider2D>()->size = size;
    o->SetActive(true);
    return o;
  }
  // A one-state controller with these parameters (name, type), so tests can count triggers.
  static std::shared_ptr<AnimatorController> Controller(
      const std::vector<std::pair<std::string, std::string>>& parameters) {
    nlohmann::json list = nlohmann::json::array();
    for (auto& [name, type] : parameters) list.push_back({{"name", name}, {"type", type}});
    std::string error;
    auto controller =
        AnimatorController::FromJson({{"parameters", list}, {"states", {{{"name", "Idle"}}}}}, "test", error);
    EXPECT_TRUE(controller) << error;
    return controller;
  }
  // A silent clip of the given length, recorded under its path.
  static std::shared_ptr<AudioClip> Clip(const std::string& path, float seconds = 0.1f) {
    return AudioClip::FromSamples(std::vector<int16_t>(static_cast<size_t>(8000 * seconds)), 1, 8000, path);
  }

 private:
  float frameTime_;
};
