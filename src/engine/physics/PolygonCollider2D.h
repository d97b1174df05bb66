#pragma once
#include <vector>

#include "engine/physics/Collider.h"

// A polygon through points (any simple outline; concave ones are split into triangles).
class PolygonCollider2D : public Collider {
 public:
  std::vector<Vec2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};

  static void Describe(TypeBuilder<PolygonCollider2D>& t);

 protected:
  void AddShapes(PhysicsShapeBuilder& shapes) const override;
  bool ShapeFieldsChanged() const override { return points != builtPoints_; }
  void RememberShapeFields() override { builtPoints_ = points; }

 private:
  std::vector<Vec2> builtPoints_;
};
