#pragma once
#include <memory>
#include <string>

#include "items/GameManager.h"
#include "platform/AudioSystem.h"
#include "platform/BoxCollider2D.h"
#include "platform/Engine.h"
#include "platform/HeadlessAudio.h"
#include "platform/ScriptedInput.h"
#include "platform/SkeletonRenderer.h"
#include "platform/Template.h"
#include "player/NewPlayer.h"

// A headless world on the game's own content: a game manager, and the hero copied from
// its template. Every frame lasts one physics step and takes its input from a script.
struct HeroWorld {
  static constexpr float kFrame = 0.02f;
  static constexpr int kGroundLayer = 8;

  Engine engine{Options()};
  GameManager* manager = nullptr;
  NewPlayer* hero = nullptr;

  static EngineOptions Options() {
    EngineOptions o;
    o.contentRoot = TEST_CONTENT_DIR;
    o.storeInMemory = true;
    return o;
  }

  explicit HeroWorld(bool withManager = true) {
    if (withManager) manager = Instantiate("templates/GameManager.json", {0, 0})->GetComponent<GameManager>();
  }

  GameObject* Instantiate(const std::string& path, Vec2 position) {
    std::string error;
    auto original = Assets::Get<Template>(path, error);
    EXPECT_TRUE(original) << error;
    return original ? engine.Instantiate(original, position, 0) : nullptr;
  }

  // A static box on the ground layer.
  GameObject* Ground(Vec2 centre, Vec2 size, const std::string& name = "Ground") {
    GameObject* o = engine.CreateObject(name);
    o->SetActive(false);
    o->transform().SetPosition(centre);
    o->SetLayer(kGroundLayer);
    o->AddComponent<BoxCollider2D>()->size = size;
    o->SetActive(true);
    return o;
  }

  // The hero, not yet created: its creation runs at the next frame.
  NewPlayer* MakeHero(Vec2 feet) {
    hero = Instantiate("templates/Hero.json", feet)->GetComponent<NewPlayer>();
    return hero;
  }
  // The hero created (hidden and frozen, as every scene starts), then shown and left
  // to settle on whatever is below it.
  NewPlayer* PlayingHero(Vec2 feet) {
    MakeHero(feet);
    Frames(1);
    hero->Hide(false);
    Frames(10);
    return hero;
  }

  // Runs exactly the frames of the script.
  void Play(const std::string& script) {
    ScriptedInput input;
    const std::string error = input.Parse(script);
    ASSERT_TRUE(error.empty()) << error;
    for (size_t i = 0; i < input.frameCount(); ++i) engine.Frame(input, kFrame);
  }
  // n frames holding these input values ("" for none).
  void Hold(const std::string& values, int n) { Play(std::to_string(n) + "* " + values + "\n"); }
  void Frames(int n) { Hold("", n); }

  HeadlessAudio& audio() { return dynamic_cast<HeadlessAudio&>(engine.System<AudioSystem>().backend()); }
  // One-shots of a clip on the game manager's shared source.
  int SharedShots(const std::string& clip) {
    return audio().Count(HeadlessAudio::Kind::OneShot, clip, manager->gameObject()->name);
  }
  bool Visible() const { return hero->GetComponent<SkeletonRenderer>()->enabled(); }
};
