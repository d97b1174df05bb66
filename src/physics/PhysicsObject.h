#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Vec.h"
#include "engine/physics/PhysicsQuery.h"
#include "engine/physics/Rigidbody2D.h"

// The kinematic body shared by the hero and the walking enemies: gravity and moves by
// shape casts that stop a skin short of what they meet, slide along ground and record
// whether the body stands on it. Subclasses state the speed they want in ComputeVelocity.
// It also holds what every walker shares: the surface it last stood on and the footstep
// clip that goes with it, the sideways push of a knock-back and the recovery after a hit.
class PhysicsObject : public Behaviour {
 public:
  static constexpr float minMoveDistance = 0.001f;
  static constexpr float shellRadius = 0.01f;
  static constexpr size_t kHitCapacity = 16;

  PhysicsObject();

  float minGroundNormalY = 0.65f;
  float gravityModifier = 1;
  Vec2 targetVelocity;
  // The share of targetVelocity.x that a knock-back's push makes: in the air it carries
  // the body straight across, and no slope or wall it runs into turns it into lift.
  float pushVelocity = 0;
  bool grounded = false;
  Vec2 groundNormal;
  // What that last ground contact was: a walker uses it to notice it stands on the hero.
  Ref<Collider> groundCollider;
  Ref<Rigidbody2D> rb2d;
  Vec2 velocity;
  ContactFilter contactFilter;
  std::array<RayHit, kHitCapacity> hitBuffer;
  std::vector<RayHit> hitBufferList;

  // Footsteps: a ground's Stepper names the surface; the step clip follows it.
  std::string groundType = "grass";
  std::shared_ptr<AudioClip> stepSound;
  std::shared_ptr<AudioClip> grassSound;
  std::shared_ptr<AudioClip> stoneSound;

  // Knock-back and recovery: launch is the sideways push the subclass adds to its walk
  // and wears off; while recovering the body ignores further hits.
  float launch = 0;
  bool recovering = false;
  float recoveryCounter = 0;
  float recoveryTime = 2;

  virtual void ComputeVelocity() {}
  // One pass of a physics step: move by move, vertical when yMovement.
  void Movement(Vec2 move, bool yMovement);

  // Only the exact names "Grass" and "Stone" pick a clip; anything else keeps the current one.
  void SetGroundType();
  // Thrown sideways by `sideways` and upward at `upSpeed`, then recovering.
  void KnockBack(float sideways, float upSpeed);
  // A fresh recovery window, from zero.
  void StartRecovery();
  // Moves the recovery on by dt; it ends once recoveryTime has passed.
  void CountRecovery(float dt);

  // Fetches rb2d; subclasses that override it call it first.
  void OnEnable() override;
  // The body's own set-up of its contact filter. Subclasses with a creation step of their
  // own override this without calling it, which leaves the filter unset.
  void OnCreate() override;
  void OnTick() override;
  void OnPhysicsStep() override;

  static void Describe(TypeBuilder<PhysicsObject>& t);

 private:
  bool Accepts(const RayHit& hit, bool yMovement) const;
};
