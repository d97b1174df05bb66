#pragma once
#include <memory>
#include <string>
#include <vector>

#include "combat/Bouncer.h"
#include "combat/Instantiator.h"
#include "engine_test_world.h"
#include "items/GameManager.h"
#include "platform/AnimatorController.h"
#include "platform/Assets.h"
#include "platform/AudioSystem.h"
#include "platform/BoxCollider2D.h"
#include "platform/Engine.h"
#include "platform/HeadlessAudio.h"
#include "platform/PhysicsWorld.h"
#include "platform/Rigidbody2D.h"
#include "platform/Template.h"
#include "player/NewPlayer.h"

// A world on the loot fixture: gem pickups on layer 15, which does not collide with the
// hero's layer 9; layer 14 collects. It has a game manager and nothing else yet.
struct LootWorld {
  static constexpr float kFrame = 1.0f / 60;
  static constexpr int kCollector = 14;
  static constexpr int kLoot = 15;

  Engine engine{TestEngineOptions(TEST_FIXTURE_DIR "/loot/content")};
  GameManager* manager = nullptr;

  LootWorld() {
    GameObject* o = engine.CreateObject("GameManager");
    o->AddComponent<AudioSource>()->playOnAwake = false;
    manager = o->AddComponent<GameManager>();
    engine.Frame(kFrame);
  }

  // A hero of 3 hit points and 100 fuel hovering where it is put, created at once; its
  // animator counts flashes.
  NewPlayer* Hero(Vec2 at = {0, 0}) {
    GameObject* h = engine.CreateObject("Hero");
    h->SetActive(false);
    h->transform().SetPosition(at);
    h->SetLayer(9);
    h->AddComponent<Rigidbody2D>()->bodyType = Rigidbody2D::BodyType::Kinematic;
    h->AddComponent<BoxCollider2D>();
    auto* hero = h->AddComponent<NewPlayer>();
    hero->gravityModifier = 0;
    hero->maxHealth = 3;
    hero->maxAmmo = 100;
    hero->ammo = 100;
    hero->animator = h->AddComponent<Animator>();
    hero->animator->controller = Controller({{"flash", "trigger"}});
    h->SetActive(true);
    Frames(1);
    return hero;
  }

  static std::shared_ptr<Template> Load(const std::string& name) {
    std::string error;
    auto t = Assets::Get<Template>("templates/" + name + ".json", error);
    EXPECT_TRUE(t) << error;
    return t;
  }
  Instantiator* Spawner(Vec2 at, const std::vector<std::string>& templates, float amount) {
    auto* spawner = engine.CreateObject("Spawner")->AddComponent<Instantiator>();
    spawner->transform().SetPosition(at);
    for (auto& name : templates) spawner->objects.push_back(Load(name));
    spawner->amount = amount;
    return spawner;
  }
  GameObject* Block(const std::string& name, Vec2 centre, Vec2 size, int layer) {
    GameObject* o = engine.CreateObject(name);
    o->transform().SetPosition(centre);
    o->SetLayer(layer);
    o->AddComponent<BoxCollider2D>()->size = size;
    return o;
  }
  GameObject* Floor(int layer = 8) { return Block("Floor", {0, -0.5f}, {40, 1}, layer); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kFrame);
  }
  std::vector<GameObject*> Named(const std::string& name) const {
    std::vector<GameObject*> out;
    for (auto& o : engine.objects())
      if (o->name == name && !o->destroyPending()) out.push_back(o.get());
    return out;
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
  // A short silent clip made in code, recorded under its path.
  static std::shared_ptr<AudioClip> Clip(const std::string& path) {
    return AudioClip::FromSamples(std::vector<int16_t>(800), 1, 8000, path);
  }
  HeadlessAudio& audio() { return static_cast<HeadlessAudio&>(engine.System<AudioSystem>().backend()); }
  std::vector<HeadlessAudio::Call> OneShots(const std::string& clip) {
    std::vector<HeadlessAudio::Call> out;
    for (auto& c : audio().calls())
      if (c.kind == HeadlessAudio::Kind::OneShot && c.clip == clip) out.push_back(c);
    return out;
  }
};
