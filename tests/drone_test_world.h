#pragma once
#include <functional>
#include <string>

#include "combat/Drone.h"
#include "enemy_test_world.h"
#include "engine/physics/CircleCollider2D.h"

// The enemy world with drones built in code: a kinematic body with a trigger circle, an
// enemy core and a drone that chases at 2 units a second per axis, noticing the hero
// within 5 units; its probes see the ground layer. setUp adjusts the fields before the
// drone is switched on; it is created and has ticked once when Flyer returns.
struct DroneWorld : EnemyWorld {
  static constexpr float kChase = 2;
  static constexpr float kRange = 5;

  explicit DroneWorld(Vec2 heroAt = {0, 0}) : EnemyWorld(heroAt) {}

  Drone* Flyer(Vec2 at, const std::function<void(Drone&, EnemyBase&)>& setUp = {}) {
    EnemyBase* enemy = Core<CircleCollider2D>("Drone", at);
    GameObject* o = enemy->gameObject();
    o->GetComponent<CircleCollider2D>()->isTrigger = true;
    auto* drone = o->AddComponent<Drone>();
    drone->speedMultiplier = kChase;
    drone->followRange = kRange;
    drone->layerMask = LayerMask::Only(kGroundLayer);
    if (setUp) setUp(*drone, *enemy);
    o->SetActive(true);
    Frames(1);
    return drone;
  }

  Vec3 At(const Drone& d) const { return d.transform().position(); }

  // Starts a hit the way an attack zone does: under another behaviour.
  void Hit(Drone& d, int launchDirection, int hitPower = 1) {
    manager->StartRoutine(d.enemyBase->Hit(launchDirection, hitPower));
  }

  int Named(const std::string& name) const {
    int n = 0;
    for (auto& o : engine.objects()) n += o->name == name && !o->destroyPending();
    return n;
  }
};
