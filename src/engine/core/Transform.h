#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Vec.h"

class GameObject;

// Position, rotation (degrees about z) and scale, relative to the parent.
// World values are derived through the parent chain and kept until this transform or
// one above it changes: a change marks the subtree below, and the next read rebuilds
// only what is marked.
class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}

  GameObject* gameObject() const { return owner_; }

  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    Moved();
  }
  float localRotation() const { return localRotation_; }
  void SetLocalRotation(float degrees) {
    localRotation_ = degrees;
    Moved();
  }
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) {
    localScale_ = s;
    Moved();
  }

  Vec3 position() const;
  void SetPosition(Vec3 world);
  float rotation() const { return World().rotation; }
  void SetRotation(float worldDegrees);
  Vec3 lossyScale() const { return World().scale; }
  // Rotates about z in the object's own space (2D: the same as adding to the local angle).
  void Rotate(float degrees) { SetLocalRotation(localRotation_ + degrees); }

  // Maps a point from this object's space to world space and back.
  Vec2 TransformPoint(Vec2 local) const { return World().matrix.Apply(local); }
  Vec2 InverseTransformPoint(Vec2 world) const;

  // Grows whenever the world placement may have changed (this transform's or an
  // ancestor's): whoever keeps something derived from it compares the number.
  uint32_t version() const { return version_; }

  Transform* parent() const { return parent_; }
  // Keeps the world position, rotation and scale unless worldPositionStays is false.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  std::size_t childCount() const { return children_.size(); }
  Transform* GetChild(std::size_t index) const {
    return index < children_.size() ? children_[index] : nullptr;
  }
  const std::vector<Transform*>& children() const { return children_; }
  Transform* root();
  bool IsChildOf(const Transform* other) const;

 private:
  struct Affine {
    float a, b, c, d, tx, ty;  // x' = a x + c y + tx ; y' = b x + d y + ty
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  };
  struct WorldPlacement {
    Affine matrix;
    float z, rotation;
    Vec3 scale;
  };
  Affine LocalMatrix() const;
  static Affine Multiply(const Affine& m, const Affine& n);
  static Vec2 InverseApply(const Affine& m, Vec2 p);
  const WorldPlacement& World() const;
  // Marks this subtree for rebuilding. A marked transform's subtree is marked already.
  void Moved();
  void DetachFromParent();

  GameObject* owner_;
  Vec3 localPosition_{};
  float localRotation_ = 0;
  Vec3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  mutable WorldPlacement world_{};
  mutable bool stale_ = true;
  uint32_t version_ = 0;
};
