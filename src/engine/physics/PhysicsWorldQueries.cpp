#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorldImpl.h"

using namespace physics_geometry;

namespace {
// Long enough for any level, short enough for Box2D's float arithmetic.
constexpr float kMaxRayLength = 1e5f;
// Below this gap Box2D's shape cast gives no usable answer (no hit or a zero normal).
constexpr float kCastStartGap = b2_linearSlop;
// A move must run into a surface by more than this (cosine) to hit it; sliding along a
// floor one skin above it is not a hit.
constexpr float kMinClosing = 1e-4f;
// Extra room around swept boxes so that surfaces touching at the start are candidates.
constexpr float kQueryMargin = 2 * b2_polygonRadius;
// How far around a cast the tree is searched, so that the next cast of the same shape
// (the fall after the walk, a skin's depth down) finds its neighbours already known.
constexpr float kNeighbourhoodReach = 0.25f;

b2AABB Fattened(b2AABB box, float margin) {
  box.lowerBound -= b2Vec2(margin, margin);
  box.upperBound += b2Vec2(margin, margin);
  return box;
}

// Box2D's collision routines exist for these pairs only, in this order.
bool Collide(const PlacedShape& a, const PlacedShape& b, b2Manifold& m) {
  const auto ta = a.shape->GetType(), tb = b.shape->GetType();
  auto poly = [](const PlacedShape& s) { return static_cast<const b2PolygonShape*>(s.shape); };
  auto circle = [](const PlacedShape& s) { return static_cast<const b2CircleShape*>(s.shape); };
  auto edge = [](const PlacedShape& s) { return static_cast<const b2EdgeShape*>(s.shape); };
  if (ta == b2Shape::e_polygon && tb == b2Shape::e_polygon)
    b2CollidePolygons(&m, poly(a), a.xf, poly(b), b.xf);
  else if (ta == b2Shape::e_polygon && tb == b2Shape::e_circle)
    b2CollidePolygonAndCircle(&m, poly(a), a.xf, circle(b), b.xf);
  else if (ta == b2Shape::e_circle && tb == b2Shape::e_circle)
    b2CollideCircles(&m, circle(a), a.xf, circle(b), b.xf);
  else if (ta == b2Shape::e_edge && tb == b2Shape::e_polygon)
    b2CollideEdgeAndPolygon(&m, edge(a), a.xf, poly(b), b.xf);
  else if (ta == b2Shape::e_edge && tb == b2Shape::e_circle)
    b2CollideEdgeAndCircle(&m, edge(a), a.xf, circle(b), b.xf);
  else
    return false;
  return m.pointCount > 0;
}

bool ManifoldNormal(const PlacedShape& a, const PlacedShape& b, b2Vec2& normal) {
  b2Manifold m;
  if (!Collide(a, b, m)) return false;
  b2WorldManifold wm;
  wm.Initialize(&m, a.xf, a.shape->m_radius, b.xf, b.shape->m_radius);
  normal = wm.normal;
  return true;
}

struct PairCast {
  float distance;
  b2Vec2 normal;  // out of the target, toward the caster
  b2Vec2 point;
};

// Box2D's shape cast stops where the cores are b2_polygonRadius apart, reports a zero
// normal when they start touching and nothing when they start overlapping. The true
// distance is the cast's travel plus the remaining real gap along the contact normal,
// whose direction comes from the collision manifold (exact face normals).
// casterBox and targetBox are the shapes' tight boxes at the start.
bool CastPair(const PlacedShape& caster, const b2AABB& casterBox, const PlacedShape& target,
              const b2AABB& targetBox, b2Vec2 d, float range, PairCast& hit) {
  b2ShapeCastInput in;
  in.proxyA.Set(target.shape, target.child);
  in.proxyB.Set(caster.shape, caster.child);
  in.transformA = target.xf;
  in.transformB = caster.xf;
  in.translationB = range * d;
  b2ShapeCastOutput out;
  const bool cast = b2ShapeCast(&out, &in);
  // No cast hit is a miss, unless the shapes start (nearly) overlapping.
  if (!cast && !b2TestOverlap(Fattened(casterBox, kCastStartGap), targetBox)) return false;
  PlacedShape at = caster;
  const float travelled = cast ? out.lambda * range : 0;
  at.xf.p += travelled * d;
  b2DistanceOutput near;
  const float gap = TrueGap(at, target, near);
  if (!cast && gap > kCastStartGap) return false;
  const b2Vec2 n = ContactNormal(target, at, -d);
  const float closing = -b2Dot(d, n);
  if (closing < kMinClosing) return false;
  hit.distance = std::max(0.0f, travelled + gap / closing);
  hit.normal = n;
  hit.point = near.pointB + TrueRadius(*target.shape) * n;
  return hit.distance <= range;
}

// Whether a ray with this query may report the fixture at all.
bool RayMayHit(const b2Fixture& fixture, const RayQuery& query, const b2Body* skip) {
  const Collider* c = ColliderOf(fixture);
  return fixture.GetBody() != skip && (!c->isTrigger || query.hitTriggers) &&
         query.layerMask.Contains(c->gameObject()->layer());
}

// Where the ray meets the fixture, as a fraction of its length, when no farther than
// input.maxFraction; below zero on a miss. Of equally near fixtures the last one met is
// reported, as in Box2D's own tree walk.
float RayMeets(const b2FixtureProxy& proxy, const b2RayCastInput& input, float length, RayHit& hit) {
  b2RayCastOutput out;
  if (!proxy.fixture->RayCast(&out, input, proxy.childIndex)) return -1;
  const b2Vec2 point = (1.0f - out.fraction) * input.p1 + out.fraction * input.p2;
  hit = {Ref<Collider>(ColliderOf(*proxy.fixture)), FromB2(point), FromB2(out.normal), out.fraction * length};
  return out.fraction;
}

// Walks the tree along the ray itself, so that fixtures the query skips are dismissed
// before Box2D would work out where the ray meets them.
struct RayWalk {
  const b2BroadPhase& broadPhase;
  const RayQuery& query;
  const b2Body* skip;
  float length;
  RayHit hit;
  float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
    const auto* proxy = static_cast<const b2FixtureProxy*>(broadPhase.GetUserData(proxyId));
    if (!RayMayHit(*proxy->fixture, query, skip)) return input.maxFraction;  // ignore and go on
    const float fraction = RayMeets(*proxy, input, length, hit);
    return fraction >= 0 ? fraction : input.maxFraction;  // after a hit, only nearer ones
  }
};
}  // namespace

namespace physics_geometry {
float TrueRadius(const b2Shape& shape) {
  return shape.GetType() == b2Shape::e_circle ? shape.m_radius : 0.0f;
}

float TrueGap(const PlacedShape& a, const PlacedShape& b, b2DistanceOutput& out) {
  b2DistanceInput in;
  in.proxyA.Set(a.shape, a.child);
  in.proxyB.Set(b.shape, b.child);
  in.transformA = a.xf;
  in.transformB = b.xf;
  in.useRadii = false;
  b2SimplexCache cache;
  cache.count = 0;
  b2Distance(&out, &cache, &in);
  return out.distance - TrueRadius(*a.shape) - TrueRadius(*b.shape);
}

b2Vec2 ContactNormal(const PlacedShape& a, const PlacedShape& b, b2Vec2 fallback) {
  b2Vec2 n;
  if (ManifoldNormal(a, b, n)) return n;
  if (ManifoldNormal(b, a, n)) return -n;
  // Edge against edge has no manifold: use the closest points when they are apart.
  b2DistanceOutput out;
  TrueGap(a, b, out);
  const b2Vec2 between = out.pointB - out.pointA;
  return between.Length() > b2_epsilon ? (1.0f / between.Length()) * between : fallback;
}

PlacedShape Place(const b2Fixture& f, int child) {
  return {f.GetShape(), child, f.GetBody()->GetTransform()};
}
}  // namespace physics_geometry

RayHit PhysicsWorld::Impl::RayCast(Vec2 origin, Vec2 direction, float distance, const RayQuery& query) {
  const Vec2 d = direction.Normalized();
  const float length = std::min(distance, kMaxRayLength);
  if (d == Vec2{} || !(length > 0)) return {};
  RayWalk walk{world.GetContactManager().m_broadPhase,
               query,
               query.ignoreBody ? query.ignoreBody->body_ : nullptr,
               length,
               {}};
  b2RayCastInput input;
  input.p1 = ToB2(origin);
  input.p2 = ToB2(origin + d * length);
  input.maxFraction = 1;
  walk.broadPhase.RayCast(&walk, input);
  NoteRay(origin, origin + d * length, walk.hit);
  return walk.hit;
}

// One query of the tree with the box around all the rays, then Box2D's ray test of each
// fixture found against each ray whose box it overlaps. The tree hands out fixtures in
// the order its own ray walk meets them, so the same one wins among equally near hits.
void PhysicsWorld::Impl::RayCasts(std::span<const Ray> rays, const RayQuery& query, std::span<RayHit> hits) {
  batch.clear();
  b2AABB all{{b2_maxFloat, b2_maxFloat}, {-b2_maxFloat, -b2_maxFloat}};  // empty until a ray joins
  for (size_t i = 0; i < std::min(rays.size(), hits.size()); ++i) {
    const Ray& ray = rays[i];
    hits[i] = {};
    const Vec2 d = ray.direction.Normalized();
    const float length = std::min(ray.distance, kMaxRayLength);
    if (d == Vec2{} || !(length > 0)) continue;
    BatchRay b{{ToB2(ray.origin), ToB2(ray.origin + d * length), 1}, {}, length, &hits[i]};
    b.box.lowerBound = b2Min(b.input.p1, b.input.p2);
    b.box.upperBound = b2Max(b.input.p1, b.input.p2);
    all.Combine(b.box);
    batch.push_back(b);
  }
  if (batch.empty()) return;
  const b2Body* skip = query.ignoreBody ? query.ignoreBody->body_ : nullptr;
  const b2BroadPhase& broadPhase = world.GetContactManager().m_broadPhase;
  struct Query {
    const b2BroadPhase& broadPhase;
    std::vector<BatchRay>& batch;
    const RayQuery& query;
    const b2Body* skip;
    bool QueryCallback(int32 id) {
      const auto& proxy = *static_cast<const b2FixtureProxy*>(broadPhase.GetUserData(id));
      if (!RayMayHit(*proxy.fixture, query, skip)) return true;
      for (BatchRay& b : batch) {
        // A ray that starts on a surface ends there, as in the tree walk.
        if (b.input.maxFraction == 0 || !b2TestOverlap(broadPhase.GetFatAABB(id), b.box)) continue;
        const float fraction = RayMeets(proxy, b.input, b.length, *b.hit);
        if (fraction >= 0) b.input.maxFraction = fraction;
      }
      return true;
    }
  } walk{broadPhase, batch, query, skip};
  broadPhase.Query(&walk, all);
  for (const BatchRay& b : batch) NoteRay(FromB2(b.input.p1), FromB2(b.input.p2), *b.hit);
}

int PhysicsWorld::Impl::Cast(Rigidbody2D& rb, Vec2 direction, const ContactFilter& filter,
                             std::span<RayHit> results, float distance) {
  const Vec2 d = direction.Normalized();
  if (!rb.body_ || results.empty() || d == Vec2{} || !(distance >= 0)) return 0;
  castHits.clear();
  for (const Collider* c : rb.colliders_) {
    if (c->isTrigger) continue;  // the body's own zones never block it
    for (const b2Fixture* f : c->fixtures_)
      for (int child = 0; child < f->GetShape()->GetChildCount(); ++child)
        CastFixture(*f, child, ToB2(d), distance, filter);
  }
  std::sort(castHits.begin(), castHits.end(), [](const CastHit& a, const CastHit& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.collider->serial_ != b.collider->serial_ ? a.collider->serial_ < b.collider->serial_
                                                      : a.part < b.part;
  });
  const size_t count = std::min(castHits.size(), results.size());
  for (size_t i = 0; i < count; ++i) {
    const CastHit& h = castHits[i];
    results[i] = {Ref<Collider>(h.collider), h.point, h.normal, h.distance};
  }
  NoteCast(rb, d, distance, results.first(count));
  return static_cast<int>(count);
}

void PhysicsWorld::Impl::CastFixture(const b2Fixture& f, int child, b2Vec2 d, float range,
                                     const ContactFilter& filter) {
  const PlacedShape caster = Place(f, child);
  b2AABB start, end;
  caster.shape->ComputeAABB(&start, caster.xf, child);
  b2Transform moved = caster.xf;
  moved.p += range * d;
  caster.shape->ComputeAABB(&end, moved, child);
  b2AABB swept;
  swept.Combine(start, end);
  swept = Fattened(swept, kQueryMargin);
  for (const Nearby& n : NeighboursOf(f, child, swept)) {
    const b2Fixture& g = *n.fixture;
    Collider* target = ColliderOf(g);
    // The tree's boxes are fattened and the proxies' own boxes hold the shapes: most
    // neighbours end at one of these, before their shape's box is worked out.
    if (!b2TestOverlap(swept, n.box) || (target->isTrigger && !filter.useTriggers) ||
        (filter.useLayerMask && !filter.layerMask.Contains(target->gameObject()->layer())) ||
        !b2TestOverlap(swept, g.GetAABB(n.child)))
      continue;
    const PlacedShape placed = Place(g, n.child);
    b2AABB box;
    placed.shape->ComputeAABB(&box, placed.xf, n.child);
    PairCast hit;
    if (b2TestOverlap(swept, box) && CastPair(caster, start, placed, box, d, range, hit))
      castHits.push_back(
          {target, PartOf(*target, g, n.child), hit.distance, FromB2(hit.normal), FromB2(hit.point)});
  }
}

int PhysicsWorld::Impl::PartOf(const Collider& c, const b2Fixture& f, int child) {
  int part = 0;
  for (const b2Fixture* g : c.fixtures_) {
    if (g == &f) return part + child;
    part += g->GetShape()->GetChildCount();
  }
  return part;
}

// The fixtures of other bodies whose tree boxes overlap swept, in the tree's order: looked
// up afresh unless the last look was around this same shape, took in swept and nothing
// in the tree has changed since but this shape's own body.
const std::vector<PhysicsWorld::Impl::Nearby>& PhysicsWorld::Impl::NeighboursOf(const b2Fixture& f, int child,
                                                                                const b2AABB& swept) {
  Neighbourhood& n = neighbourhood;
  if (n.fixture == &f && n.child == child && n.treeVersion == treeVersion && n.box.Contains(swept))
    return n.found;
  n.fixture = &f;
  n.body = f.GetBody();
  n.child = child;
  n.treeVersion = treeVersion;
  n.box = Fattened(swept, kNeighbourhoodReach);
  n.found.clear();
  struct Query {
    const b2BroadPhase& broadPhase;
    const b2Body* own;
    std::vector<Nearby>& found;
    bool QueryCallback(int32 id) {
      const auto& proxy = *static_cast<const b2FixtureProxy*>(broadPhase.GetUserData(id));
      if (proxy.fixture->GetBody() != own)
        found.push_back({proxy.fixture, proxy.childIndex, broadPhase.GetFatAABB(id)});
      return true;
    }
  } query{world.GetContactManager().m_broadPhase, f.GetBody(), n.found};
  query.broadPhase.Query(&query, n.box);
  return n.found;
}
