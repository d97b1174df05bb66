#pragma once
// Inside of PhysicsWorld, shared by its source files; the only place besides them that
// sees Box2D.
#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsShapeBuilder.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

inline b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 FromB2(b2Vec2 v) { return {v.x, v.y}; }
inline Collider* ColliderOf(const b2Fixture& f) {
  return reinterpret_cast<Collider*>(
      const_cast<b2Fixture&>(f).GetUserData().pointer);  // Box2D lacks a const getter
}

// One child shape of a fixture, placed in the world.
struct PlacedShape {
  const b2Shape* shape;
  int child;
  b2Transform xf;
};

struct PhysicsWorld::Impl : b2ContactListener, b2ContactFilter {
  // Two colliders that touch or overlap, a before b in creation order.
  struct Pair {
    Collider* a;
    Collider* b;
    bool trigger;
    Vec2 normal;  // from b toward a
    Vec2 point;
    Vec2 relativeVelocity;  // a's velocity minus b's
    bool SameAs(const Pair& o) const { return a == o.a && b == o.b && trigger == o.trigger; }
    bool operator<(const Pair& o) const;
  };
  enum class EventKind { TriggerEnter, TriggerStay, TriggerExit, ContactEnter, ContactStay };
  struct Event {
    EventKind kind;
    Pair pair;
  };
  struct CastHit {
    Collider* collider;
    int part;  // the fixture child's place in its collider: equally near parts come in order
    float distance;
    Vec2 normal;
    Vec2 point;
  };
  // A ray of a batch as Box2D takes it, with the box around it.
  struct BatchRay {
    b2RayCastInput input;
    b2AABB box;
    float length;
    RayHit* hit;
  };
  // A fixture's child found in the tree, with its box there.
  struct Nearby {
    const b2Fixture* fixture;
    int child;
    b2AABB box;
  };
  struct BeginVelocity {
    const b2Contact* contact;
    Vec2 relativeVelocity;
  };

  Impl();

  // --- membership (PhysicsWorld.cpp) ---
  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void AddBody(Rigidbody2D& rb);
  void RemoveBody(Rigidbody2D& rb);
  template <class T>
  static void SwapErase(std::vector<T*>& list, size_t index) {
    list[index] = list.back();
    list[index]->index_ = index;
    list.pop_back();
  }
  Rigidbody2D* NearestBody(const Collider& c) const;
  void Attach(Collider& c, Rigidbody2D* rb);
  void Detach(Collider& c);
  void Build(Collider& c);
  void DropFixtures(Collider& c);
  PhysicsShapeBuilder::Frame FrameOf(const Collider& c) const;
  bool LayersCollide(int a, int b) const;
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
  void UpdateMass(Rigidbody2D& rb);
  // Applies what is sound and returns the problems, one line each.
  std::vector<std::string> ReadSettings(const nlohmann::json& project);
  void ReadGravity(const nlohmann::json& g, const std::string& at, std::vector<std::string>& problems);
  void ReadIgnoredPairs(const nlohmann::json& list, const std::string& at,
                        std::vector<std::string>& problems);
  void SetCollision(int a, int b, bool collide);

  // --- the step (PhysicsWorld.cpp) ---
  void Step(float dt);
  void SyncBody(Rigidbody2D& rb);
  void SyncCollider(Collider& c);
  void WriteBack(Rigidbody2D& rb);

  // --- queries (PhysicsWorldQueries.cpp) ---
  RayHit RayCast(Vec2 origin, Vec2 direction, float distance, const RayQuery& query);
  void RayCasts(std::span<const Ray> rays, const RayQuery& query, std::span<RayHit> hits);
  int Cast(Rigidbody2D& rb, Vec2 direction, const ContactFilter& filter, std::span<RayHit> results,
           float distance);
  void CastFixture(const b2Fixture& f, int child, b2Vec2 d, float range, const ContactFilter& filter);
  const std::vector<Nearby>& NeighboursOf(const b2Fixture& f, int child, const b2AABB& swept);
  // A fixture child's place among its collider's parts.
  static int PartOf(const Collider& c, const b2Fixture& f, int child);
  // Box2D's tree may have changed: fixtures made or dropped, a step, a body placed.
  void TreeChanged() { ++treeVersion; }
  // A body placed by code: its own next cast may still use what its last one found.
  void BodyPlaced(const Rigidbody2D& rb) {
    if (neighbourhood.body != rb.body_) TreeChanged();
  }
  // For the debug overlay, when it records (PhysicsWorldDebug.cpp).
  static void NoteRay(Vec2 origin, Vec2 end, const RayHit& hit);
  static void NoteCast(const Rigidbody2D& rb, Vec2 direction, float distance, std::span<const RayHit> hits);

  // --- overlaps and callbacks (PhysicsWorldContacts.cpp) ---
  void BeginContact(b2Contact* contact) override;
  void CollectPairs();
  void CollectBox2DContacts();
  void CollectKinematicOverlaps(Rigidbody2D& rb);
  static b2AABB ContactBox(const b2Fixture& f, int child);
  void AddKinematicPair(const b2Fixture& f, int fChild, const b2Fixture& g, int gChild);
  void DiffPairs();
  static EventKind KindOf(const Pair& p, bool entered);
  static PhysicsHook HookOf(EventKind kind);
  void EndPairsOf(const Collider& c);
  bool CancelPendingEnter(const Pair& p);
  void Dispatch();
  void Deliver(const Event& e);

  b2World world;
  b2Body* staticBody;  // every collider without a rigid body: the level is one body
  std::array<uint32_t, 32> masks;
  uint32_t tableVersion = 1;
  std::vector<Collider*> colliders;
  std::vector<Rigidbody2D*> bodies;
  std::vector<Collider*> colliderScratch;  // a body's colliders while it moves them
  // Reused every step, so that steady play allocates nothing.
  std::vector<Pair> pairs, current;
  std::vector<Event> events;
  std::vector<BeginVelocity> begins;
  std::vector<CastHit> castHits;
  std::vector<BatchRay> batch;
  std::vector<Nearby> nearby;
  // What one look at the tree found around a casting shape, kept for its next cast (a
  // walker's move along the ground, then its fall) while nothing else in the tree changes.
  struct Neighbourhood {
    const b2Fixture* fixture = nullptr;  // compared, never followed: it may be gone
    const b2Body* body = nullptr;
    int child = 0;
    uint64_t treeVersion = 0;
    b2AABB box;
    std::vector<Nearby> found;
  } neighbourhood;
  uint64_t treeVersion = 1;
  bool dispatching = false;
  size_t nextEvent = 0;  // events before it have been delivered
};

// Geometry helpers shared by queries and contacts (PhysicsWorldQueries.cpp).
namespace physics_geometry {
// Gap between the real surfaces (circles' radii count, polygons' Box2D skin does not);
// out.pointB is the closest point on b's core.
float TrueGap(const PlacedShape& a, const PlacedShape& b, b2DistanceOutput& out);
float TrueRadius(const b2Shape& shape);
// Contact normal pointing from a toward b, for shapes that touch or nearly touch.
b2Vec2 ContactNormal(const PlacedShape& a, const PlacedShape& b, b2Vec2 fallback);
PlacedShape Place(const b2Fixture& f, int child);
// Visits the fixture children whose tree boxes overlap box.
template <class F>
void ForEachProxy(const b2World& world, const b2AABB& box, F visit) {
  struct Query {
    const b2BroadPhase& broadPhase;
    F& visit;
    bool QueryCallback(int32 id) {
      const auto* proxy = static_cast<const b2FixtureProxy*>(broadPhase.GetUserData(id));
      visit(*proxy->fixture, proxy->childIndex);
      return true;
    }
  } query{world.GetContactManager().m_broadPhase, visit};
  query.broadPhase.Query(&query, box);
}
}  // namespace physics_geometry
