#pragma once
#include <functional>
#include <memory>
#include <string>

#include "combat/EnemyBase.h"
#include "combat/Zombie.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/CameraNoise.h"
#include "engine/camera/FollowCamera.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "hero_test_support.h"
#include "physics/Layers.h"
#include "player/GameManager.h"
#include "player/NewPlayer.h"
#include "scenery/CameraEffects.h"
#include "test_world_base.h"

// A headless world on the game's content (or another folder): a game manager, a shaking
// camera and a hero that hovers where it is put (no gravity), already revealed. Enemies
// are built in code or copied from templates; every frame is one physics step.
struct EnemyWorld : TestWorldBase {
  static constexpr float kFrame = 0.02f;
  static constexpr int kGroundLayer = layers::kGround;
  static constexpr int kCollectorLayer = layers::kCollector;

  GameManager* manager = nullptr;
  NewPlayer* hero = nullptr;
  CameraNoise* shake = nullptr;

  explicit EnemyWorld(Vec2 heroAt = {100, 0.5f}, const std::string& contentRoot = TEST_CONTENT_DIR)
      : TestWorldBase(TestEngineOptions(contentRoot), kFrame) {
    GameObject* m = engine.CreateObject("GameManager");
    m->AddComponent<AudioSource>()->playOnAwake = false;
    manager = m->AddComponent<GameManager>();
    hero = HoveringHero(*this, heroAt);
    hero->maxHealth = 3;
    hero->gameObject()->SetActive(true);
    GameObject* camera = engine.CreateObject("Camera");
    camera->AddComponent<FollowCamera>();
    shake = camera->AddComponent<CameraNoise>();
    camera->AddComponent<CameraEffects>();
    Frames(1);
    hero->Hide(false);
  }

  // A static box, on the ground layer unless told otherwise.
  GameObject* Ground(Vec2 centre, Vec2 size, int layer = kGroundLayer) {
    return StaticBox("Ground", centre, size, layer);
  }

  // A walking enemy with a unit box centred on its position, its probes seeing the ground
  // layer; setUp adjusts its fields before it is switched on and created at the next frame.
  Zombie* Walker(Zombie::EnemyType type, Vec2 at,
                 const std::function<void(Zombie&, EnemyBase&)>& setUp = {}) {
    EnemyBase* enemy = Core<BoxCollider2D>(type == Zombie::EnemyType::Bug ? "Bug" : "Zombie", at);
    GameObject* o = enemy->gameObject();
    auto* walker = o->AddComponent<Zombie>();
    walker->enemyType = type;
    walker->layerMask = {LayerMask::Only(kGroundLayer).bits | LayerMask::Only(kCollectorLayer).bits};
    walker->rayCastWidth = 1;
    walker->rayCastOffset = {0.6f, 0};
    if (setUp) setUp(*walker, *enemy);
    o->SetActive(true);
    return walker;
  }

  // An enemy core on a kinematic body with this collider, a silent source and an
  // animator with the enemy parameters; switched off until the caller has set it up.
  template <class Shape>
  EnemyBase* Core(const std::string& name, Vec2 at) {
    GameObject* o = Inactive(name, at);
    o->AddComponent<Rigidbody2D>()->bodyType = Rigidbody2D::BodyType::Kinematic;
    o->AddComponent<Shape>();
    o->AddComponent<AudioSource>()->playOnAwake = false;
    auto* animator = o->AddComponent<Animator>();
    animator->controller = Parameters();
    auto* enemy = o->AddComponent<EnemyBase>();
    enemy->animator = animator;
    return enemy;
  }

  // A controller with an enemy's parameters and a single state that keys nothing.
  static std::shared_ptr<AnimatorController> Parameters() {
    std::string error;
    auto controller =
        AnimatorController::FromJson({{"parameters",
                                       {{{"name", "hurt"}, {"type", "trigger"}},
                                        {{"name", "bomb"}, {"type", "bool"}},
                                        {{"name", "grounded"}, {"type", "bool"}, {"default", true}},
                                        {{"name", "velocityX"}, {"type", "float"}}}},
                                      {"states", {{{"name", "Any"}}}}},
                                     "enemy parameters", error);
    EXPECT_TRUE(controller) << error;
    return controller;
  }
};
