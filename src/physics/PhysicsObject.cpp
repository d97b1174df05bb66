#include "physics/PhysicsObject.h"

#include "engine/core/DebugDraw.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PlatformEffector2D.h"

namespace {
constexpr Vec2 kUp{0, 1};
constexpr float kSameNormal = 1e-10f;       // squared length of a difference that counts as equal
constexpr float kShownNormalLength = 0.6f;  // the debug overlay's ground normal, in world units
}  // namespace

PhysicsObject::PhysicsObject() { hitBufferList.reserve(kHitCapacity); }

void PhysicsObject::Describe(TypeBuilder<PhysicsObject>& t) {
  FIELD(t, minGroundNormalY);
  FIELD(t, gravityModifier);
}

void PhysicsObject::OnEnable() { rb2d = GetComponent<Rigidbody2D>(); }

void PhysicsObject::OnCreate() {
  contactFilter.useTriggers = false;
  contactFilter.SetLayerMask(
      Engine::Get().System<PhysicsWorld>().GetLayerCollisionMask(gameObject()->layer()));
}

void PhysicsObject::OnTick() {
  targetVelocity = {};
  pushVelocity = 0;
  ComputeVelocity();
}

void PhysicsObject::OnPhysicsStep() {
  const float dt = Time::deltaTime();
  const Vec2 v = velocity + gravityModifier * Engine::Get().System<PhysicsWorld>().gravity() * dt;
  velocity.y = v.y;
  velocity.x = targetVelocity.x;
  // Off the ground a push does not follow the last slope's tangent up into the sky.
  const float push = grounded ? 0 : pushVelocity * dt;
  grounded = false;
  const Vec2 d = velocity * dt;
  const Vec2 along{groundNormal.y, -groundNormal.x};
  Movement(along * (d.x - push) + Vec2{push, 0}, false);
  Movement(kUp * d.y, true);
}

void PhysicsObject::Movement(Vec2 move, bool yMovement) {
  if (!rb2d) return;
  const float length = move.Magnitude();
  float distance = length;
  if (distance > minMoveDistance) {
    const int count = rb2d->Cast(move, contactFilter, hitBuffer, distance + shellRadius);
    hitBufferList.clear();
    for (int i = 0; i < count; ++i)
      if (Accepts(hitBuffer[static_cast<size_t>(i)], yMovement))
        hitBufferList.push_back(hitBuffer[static_cast<size_t>(i)]);
    for (const RayHit& hit : hitBufferList) {
      Vec2 n = hit.normal;
      if (n.y > minGroundNormalY) {
        grounded = true;
        if (yMovement) {
          groundNormal = n;
          groundCollider = hit.collider;
          if (DebugDraw* draw = DebugDraw::Recording())
            draw->Add(hit.point, hit.point + n * kShownNormalLength, DebugDraw::Kind::GroundNormal);
          n.x = 0;  // landing acts on the vertical velocity only
        }
      }
      // Only the walk presses into the surface: a knock-back's push meeting a slope or a
      // wall is stopped, never redirected upward.
      const float p = Vec2::Dot({velocity.x - pushVelocity, velocity.y}, n);
      if (p < 0) velocity = velocity - p * n;
      const float m = hit.distance - shellRadius;
      if (m < distance) distance = m;
    }
  }
  if (length > 0) rb2d->SetPosition(rb2d->position() + move * (distance / length));
}

void PhysicsObject::SetGroundType() {
  if (groundType == "Grass")
    stepSound = grassSound;
  else if (groundType == "Stone")
    stepSound = stoneSound;
}

void PhysicsObject::KnockBack(float sideways, float upSpeed) {
  launch = sideways;
  velocity.y = upSpeed;
  StartRecovery();
}

void PhysicsObject::StartRecovery() {
  recoveryCounter = 0;
  recovering = true;
}

void PhysicsObject::CountRecovery(float dt) {
  if (!recovering) return;
  recoveryCounter += dt;
  if (recoveryCounter >= recoveryTime) {
    recoveryCounter = 0;
    recovering = false;
  }
}

// One-way platforms stop the body only when it falls onto their flat top.
bool PhysicsObject::Accepts(const RayHit& hit, bool yMovement) const {
  const PlatformEffector2D* effector = hit.collider->GetComponent<PlatformEffector2D>();
  if (!effector || !effector->enabled()) return true;
  return (hit.normal - kUp).SqrMagnitude() < kSameNormal && velocity.y < 0 && yMovement;
}

REGISTER_COMPONENT(PhysicsObject);
