/*
 * Connects a component to its body in the physics world. While body_ is set, pose and velocity
 * come from the body; without it the pose is the object's own and the velocity reads as zero.
 * OnEnable joins the world and OnDisable leaves it, while Place keeps the object's transform and
 * the remembered pose in step.
 */
#include "engine/physics/Rigidbody2D.h"

#include <numbers>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace {
constexpr float kDegreesPerRadian = 180.0f / std::numbers::pi_v<float>;
}

// Room for a body's few colliders: switching it on in play allocates nothing.
Rigidbody2D::Rigidbody2D() { colliders_.reserve(4); }

void Rigidbody2D::Describe(TypeBuilder<Rigidbody2D>& t) {
  FIELD(t, bodyType);
  // Outside these the simulation fails (negative drag) or runs away to infinities.
  FIELD(t, mass, NumberRange{0, 1e6});
  FIELD(t, gravityScale, NumberRange{-1000, 1000});
  FIELD(t, linearDrag, NumberRange{0, 1e6});
  FIELD(t, angularDrag, NumberRange{0, 1e6});
  FIELD(t, fixedRotation);
}

void Rigidbody2D::OnEnable() {
  world_ = &gameObject()->engine()->System<PhysicsWorld>();
  world_->impl_->AddBody(*this);
}

void Rigidbody2D::OnDisable() {
  // world_ is set between enable and disable, so a second disable does nothing.
  if (!world_) return;
  world_->impl_->RemoveBody(*this);
  world_ = nullptr;
}

Vec2 Rigidbody2D::position() const {
  return body_ ? FromB2(body_->GetPosition()) : transform().position().xy();
}

void Rigidbody2D::SetPosition(Vec2 position) {
  if (body_) {
    body_->SetTransform(ToB2(position), body_->GetAngle());
    world_->impl_->BodyPlaced(*this);
    // A placed body must wake, or Box2D never sees it touch bodies that fell asleep.
    body_->SetAwake(true);
  }
  Place(position, rotation());
}

float Rigidbody2D::rotation() const {
  return body_ ? body_->GetAngle() * kDegreesPerRadian : transform().rotation();
}

Vec2 Rigidbody2D::velocity() const { return body_ ? FromB2(body_->GetLinearVelocity()) : Vec2{}; }

void Rigidbody2D::SetVelocity(Vec2 velocity) {
  if (body_) body_->SetLinearVelocity(ToB2(velocity));
}

// Calls add up: forces of (1, 0) and (2, 0) leave (3, 0) pending.
void Rigidbody2D::AddForce(Vec2 force) { force_ += force; }

int Rigidbody2D::Cast(Vec2 direction, const ContactFilter& filter, std::span<RayHit> results,
                      float distance) {
  return world_ ? world_->Cast(*this, direction, filter, results, distance) : 0;
}

void Rigidbody2D::Place(Vec2 position, float rotation) {
  Transform& t = transform();
  t.SetPosition({position.x, position.y, t.position().z});
  t.SetRotation(rotation);
  // Read back from the transform rather than taken from the arguments, so a value the transform
  // adjusts is not mistaken for a move made by code.
  syncedPosition_ = t.position().xy();
  syncedRotation_ = t.rotation();
}

REGISTER_COMPONENT(Rigidbody2D);
