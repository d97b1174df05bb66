#pragma once
#include <array>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Vec.h"
#include "engine/physics/PhysicsQuery.h"
#include "engine/physics/Rigidbody2D.h"

// The kinematic body shared by the hero and the walking enemies: gravity and moves by
// shape casts that stop a skin short of what they meet, slide along ground and record
// whether the body stands on it. Subclasses state the speed they want in ComputeVelocity.
class PhysicsObject : public Behaviour {
 public:
  static constexpr float minMoveDistance = 0.001f;
  static constexpr float shellRadius = 0.01f;
  static constexpr size_t kHitCapacity = 16;

  PhysicsObject();

  float minGroundNormalY = 0.65f;
  float gravityModifier = 1;
  Vec2 targetVelocity;
  bool grounded = false;
  Vec2 groundNormal;
  Ref<Rigidbody2D> rb2d;
  Vec2 velocity;
  ContactFilter contactFilter;
  std::array<RayHit, kHitCapacity> hitBuffer;
  std::vector<RayHit> hitBufferList;

  virtual void ComputeVelocity() {}
  // One pass of a physics step: move by move, vertical when yMovement.
  void Movement(Vec2 move, bool yMovement);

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
