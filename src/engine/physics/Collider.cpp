/*
 * Ties a collider's membership in the physics world to its being enabled, and numbers colliders in
 * the order they were made.
 */
#include "engine/physics/Collider.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace {
uint64_t gNextSerial = 0;
}

// Room for a simple collider's shapes: switching one on in play allocates nothing.
Collider::Collider() : serial_(++gNextSerial) { fixtures_.reserve(4); }

void Collider::RenewSerials(const std::vector<std::unique_ptr<GameObject>>& objects) {
  uint64_t oldest = UINT64_MAX, newest = 0;
  auto forEach = [&](auto f) {
    for (auto& o : objects)
      for (auto& c : o->components())
        if (auto* collider = c->As<Collider>()) f(*collider);
  };
  forEach([&](Collider& c) {
    oldest = std::min(oldest, c.serial_);
    newest = std::max(newest, c.serial_);
  });
  // With no collider among the objects, oldest keeps its starting maximum and there is nothing to
  // renumber.
  if (oldest > newest) return;
  // With the counter at 10 and copies numbered 3 and 5, the shift is 8: they become 11 and 13, and
  // the next new collider gets 14.
  const uint64_t shift = gNextSerial + 1 - oldest;
  forEach([&](Collider& c) { c.serial_ += shift; });
  gNextSerial = newest + shift;
}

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
