/*
 * Turns local position, rotation and scale into a world placement cached in world_. Moved marks a
 * subtree stale, and the next World call rebuilds from the nearest fresh ancestor down. The
 * world-space setters convert through the parent and store local values, so the local fields are
 * what the cache is always rebuilt from.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"

Transform::Affine Transform::LocalMatrix() const {
  // With 90 degrees and scale (2, 1), local (1, 0) lands at (0, 2) plus the position.
  const float r = localRotation_ * std::numbers::pi_v<float> / 180.0f;
  const float cs = std::cos(r), sn = std::sin(r);
  return {cs * localScale_.x, sn * localScale_.x, -sn * localScale_.y,
          cs * localScale_.y, localPosition_.x,   localPosition_.y};
}

// Applies n first, then m, so the parent's matrix goes on the left.
Transform::Affine Transform::Multiply(const Affine& m, const Affine& n) {
  return {m.a * n.a + m.c * n.b, m.b * n.a + m.d * n.b,          m.a * n.c + m.c * n.d,
          m.b * n.c + m.d * n.d, m.a * n.tx + m.c * n.ty + m.tx, m.b * n.tx + m.d * n.ty + m.ty};
}

Vec2 Transform::InverseApply(const Affine& m, Vec2 p) {
  const float det = m.a * m.d - m.b * m.c;
  if (std::fabs(det) < 1e-12f) return {0, 0};  // a zero scale collapses space; map to the origin
  const float x = p.x - m.tx, y = p.y - m.ty;
  return {(m.d * x - m.c * y) / det, (-m.b * x + m.a * y) / det};
}

const Transform::WorldPlacement& Transform::World() const {
  if (!stale_) return world_;
  // Parents first: a transform is fresh only below fresh ancestors.
  if (parent_) {
    const WorldPlacement& p = parent_->World();
    // Under a rotated child an uneven parent scale skews the matrix, while the scale kept here
    // stays a plain product per axis.
    world_ = {Multiply(p.matrix, LocalMatrix()),
              p.z + localPosition_.z,
              p.rotation + localRotation_,
              {p.scale.x * localScale_.x, p.scale.y * localScale_.y, p.scale.z * localScale_.z}};
  } else {
    world_ = {LocalMatrix(), localPosition_.z, localRotation_, localScale_};
  }
  stale_ = false;
  return world_;
}

void Transform::Moved() {
  // Stopping here relies on World refreshing parents first: nothing below a stale transform is
  // fresh. Several changes between two reads therefore raise version_ once.
  if (stale_) return;
  stale_ = true;
  ++version_;
  for (Transform* child : children_) child->Moved();
}

Vec3 Transform::position() const {
  const WorldPlacement& w = World();
  return {w.matrix.tx, w.matrix.ty, w.z};
}

void Transform::SetPosition(Vec3 world) {
  const Vec2 local = parent_ ? parent_->InverseTransformPoint(world.xy()) : world.xy();
  SetLocalPosition({local.x, local.y, world.z - (parent_ ? parent_->World().z : 0.0f)});
}

void Transform::SetRotation(float worldDegrees) {
  SetLocalRotation(worldDegrees - (parent_ ? parent_->rotation() : 0.0f));
}

Vec2 Transform::InverseTransformPoint(Vec2 world) const { return InverseApply(World().matrix, world); }

void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  // IsChildOf counts the transform itself, so this keeps out cycles, which root would follow
  // forever.
  if (newParent == parent_ || newParent == this || (newParent && newParent->IsChildOf(this))) return;
  // Read before the links change. The read also leaves this transform fresh, so Moved below really
  // marks it and its children.
  const Vec3 worldPos = position();
  const float worldRot = rotation();
  const Vec3 worldScale = lossyScale();
  const bool wasActive = owner_ && owner_->activeInHierarchy();
  DetachFromParent();
  parent_ = newParent;
  if (newParent) newParent->children_.push_back(this);
  if (owner_) owner_->UpdateActiveInHierarchy();
  Moved();
  GameObject::HierarchyChanged();
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    const Vec3 ps = newParent ? newParent->lossyScale() : Vec3{1, 1, 1};
    auto div = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : a; };
    // Written directly because the setters above leave this transform stale. World scale 2 under a
    // parent of 4 gives 0.5; under a parent near 0 the world value is kept.
    localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
  }
  if (owner_) owner_->ParentChanged(wasActive);
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}
