#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorldImpl.h"

using namespace physics_geometry;

namespace {
Vec2 VelocityAt(const b2Fixture& f, b2Vec2 point) {
  return FromB2(f.GetBody()->GetLinearVelocityFromWorldPoint(point));
}

b2Vec2 ManifoldPoint(const b2WorldManifold& wm, int count) {
  return count > 1 ? 0.5f * (wm.points[0] + wm.points[1]) : wm.points[0];
}

// Calls f on every active behaviour that hears about c: those on its object and, when
// the collider rides on a body elsewhere in the hierarchy, those on the body's object.
// Objects without a behaviour of their own for the hook are passed by: most contacts
// (a walker on the ground) are heard by no one.
template <class F>
void ForEachListener(const Collider& c, PhysicsHook hook, F f) {
  GameObject* own = c.gameObject();
  GameObject* body = c.attachedRigidbody() ? c.attachedRigidbody()->gameObject() : nullptr;
  for (GameObject* o : {own, body == own ? nullptr : body}) {
    if (!o || o->destroyPending() || !o->MayHear(hook)) continue;
    // Callbacks may add components: walk by index.
    for (size_t i = 0; i < o->components().size(); ++i)
      if (auto* b = o->components()[i]->As<Behaviour>(); b && b->isActiveAndEnabled()) f(*b);
  }
}
}  // namespace

PhysicsHook PhysicsWorld::Impl::HookOf(EventKind kind) {
  switch (kind) {
    case EventKind::TriggerEnter:
      return kTriggerEnterHook;
    case EventKind::TriggerStay:
      return kTriggerStayHook;
    case EventKind::TriggerExit:
      return kTriggerExitHook;
    case EventKind::ContactEnter:
      return kContactEnterHook;
    case EventKind::ContactStay:
      return kContactStayHook;
  }
  return kAllPhysicsHooks;
}

PhysicsWorld::Impl::EventKind PhysicsWorld::Impl::KindOf(const Pair& p, bool entered) {
  if (p.trigger) return entered ? EventKind::TriggerEnter : EventKind::TriggerStay;
  return entered ? EventKind::ContactEnter : EventKind::ContactStay;
}

bool PhysicsWorld::Impl::Pair::operator<(const Pair& o) const {
  if (a->serial_ != o.a->serial_) return a->serial_ < o.a->serial_;
  if (b->serial_ != o.b->serial_) return b->serial_ < o.b->serial_;
  return trigger < o.trigger;
}

// Box2D reports the start of a touch before solving it: the velocity of the impact.
void PhysicsWorld::Impl::BeginContact(b2Contact* contact) {
  b2WorldManifold wm;
  contact->GetWorldManifold(&wm);
  const b2Vec2 p = ManifoldPoint(wm, contact->GetManifold()->pointCount);
  begins.push_back(
      {contact, VelocityAt(*contact->GetFixtureA(), p) - VelocityAt(*contact->GetFixtureB(), p)});
}

void PhysicsWorld::Impl::CollectPairs() {
  current.clear();
  CollectBox2DContacts();
  for (Rigidbody2D* rb : bodies)
    if (rb->body_->GetType() == b2_kinematicBody) CollectKinematicOverlaps(*rb);
  std::sort(current.begin(), current.end());
  // Colliders made of several fixtures touch once.
  current.erase(
      std::unique(current.begin(), current.end(), [](const Pair& x, const Pair& y) { return x.SameAs(y); }),
      current.end());
}

// Box2D makes contacts only where a dynamic body takes part.
void PhysicsWorld::Impl::CollectBox2DContacts() {
  for (b2Contact* k = world.GetContactList(); k; k = k->GetNext()) {
    if (!k->IsTouching()) continue;
    const b2Fixture* fa = k->GetFixtureA();
    const b2Fixture* fb = k->GetFixtureB();
    const bool swap = ColliderOf(*fb)->serial_ < ColliderOf(*fa)->serial_;
    Pair p{ColliderOf(swap ? *fb : *fa),
           ColliderOf(swap ? *fa : *fb),
           fa->IsSensor() || fb->IsSensor(),
           {},
           {},
           {}};
    if (!p.trigger) {
      b2WorldManifold wm;
      k->GetWorldManifold(&wm);
      const b2Vec2 point = ManifoldPoint(wm, k->GetManifold()->pointCount);
      auto begun =
          std::find_if(begins.begin(), begins.end(), [k](const BeginVelocity& b) { return b.contact == k; });
      const Vec2 relative =
          begun != begins.end() ? begun->relativeVelocity : VelocityAt(*fa, point) - VelocityAt(*fb, point);
      // Box2D's normal points from A to B; the pair's from b toward a.
      p.normal = FromB2(swap ? wm.normal : -wm.normal);
      p.point = FromB2(point);
      p.relativeVelocity = swap ? -relative : relative;
    }
    current.push_back(p);
  }
}

// Kinematic bodies against static and other kinematic ones, which Box2D leaves alone.
// One look through the tree gathers what lies near any of the body's shapes; each shape
// then meets those whose tree boxes reach its own, in the tree's order.
void PhysicsWorld::Impl::CollectKinematicOverlaps(Rigidbody2D& rb) {
  const b2Body* body = rb.body_;
  b2AABB all{{b2_maxFloat, b2_maxFloat}, {-b2_maxFloat, -b2_maxFloat}};  // empty until a shape joins
  // Box2D's own boxes of the shapes hold them: their union is a wide enough look.
  for (const Collider* c : rb.colliders_)
    for (const b2Fixture* f : c->fixtures_)
      for (int child = 0; child < f->GetShape()->GetChildCount(); ++child) all.Combine(f->GetAABB(child));
  all.lowerBound -= b2Vec2(kContactOffset, kContactOffset);
  all.upperBound += b2Vec2(kContactOffset, kContactOffset);
  struct Query {
    const b2BroadPhase& broadPhase;
    const b2Body* body;
    std::vector<Nearby>& found;
    bool QueryCallback(int32 id) {
      const auto& proxy = *static_cast<const b2FixtureProxy*>(broadPhase.GetUserData(id));
      const b2Body* other = proxy.fixture->GetBody();
      const bool otherSide = other->GetType() == b2_kinematicBody && other < body;  // found from there
      if (other != body && other->GetType() != b2_dynamicBody && !otherSide)
        found.push_back({proxy.fixture, proxy.childIndex, broadPhase.GetFatAABB(id)});
      return true;
    }
  } query{world.GetContactManager().m_broadPhase, body, nearby};
  nearby.clear();
  if (!all.IsValid()) return;
  query.broadPhase.Query(&query, all);
  for (const Collider* c : rb.colliders_)
    for (const b2Fixture* f : c->fixtures_)
      for (int child = 0; child < f->GetShape()->GetChildCount(); ++child) {
        const b2AABB box = ContactBox(*f, child);
        for (const Nearby& n : nearby)
          if (b2TestOverlap(box, n.box)) AddKinematicPair(*f, child, *n.fixture, n.child);
      }
}

// A shape's box where kinematic contacts count.
b2AABB PhysicsWorld::Impl::ContactBox(const b2Fixture& f, int child) {
  b2AABB box;
  f.GetShape()->ComputeAABB(&box, f.GetBody()->GetTransform(), child);
  box.lowerBound -= b2Vec2(kContactOffset, kContactOffset);
  box.upperBound += b2Vec2(kContactOffset, kContactOffset);
  return box;
}

void PhysicsWorld::Impl::AddKinematicPair(const b2Fixture& f, int fChild, const b2Fixture& g, int gChild) {
  Collider* cf = ColliderOf(f);
  Collider* cg = ColliderOf(g);
  if (!LayersCollide(cf->built_.layer, cg->built_.layer)) return;
  const bool swap = cg->serial_ < cf->serial_;
  const PlacedShape sa = Place(swap ? g : f, swap ? gChild : fChild);
  const PlacedShape sb = Place(swap ? f : g, swap ? fChild : gChild);
  Pair p{swap ? cg : cf, swap ? cf : cg, f.IsSensor() || g.IsSensor(), {}, {}, {}};
  if (p.trigger) {
    if (b2TestOverlap(sa.shape, sa.child, sb.shape, sb.child, sa.xf, sb.xf)) current.push_back(p);
    return;
  }
  b2DistanceOutput near;
  if (TrueGap(sa, sb, near) >= kContactOffset) return;
  const b2Vec2 n = ContactNormal(sb, sa, sa.xf.p - sb.xf.p);  // from b toward a
  p.normal = FromB2(n);
  p.point = FromB2(0.5f * (near.pointA + near.pointB));
  const b2Vec2 point = near.pointB;
  p.relativeVelocity = VelocityAt(swap ? g : f, point) - VelocityAt(swap ? f : g, point);
  current.push_back(p);
}

// Compares this step's pairs with the last step's, both sorted: exits first, then
// enters and stays.
void PhysicsWorld::Impl::DiffPairs() {
  for (int pass = 0; pass < 2; ++pass) {
    const bool exits = pass == 0;
    size_t i = 0, j = 0;
    while (i < pairs.size() || j < current.size()) {
      if (j == current.size() || (i < pairs.size() && pairs[i] < current[j])) {
        if (exits && pairs[i].trigger) events.push_back({EventKind::TriggerExit, pairs[i]});
        ++i;
        continue;
      }
      const bool entered = i == pairs.size() || current[j] < pairs[i];
      if (!exits) events.push_back({KindOf(current[j], entered), current[j]});
      if (!entered) ++i;
      ++j;
    }
  }
  pairs.swap(current);
}

void PhysicsWorld::Impl::EndPairsOf(const Collider& c) {
  for (const Pair& p : pairs)
    if (p.trigger && (p.a == &c || p.b == &c) && !CancelPendingEnter(p))
      events.push_back({EventKind::TriggerExit, p});
  std::erase_if(pairs, [&](const Pair& p) { return p.a == &c || p.b == &c; });
  Dispatch();
}

// An overlap that ends before its enter was delivered reports neither.
bool PhysicsWorld::Impl::CancelPendingEnter(const Pair& p) {
  auto pending =
      std::find_if(events.begin() + static_cast<std::ptrdiff_t>(nextEvent), events.end(),
                   [&](const Event& e) { return e.kind == EventKind::TriggerEnter && e.pair.SameAs(p); });
  if (pending == events.end()) return false;
  events.erase(pending);
  return true;
}

void PhysicsWorld::Impl::Dispatch() {
  // Callbacks may end overlaps, which queues more events: they are delivered in this loop.
  if (dispatching) return;
  dispatching = true;
  for (nextEvent = 0; nextEvent < events.size();) {
    const Event e = events[nextEvent++];
    Deliver(e);
  }
  events.clear();
  nextEvent = 0;
  dispatching = false;
}

void PhysicsWorld::Impl::Deliver(const Event& e) {
  const Pair& p = e.pair;
  for (int side = 0; side < 2; ++side) {
    Collider& own = side == 0 ? *p.a : *p.b;
    Collider& other = side == 0 ? *p.b : *p.a;
    // An overlap ended by a callback reports nothing more but its exit.
    if (e.kind != EventKind::TriggerExit && (!own.world_ || !other.world_)) return;
    const float sign = side == 0 ? 1.0f : -1.0f;
    const Contact contact{&other,          &own,   other.gameObject(), p.relativeVelocity * sign,
                          p.normal * sign, p.point};
    ForEachListener(own, HookOf(e.kind), [&](Behaviour& b) {
      switch (e.kind) {
        case EventKind::TriggerEnter:
          b.OnTriggerEnter(&other);
          break;
        case EventKind::TriggerStay:
          b.OnTriggerStay(&other);
          break;
        case EventKind::TriggerExit:
          b.OnTriggerExit(&other);
          break;
        case EventKind::ContactEnter:
          b.OnContactEnter(contact);
          break;
        case EventKind::ContactStay:
          b.OnContactStay(contact);
          break;
      }
    });
  }
}
