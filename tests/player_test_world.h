#pragma once
#include <memory>
#include <string>

#include "engine/audio/HeadlessAudio.h"
#include "engine/core/Engine.h"
#include "engine/render/SkeletonRenderer.h"
#include "physics/Layers.h"
#include "player/GameManager.h"
#include "player/NewPlayer.h"
#include "test_world_base.h"

// A headless world on the game's own content: a game manager, and the hero copied from
// its template. Every frame lasts one physics step and takes its input from a script.
struct HeroWorld : TestWorldBase {
  static constexpr float kFrame = 0.02f;
  static constexpr int kGroundLayer = layers::kGround;

  GameManager* manager = nullptr;
  NewPlayer* hero = nullptr;

  static EngineOptions Options() { return TestEngineOptions(TEST_CONTENT_DIR); }

  explicit HeroWorld(bool withManager = true) : TestWorldBase(Options(), kFrame) {
    if (withManager) manager = Instantiate("templates/GameManager.json", {0, 0})->GetComponent<GameManager>();
  }

  // A static box on the ground layer.
  GameObject* Ground(Vec2 centre, Vec2 size, const std::string& name = "Ground") {
    return StaticBox(name, centre, size, kGroundLayer);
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

  // One-shots of a clip on the game manager's shared source.
  int SharedShots(const std::string& clip) {
    return audio().Count(HeadlessAudio::Kind::OneShot, clip, manager->gameObject()->name);
  }
  bool Visible() const { return hero->GetComponent<SkeletonRenderer>()->enabled(); }
};
