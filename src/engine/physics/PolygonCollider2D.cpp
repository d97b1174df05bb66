/*
 * Turns the collider's points into convex shapes for the physics: the outline is shifted by the
 * offset, then handed over whole if it is short and convex, or else cut into triangles. The
 * helpers share one sign rule, that a positive cross product is a left turn.
 */
#include "engine/physics/PolygonCollider2D.h"

#include <algorithm>
#include <array>

#include "engine/physics/PhysicsShapeBuilder.h"

namespace {
constexpr size_t kMaxConvexVertices = 8;  // Box2D's polygon limit

float Cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

float SignedArea(const std::vector<Vec2>& p) {
  float area = 0;
  for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) area += p[j].x * p[i].y - p[i].x * p[j].y;
  return area / 2;
}

bool IsConvex(const std::vector<Vec2>& p) {
  bool left = false, right = false;
  for (size_t i = 0; i < p.size(); ++i) {
    const float c = Cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]);
    left |= c > 0;
    right |= c < 0;
  }
  // Straight corners give zero and count for neither side, so either winding passes.
  return !(left && right);
}

bool Inside(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

bool IsEar(const std::vector<Vec2>& ring, size_t i) {
  const size_t n = ring.size();
  const Vec2 a = ring[(i + n - 1) % n], b = ring[i], c = ring[(i + 1) % n];
  if (Cross(a, b, c) <= 0) return false;
  for (size_t k = 0; k < n; ++k)
    if (k != i && k != (i + 1) % n && k != (i + n - 1) % n && Inside(ring[k], a, b, c)) return false;
  return true;
}

// Ear clipping of a simple outline; Box2D polygons must be convex.
std::vector<std::array<Vec2, 3>> Triangulate(std::vector<Vec2> ring) {
  // IsEar accepts left turns only, so a clockwise ring has to be reversed first.
  if (SignedArea(ring) < 0) std::reverse(ring.begin(), ring.end());
  std::vector<std::array<Vec2, 3>> triangles;
  while (ring.size() >= 3) {
    const size_t n = ring.size();
    size_t ear = n;
    for (size_t i = 0; i < n && ear == n; ++i)
      if (IsEar(ring, i)) ear = i;
    if (ear == n) break;  // self-intersecting or degenerate: keep what was found
    triangles.push_back({ring[(ear + n - 1) % n], ring[ear], ring[(ear + 1) % n]});
    // Each pass drops one vertex, so n points give at most n - 2 triangles: an L of 6 points gives
    // 4.
    ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(ear));
  }
  return triangles;
}
}  // namespace

void PolygonCollider2D::Describe(TypeBuilder<PolygonCollider2D>& t) {
  t.Inherit<Collider>();
  FIELD(t, points);
}

void PolygonCollider2D::AddShapes(PhysicsShapeBuilder& shapes) const {
  // Fewer than three points enclose nothing, so the collider adds no shape.
  if (points.size() < 3) return;
  std::vector<Vec2> outline;
  for (Vec2 p : points) outline.push_back(offset + p);
  if (outline.size() <= kMaxConvexVertices && IsConvex(outline)) return shapes.Polygon(outline);
  for (auto& triangle : Triangulate(std::move(outline))) shapes.Polygon(triangle);
}

REGISTER_COMPONENT(PolygonCollider2D);
