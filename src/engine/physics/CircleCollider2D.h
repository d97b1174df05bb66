#pragma once
#include <vector>

#include "engine/physics/Collider.h"

// A circle of radius around the offset; scaled by the larger of the object's scales.
class CircleCollider2D : public Collider {
 public:
  float radius = 0.5f;

  static void Describe(TypeBuilder<CircleCollider2D>& t);

 protected:
  void AddShapes(PhysicsShapeBuilder& shapes) const override;
  bool ShapeFieldsChanged() const override { return radius != builtRadius_; }
  void RememberShapeFields() override { builtRadius_ = radius; }

 private:
  float builtRadius_ = 0;
};
