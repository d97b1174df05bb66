#include "engine/physics/EdgeCollider2D.h"

#include "engine/physics/PhysicsShapeBuilder.h"

void EdgeCollider2D::Describe(TypeBuilder<EdgeCollider2D>& t) {
  t.Inherit<Collider>();
  FIELD(t, points);
}

// Separate two-sided segments rather than a Box2D chain, whose segments collide from one
// side only.
void EdgeCollider2D::AddShapes(PhysicsShapeBuilder& shapes) const {
  for (size_t i = 1; i < points.size(); ++i) shapes.Edge(offset + points[i - 1], offset + points[i]);
}

REGISTER_COMPONENT(EdgeCollider2D);
