/*
 * Shows the physics world to debugging tools without changing it. One part reads the live fixtures
 * and their body transforms, to hand out outlines or to find what lies under a point. The other is
 * called by the ray and cast queries once their hits are final, and turns them into lines while a
 * DebugDraw is recording.
 */
#include <algorithm>
#include <array>

#include "engine/core/DebugDraw.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace {
constexpr float kNormalLength = 0.4f;  // world units: long enough to see, short of the next tile

// Box2D keeps shapes in their body's space.
void VisitShape(const Collider& c, const b2Fixture& f,
                const std::function<void(const PhysicsWorld::Outline&)>& visit) {
  using Outline = PhysicsWorld::Outline;
  const b2Transform& xf = f.GetBody()->GetTransform();
  Outline o;
  o.collider = &c;
  o.onBody = c.attachedRigidbody() != nullptr;
  // Outline::points only views this local array, so a visitor that keeps the corners must copy
  // them before it returns.
  std::array<Vec2, b2_maxPolygonVertices> corners;
  switch (f.GetShape()->GetType()) {
    case b2Shape::e_polygon: {
      const auto& polygon = *static_cast<const b2PolygonShape*>(f.GetShape());
      for (int i = 0; i < polygon.m_count; ++i)
        corners[static_cast<size_t>(i)] = FromB2(b2Mul(xf, polygon.m_vertices[i]));
      o.points = {corners.data(), static_cast<size_t>(polygon.m_count)};
      break;
    }
    case b2Shape::e_circle: {
      const auto& circle = *static_cast<const b2CircleShape*>(f.GetShape());
      o.shape = Outline::Shape::Circle;
      o.centre = FromB2(b2Mul(xf, circle.m_p));
      // A body's transform only turns and moves, so the radius needs no conversion.
      o.radius = circle.m_radius;
      break;
    }
    case b2Shape::e_edge: {
      const auto& edge = *static_cast<const b2EdgeShape*>(f.GetShape());
      o.shape = Outline::Shape::Edge;
      corners[0] = FromB2(b2Mul(xf, edge.m_vertex1));
      corners[1] = FromB2(b2Mul(xf, edge.m_vertex2));
      o.points = {corners.data(), 2};
      break;
    }
    default:
      return;  // the builder makes no other kind
  }
  visit(o);
}
}  // namespace

void PhysicsWorld::ForEachOutline(const std::function<void(const Outline&)>& visit) const {
  for (const Collider* c : impl_->colliders)
    for (const b2Fixture* f : c->fixtures_) VisitShape(*c, *f, visit);
}

void PhysicsWorld::CollidersAt(Vec2 point, std::vector<Collider*>& out) const {
  out.clear();
  const b2Vec2 p = ToB2(point);
  // The tree is searched with a small box around the point; TestPoint then decides exactly.
  // Box2D's edges hold no point, so edge shapes are never reported.
  b2AABB box;
  box.lowerBound = p - b2Vec2(b2_linearSlop, b2_linearSlop);
  box.upperBound = p + b2Vec2(b2_linearSlop, b2_linearSlop);
  physics_geometry::ForEachProxy(impl_->world, box, [&](const b2Fixture& f, int /*child*/) {
    Collider* c = ColliderOf(f);
    // A collider made of several fixtures may hold the point more than once but is listed once.
    if (f.TestPoint(p) && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
  });
}

void PhysicsWorld::Impl::NoteRay(Vec2 origin, Vec2 end, const RayHit& hit) {
  DebugDraw* draw = DebugDraw::Recording();
  if (!draw) return;
  if (!hit) {
    draw->Add(origin, end, DebugDraw::Kind::RayMiss);
    return;
  }
  draw->Add(origin, hit.point, DebugDraw::Kind::RayHit);
  draw->Add(hit.point, hit.point + hit.normal * kNormalLength, DebugDraw::Kind::HitNormal);
}

void PhysicsWorld::Impl::NoteCast(const Rigidbody2D& rb, Vec2 direction, float distance,
                                  std::span<const RayHit> hits) {
  DebugDraw* draw = DebugDraw::Recording();
  if (!draw) return;
  const Vec2 from = rb.position();
  // Cast passes a unit direction and hits sorted nearest first: with hits at 2 and 3 on a cast of
  // 5, the line is 2 long.
  draw->Add(from, from + direction * (hits.empty() ? distance : hits.front().distance),
            DebugDraw::Kind::Cast);
  for (const RayHit& hit : hits)
    draw->Add(hit.point, hit.point + hit.normal * kNormalLength, DebugDraw::Kind::CastHit);
}
