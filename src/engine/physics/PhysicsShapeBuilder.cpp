/*
 * Turns points and circles in an object's space into Box2D fixtures on one body. Each shape is
 * mapped through the frame first, then tested for being degenerate at its final size, and only
 * then added.
 */
#include "engine/physics/PhysicsShapeBuilder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// Box2D welds points closer than half a linear slop and needs a hull with real area.
bool HasArea(const b2Vec2* v, int n) {
  // The cross product is twice the area of the triangle the three points span; points all on one
  // line give about zero for each triple.
  constexpr float kMinCross = 1e-5f;
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j)
      for (int k = j + 1; k < n; ++k)
        if (std::fabs(b2Cross(v[j] - v[i], v[k] - v[i])) > kMinCross) return true;
  return false;
}

// Packs the kept points at the front of v and returns their number. The first of several close
// points stays; kept never passes i, so no point is overwritten before it is read.
int Weld(b2Vec2* v, int n) {
  constexpr float kWeld = 0.5f * b2_linearSlop;
  int kept = 0;
  for (int i = 0; i < n; ++i) {
    bool unique = std::none_of(v, v + kept,
                               [&](const b2Vec2& p) { return b2DistanceSquared(p, v[i]) < kWeld * kWeld; });
    if (unique) v[kept++] = v[i];
  }
  return kept;
}
}  // namespace

PhysicsShapeBuilder::PhysicsShapeBuilder(b2Body& body, const b2FixtureDef& def, const Frame& frame,
                                         std::vector<b2Fixture*>& out)
    : body_(body), def_(def), frame_(frame), out_(out) {
  const float r = frame.rotation * std::numbers::pi_v<float> / 180.0f;
  cos_ = std::cos(r);
  sin_ = std::sin(r);
}

b2Vec2 PhysicsShapeBuilder::Map(Vec2 p) const {
  // With scale (2, 1), rotation 90 and origin (5, 0), the point (1, 0) is scaled to (2, 0), turned
  // to (0, 2) and moved to (5, 2).
  const float x = p.x * frame_.scale.x, y = p.y * frame_.scale.y;
  return {cos_ * x - sin_ * y + frame_.origin.x, sin_ * x + cos_ * y + frame_.origin.y};
}

void PhysicsShapeBuilder::Add(const b2Shape& shape) {
  b2FixtureDef def = def_;
  // Box2D clones the shape while creating the fixture, so the caller's local shape need not live
  // longer.
  def.shape = &shape;
  out_.push_back(body_.CreateFixture(&def));
}

void PhysicsShapeBuilder::Polygon(std::span<const Vec2> points) {
  b2Vec2 v[b2_maxPolygonVertices];
  int n = 0;
  for (size_t i = 0; i < points.size() && n < b2_maxPolygonVertices; ++i) v[n++] = Map(points[i]);
  n = Weld(v, n);
  if (n < 3 || !HasArea(v, n)) return;
  b2PolygonShape shape;
  shape.Set(v, n);
  Add(shape);
}

void PhysicsShapeBuilder::Circle(Vec2 centre, float radius) {
  const float r = radius * std::max(std::fabs(frame_.scale.x), std::fabs(frame_.scale.y));
  // Written as a negation so that a radius that is NaN is left out too.
  if (!(r > b2_linearSlop)) return;
  b2CircleShape shape;
  shape.m_p = Map(centre);
  shape.m_radius = r;
  Add(shape);
}

void PhysicsShapeBuilder::Edge(Vec2 a, Vec2 b) {
  const b2Vec2 p = Map(a), q = Map(b);
  if (!(b2DistanceSquared(p, q) > b2_linearSlop * b2_linearSlop)) return;
  b2EdgeShape shape;
  shape.SetTwoSided(p, q);
  Add(shape);
}
