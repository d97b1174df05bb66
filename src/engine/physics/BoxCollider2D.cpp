/*
 * Registers the box collider and turns its size and offset into four corners that the shape
 * builder receives as one polygon.
 */
#include "engine/physics/BoxCollider2D.h"

#include <cmath>

#include "engine/physics/PhysicsShapeBuilder.h"

void BoxCollider2D::Describe(TypeBuilder<BoxCollider2D>& t) {
  t.Inherit<Collider>();
  FIELD(t, size);
}

void BoxCollider2D::AddShapes(PhysicsShapeBuilder& shapes) const {
  // A negative size gives the same box as its positive counterpart.
  const float hx = std::fabs(size.x) / 2, hy = std::fabs(size.y) / 2;
  const Vec2 corners[] = {offset + Vec2{-hx, -hy}, offset + Vec2{hx, -hy}, offset + Vec2{hx, hy},
                          offset + Vec2{-hx, hy}};
  shapes.Polygon(corners);
}

REGISTER_COMPONENT(BoxCollider2D);
