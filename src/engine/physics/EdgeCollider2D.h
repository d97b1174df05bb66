/*
 * Keeps a copy of the points its segments were last built from; comparing the whole lists notices
 * a point moved, added or removed.
 */
#pragma once
#include <vector>

#include "engine/physics/Collider.h"

// A line through points, solid from both sides.
class EdgeCollider2D : public Collider {
 public:
  std::vector<Vec2> points{{-0.5f, 0}, {0.5f, 0}};

  static void Describe(TypeBuilder<EdgeCollider2D>& t);

 protected:
  void AddShapes(PhysicsShapeBuilder& shapes) const override;
  bool ShapeFieldsChanged() const override { return points != builtPoints_; }
  void RememberShapeFields() override { builtPoints_ = points; }

 private:
  std::vector<Vec2> builtPoints_;
};
