#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace {
uint64_t gNextSerial = 0;
}

// Room for a simple collider's shapes: switching one on in play allocates nothing.
Collider::Collider() : serial_(++gNextSerial) { fixtures_.reserve(4); }

void Collider::Describe(TypeBuilder<Collider>& t) {
  FIELD(t, offset);
  FIELD(t, isTrigger);
  FIELD(t, material);
}

void Collider::OnEnable() {
  world_ = &gameObject()->engine()->System<PhysicsWorld>();
  world_->impl_->AddCollider(*this);
}

void Collider::OnDisable() {
  if (world_) world_->impl_->RemoveCollider(*this);
}
