#pragma once
#include <memory>
#include <string>
#include <vector>

#include "combat/Instantiator.h"
#include "engine/content/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "hero_test_support.h"
#include "items/Bouncer.h"
#include "player/GameManager.h"
#include "player/NewPlayer.h"
#include "test_world_base.h"

// A world on the loot fixture: gem pickups on layer 15, which does not collide with the
// hero's layer 9; layer 14 collects. It has a game manager and nothing else yet.
struct LootWorld : TestWorldBase {
  static constexpr float kFrame = 1.0f / 60;
  static constexpr int kCollector = 14;
  static constexpr int kLoot = 15;

  GameManager* manager = nullptr;

  LootWorld() : TestWorldBase(TestEngineOptions(TEST_FIXTURE_DIR "/loot/content"), kFrame) {
    GameObject* o = engine.CreateObject("GameManager");
    o->AddComponent<AudioSource>()->playOnAwake = false;
    manager = o->AddComponent<GameManager>();
    engine.Frame(kFrame);
  }

  // A hero of 3 hit points and 100 fuel hovering where it is put, created at once; its
  // animator counts flashes.
  NewPlayer* Hero(Vec2 at = {0, 0}) {
    auto* hero = HoveringHero(*this, at);
    GameObject* h = hero->gameObject();
    h->SetLayer(9);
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

  std::vector<GameObject*> Named(const std::string& name) const {
    std::vector<GameObject*> out;
    for (auto& o : engine.objects())
      if (o->name == name && !o->destroyPending()) out.push_back(o.get());
    return out;
  }
};
