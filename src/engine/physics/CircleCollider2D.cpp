/*
 * Offers the radius as a content field and hands one circle to the shape builder, which applies
 * the object's scale.
 */
#include "engine/physics/CircleCollider2D.h"

#include "engine/physics/PhysicsShapeBuilder.h"

void CircleCollider2D::Describe(TypeBuilder<CircleCollider2D>& t) {
  t.Inherit<Collider>();
  FIELD(t, radius);
}

void CircleCollider2D::AddShapes(PhysicsShapeBuilder& shapes) const { shapes.Circle(offset, radius); }

REGISTER_COMPONENT(CircleCollider2D);
