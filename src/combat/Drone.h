#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Vec.h"
#include "engine/physics/PhysicsQuery.h"

class EnemyBase;
class NewPlayer;

// The movement of a flying enemy: it hovers until the hero comes near, then chases a
// point above the hero axis by axis with eased speed, dropping bombs on a timer and
// steering clear of the ground. A drone that is a bomb homes on the hero from the
// start, faces its flight and dies when its life runs out. It writes its own position
// instead of using a physics body; EnemyBase writes the knock-back into it.
class Drone : public Behaviour {
 public:
  Vec3 playerDifference;
  float playerYOffset = 0;
  float speedMultiplier = 0;
  Vec3 speed;
  float maxSpeedDeviation = 0;
  Vec3 speedSmooth;
  float easing = 1;
  Ref<GameObject> lookAt;
  float bombCounter = 0;
  float bombCounterMax = 5;
  std::shared_ptr<Template> bomb;
  bool shootsBomb = false;
  Vec3 velocity;
  Ref<EnemyBase> enemyBase;
  float followRange = 0;
  float lifeSpan = 0;
  float lifeSpanCounter = 0;
  bool recovering = false;
  float recoveryCounter = 0;
  float recoveryTime = 2;
  bool sawPlayer = false;
  float rayCastWidth = 5;
  float rayCastOffsetY = 1;
  bool avoidGround = false;
  RayHit rayCastHit;
  LayerMask layerMask;

  static void Describe(TypeBuilder<Drone>& t);

  void OnCreate() override;
  void OnTick() override;

  void ShootBomb();

 private:
  void LookAt2D();
  void Ease(float dt);
  void Move(float dt);
  void Pursue(const NewPlayer& hero, float dt);
  void DropBombs(float dt);
  bool InRange() const;
  void AvoidGround();
  RayHit Probe(Vec2 towards) const;
  void Recover(float dt);
  void Age(float dt);
};
