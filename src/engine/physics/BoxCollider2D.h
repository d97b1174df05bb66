/*
 * Remembers the size its fixtures were last built from, so that the comparison before a step
 * notices a new size and rebuilds them.
 */
#pragma once
#include <vector>

#include "engine/physics/Collider.h"

// A box of size, centred on the offset.
class BoxCollider2D : public Collider {
 public:
  Vec2 size{1, 1};

  static void Describe(TypeBuilder<BoxCollider2D>& t);

 protected:
  void AddShapes(PhysicsShapeBuilder& shapes) const override;
  bool ShapeFieldsChanged() const override { return size != builtSize_; }
  void RememberShapeFields() override { builtSize_ = size; }

 private:
  Vec2 builtSize_;
};
