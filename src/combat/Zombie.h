#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vec.h"
#include "engine/physics/PhysicsQuery.h"
#include "physics/PhysicsObject.h"

class EnemyBase;
class NewPlayer;

// The movement of a walking enemy: a Bug patrols, turning at walls and ledges; a Zombie
// sleeps until the hero comes near, then chases it and jumps at walls. Knock-back and
// the immunity after a hit are written in by EnemyBase and played out here.
class Zombie : public PhysicsObject {
 public:
  enum class EnemyType { Bug = 0, Zombie = 1 };

  EnemyType enemyType = EnemyType::Bug;
  float maxSpeed = 7;
  float direction = 1;
  Ref<EnemyBase> enemyBase;
  float changeDirectionEase = 1;
  float maxSpeedDeviation = 0;
  float sitStillMultiplier = 1;
  bool sitStillWhenNotFollowing = false;
  bool neverStopFollowing = false;
  Vec3 origScale;
  float directionSmooth = 1;
  float jumpTakeOffSpeed = 7;
  float playerDifferenceX = 0;
  float playerDifferenceY = 0;
  float rayCastWidth = 2;
  float rayCastHeight = 2;
  float rayCastHeightOrig = 0;
  std::shared_ptr<AudioClip> jumpSound;
  float launchPower = 10;
  Ref<GameObject> wheel;
  float wheelSpeed = 0;
  bool followPlayer = false;
  float followRange = 0;
  LayerMask layerMask;
  Ref<GameObject> graphic;
  Vec2 rayCastOffset;
  RayHit rightWall, leftWall, rightLedge, leftLedge;

  static void Describe(TypeBuilder<Zombie>& t);

  // Replaces the body's own creation step, so the contact filter stays unset.
  void OnCreate() override;
  void ComputeVelocity() override;

  void Jump();
  void PlayStepSound();
  void PlayJumpSound();

 private:
  Vec2 Walk(float dt);
  void FaceWalk(float moveX);
  bool StandsOn(const NewPlayer& hero) const;
  void StepOff();
  void WakeUp();
  void Steer();
  void Probe();
  void MeetWall(float side);
  void Animate();
  void PlayOnEnemySource(const std::shared_ptr<AudioClip>& clip);
};

template <>
struct EnumNames<Zombie::EnemyType> {
  static const std::vector<std::pair<std::string, Zombie::EnemyType>>& Get() {
    static const std::vector<std::pair<std::string, Zombie::EnemyType>> names = {
        {"Bug", Zombie::EnemyType::Bug}, {"Zombie", Zombie::EnemyType::Zombie}};
    return names;
  }
};
