/*
 * Keeps a Box2D world in step with the engine's colliders and rigid bodies. Components join and
 * leave through the membership functions, which hang each collider on the nearest body on or above
 * its object, or else on one shared static body. A step copies what code has changed into Box2D,
 * simulates, and writes moving bodies back to their objects before contact pairs are collected and
 * dispatched. The layer masks decide which fixtures may meet, and tableVersion tells the colliders
 * that the masks have changed.
 */
#include "engine/physics/PhysicsWorld.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "engine/content/NumberRange.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace {
constexpr float kDegreesPerRadian = 180.0f / std::numbers::pi_v<float>;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

b2BodyType ToB2(Rigidbody2D::BodyType type) {
  switch (type) {
    case Rigidbody2D::BodyType::Dynamic:
      return b2_dynamicBody;
    case Rigidbody2D::BodyType::Kinematic:
      return b2_kinematicBody;
    case Rigidbody2D::BodyType::Static:
      return b2_staticBody;
  }
  return b2_staticBody;
}

// Content is checked on load, but code can still hand a body values that Box2D asserts
// on (a NaN, a negative drag): those fall back to something it accepts.
float Damping(float v) { return v > 0 ? v : 0; }
float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }
bool IsFinite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

// ---------------------------------------------------------------- settings

PhysicsWorld::Impl::Impl() : world(b2Vec2(0, -9.81f)) {
  // Bit b of masks[a] lets layers a and b collide. With every bit set, all pairs collide until one
  // is ignored.
  masks.fill(~0u);
  b2BodyDef def;
  // A default definition is a static body at the origin without rotation, so a collider's world
  // position and rotation serve unchanged as its place on this body.
  staticBody = world.CreateBody(&def);
  world.SetContactListener(this);
  world.SetContactFilter(this);
  // Room for a crowded level's touching pairs and a step's events up front: the first
  // crowded moment of play then allocates nothing either.
  pairs.reserve(1024);
  current.reserve(1024);
  events.reserve(1024);  // a step may report every pair: loot resting in heaps
  begins.reserve(256);
  castHits.reserve(64);
  batch.reserve(16);
  nearby.reserve(256);
  neighbourhood.found.reserve(256);
}

// Applies what is valid and returns a message for the rest: a bad layer pair is reported while the
// pairs around it still take effect. A project without a physics block keeps the defaults.
std::vector<std::string> PhysicsWorld::Impl::ReadSettings(const nlohmann::json& project) {
  std::vector<std::string> problems;
  auto block = project.find("physics");
  if (block == project.end()) return problems;
  const std::string at = "project.json: /physics";
  if (!block->is_object()) return {at + ": expected an object"};
  for (auto& [key, value] : block->items())
    if (key != "gravity" && key != "ignoreLayerCollisions")
      problems.push_back(at + "/" + key + ": unknown field");
  if (auto g = block->find("gravity"); g != block->end()) ReadGravity(*g, at + "/gravity", problems);
  if (auto i = block->find("ignoreLayerCollisions"); i != block->end())
    ReadIgnoredPairs(*i, at + "/ignoreLayerCollisions", problems);
  return problems;
}

void PhysicsWorld::Impl::ReadGravity(const nlohmann::json& g, const std::string& at,
                                     std::vector<std::string>& problems) {
  // Stronger than this no body could be followed on screen; it also keeps the steps finite.
  constexpr NumberRange kRange{-1000, 1000};
  const bool pair = g.is_array() && g.size() == 2 && g[0].is_number() && g[1].is_number();
  if (!pair) return problems.push_back(at + ": expected an array of 2 numbers");
  for (const auto& c : g)
    if (auto error = kRange.Check(c.get<double>()); !error.empty())
      return problems.push_back(at + ": " + error);
  world.SetGravity(b2Vec2(g[0].get<float>(), g[1].get<float>()));
}

void PhysicsWorld::Impl::ReadIgnoredPairs(const nlohmann::json& list, const std::string& at,
                                          std::vector<std::string>& problems) {
  if (!list.is_array()) return problems.push_back(at + ": expected an array of layer pairs");
  for (size_t i = 0; i < list.size(); ++i) {
    const auto& pair = list[i];
    const bool isPair = pair.is_array() && pair.size() == 2;
    // Here -1 stands both for an entry that is no pair and for an unknown layer, so the one test
    // below catches either.
    const int a = isPair ? LayerFromContent(pair[0]) : -1, b = isPair ? LayerFromContent(pair[1]) : -1;
    if (a < 0 || b < 0)
      problems.push_back(at + "/" + std::to_string(i) + ": expected two known layers (names or 0 to 31)");
    else
      SetCollision(a, b, false);
  }
}

// Changes both rows, because LayersCollide looks only at the first layer's row: SetCollision(2, 5,
// false) clears bit 5 of masks[2] and bit 2 of masks[5]. Both layers must be 0 to 31, which the
// callers check, since they serve as index and shift.
void PhysicsWorld::Impl::SetCollision(int a, int b, bool collide) {
  auto set = [collide](uint32_t& mask, int other) {
    mask = collide ? mask | (1u << other) : mask & ~(1u << other);
  };
  set(masks[static_cast<size_t>(a)], b);
  set(masks[static_cast<size_t>(b)], a);
  // Each collider remembers the version it was last filtered with; SyncCollider sees the
  // difference and refilters its fixtures at the next step.
  ++tableVersion;
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
  if (!Engine::Exists()) return;
  for (const auto& problem : impl_->ReadSettings(Engine::Get().settings())) Log::Write(problem);
}

std::vector<std::string> PhysicsWorld::SettingsProblems(const nlohmann::json& project) {
  // A temporary Impl takes the settings, so checking them leaves the gravity and masks of a
  // running world alone.
  return Impl().ReadSettings(project);
}

PhysicsWorld::~PhysicsWorld() {
  // Components that outlive the world (never in a running engine) must not reach it.
  for (Collider* c : impl_->colliders) {
    c->world_ = nullptr;
    c->body_ = nullptr;
    // The fixtures are destroyed together with the Box2D world, so the pointers are only forgotten
    // here.
    c->fixtures_.clear();
  }
  for (Rigidbody2D* rb : impl_->bodies) {
    rb->world_ = nullptr;
    rb->body_ = nullptr;
    rb->colliders_.clear();
  }
}

Vec2 PhysicsWorld::gravity() const { return FromB2(impl_->world.GetGravity()); }
void PhysicsWorld::SetGravity(Vec2 gravity) { impl_->world.SetGravity(ToB2(gravity)); }

LayerMask PhysicsWorld::GetLayerCollisionMask(int layer) const {
  return layer >= 0 && layer < 32 ? LayerMask{impl_->masks[static_cast<size_t>(layer)]} : LayerMask::None();
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  // Layers outside 0 to 31 are ignored without a message.
  if (layerA >= 0 && layerA < 32 && layerB >= 0 && layerB < 32) impl_->SetCollision(layerA, layerB, !ignore);
}

void PhysicsWorld::CopyJoining(const std::vector<std::unique_ptr<GameObject>>& objects) {
  Collider::RenewSerials(objects);
}

void PhysicsWorld::SetAsideRoom(const TemplatePool& copies) {
  size_t colliders = 0, bodies = 0;
  auto count = [&](const GameObject& o) {
    for (auto& c : o.components()) {
      if (c->As<Collider>()) ++colliders;
      if (c->As<Rigidbody2D>()) ++bodies;
    }
  };
  // Counts the objects in play and the copies still waiting, so that the lists need not grow when
  // those copies join.
  for (auto& o : Engine::Get().objects()) count(*o);
  copies.ForEachWaiting(count);
  impl_->colliders.reserve(colliders);
  impl_->bodies.reserve(bodies);
  // AddBody and RemoveBody gather colliders in this list, which at worst holds all of them.
  impl_->colliderScratch.reserve(colliders);
}

void PhysicsWorld::PhysicsStep(float dt) { impl_->Step(dt); }

RayHit PhysicsWorld::RayCast(Vec2 origin, Vec2 direction, float distance, const RayQuery& query) {
  return impl_->RayCast(origin, direction, distance, query);
}

void PhysicsWorld::RayCasts(std::span<const Ray> rays, const RayQuery& query, std::span<RayHit> hits) {
  impl_->RayCasts(rays, query, hits);
}

int PhysicsWorld::Cast(Rigidbody2D& body, Vec2 direction, const ContactFilter& filter,
                       std::span<RayHit> results, float distance) {
  return impl_->Cast(body, direction, filter, results, distance);
}

// ---------------------------------------------------------------- membership

void PhysicsWorld::Impl::AddCollider(Collider& c) {
  // The index is the place push_back is about to fill; RemoveCollider uses it to take the collider
  // out without a search.
  c.index_ = colliders.size();
  colliders.push_back(&c);
  Attach(c, NearestBody(c));
}

void PhysicsWorld::Impl::RemoveCollider(Collider& c) {
  // Comes first because it needs the body the fixtures hang on. Once world_ is null, a later
  // OnDisable does nothing and AddBody passes the collider over.
  Detach(c);
  SwapErase(colliders, c.index_);
  c.world_ = nullptr;
  EndPairsOf(c);
}

Rigidbody2D* PhysicsWorld::Impl::NearestBody(const Collider& c) const {
  // The collider's own object is looked at first, then its parents. A rigid body whose body_ is
  // null is not in the simulation and is passed over, so the collider goes to the next one up.
  for (const GameObject* o = c.gameObject(); o; o = o->parent())
    for (auto& component : o->components())
      if (auto* rb = component->As<Rigidbody2D>(); rb && rb->body_) return rb;
  return nullptr;
}

void PhysicsWorld::Impl::Attach(Collider& c, Rigidbody2D* rb) {
  // Set before Build, which reads it to choose the Box2D body and to measure the collider's place
  // relative to that body. Null means the static body.
  c.body_ = rb;
  if (rb) rb->colliders_.push_back(&c);
  Build(c);
}

void PhysicsWorld::Impl::Detach(Collider& c) {
  // The fixtures go first: DropFixtures finds their Box2D body through body_, which is cleared
  // below.
  DropFixtures(c);
  if (c.body_) std::erase(c.body_->colliders_, &c);
  c.body_ = nullptr;
}

void PhysicsWorld::Impl::AddBody(Rigidbody2D& rb) {
  const Transform& t = rb.transform();
  b2BodyDef def;
  def.type = ToB2(rb.bodyType);
  // A position that is not finite leaves the definition at the origin.
  if (IsFinite(t.position().xy())) def.position = ToB2(t.position().xy());
  def.angle = Finite(t.rotation(), 0) / kDegreesPerRadian;
  def.gravityScale = Finite(rb.gravityScale, 0);
  def.linearDamping = Damping(rb.linearDrag);
  def.angularDamping = Damping(rb.angularDrag);
  def.fixedRotation = rb.fixedRotation;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
  rb.body_ = world.CreateBody(&def);
  // Noting the starting place as already synced keeps the next SyncBody from taking it for a move
  // made by code.
  rb.syncedPosition_ = t.position().xy();
  rb.syncedRotation_ = t.rotation();
  rb.index_ = bodies.size();
  bodies.push_back(&rb);
  // Colliders below that were on the static world or on a body further up move here.
  std::vector<Collider*>& below = colliderScratch;
  below.clear();
  rb.gameObject()->GetComponentsInChildren(below);
  // Colliders outside the world are skipped, and so are those with a nearer body of their own: if
  // a child has its own active body, the colliders under it stay there. NearestBody can return rb
  // here because rb.body_ was set above.
  for (Collider* c : below)
    if (c->world_ && c->body_ != &rb && NearestBody(*c) == &rb) {
      Detach(*c);
      Attach(*c, &rb);
    }
}

void PhysicsWorld::Impl::RemoveBody(Rigidbody2D& rb) {
  // Copied out, not moved: the body keeps its room for when it is switched on again.
  std::vector<Collider*>& attached = colliderScratch;
  attached.assign(rb.colliders_.begin(), rb.colliders_.end());
  rb.colliders_.clear();
  // Done while the Box2D body still exists. Destroying the body would destroy its fixtures too and
  // leave each collider's list pointing at freed ones.
  for (Collider* c : attached) DropFixtures(*c);
  // Null from here on, so that NearestBody in the loop below passes this body over and finds one
  // further up or none.
  world.DestroyBody(std::exchange(rb.body_, nullptr));
  SwapErase(bodies, rb.index_);
  for (Collider* c : attached) {
    c->body_ = nullptr;
    // A collider going away with this body only waits for its own removal.
    if (c->isActiveAndEnabled() && !c->gameObject()->destroyPending()) Attach(*c, NearestBody(*c));
  }
}

// Box2D's own filter bits are 16 wide; the game has 32 layers.
bool PhysicsWorld::Impl::LayersCollide(int a, int b) const {
  return (masks[static_cast<size_t>(a)] >> b & 1u) != 0;
}

bool PhysicsWorld::Impl::ShouldCollide(b2Fixture* a, b2Fixture* b) {
  // Reads the layer noted at the last build or sync, not the object's current one, so a layer
  // change reaches the simulation when SyncCollider notes it.
  return LayersCollide(ColliderOf(*a)->built_.layer, ColliderOf(*b)->built_.layer);
}

// ---------------------------------------------------------------- fixtures

PhysicsShapeBuilder::Frame PhysicsWorld::Impl::FrameOf(const Collider& c) const {
  const Transform& t = c.transform();
  const Vec3 s = t.lossyScale();
  const Vec2 scale{s.x, s.y};
  const GameObject* bodyObject = c.body_ ? c.body_->gameObject() : nullptr;
  // On the body's own object the position and rotation are already the body's, which leaves only
  // the scale to apply.
  if (bodyObject == c.gameObject()) return {{}, 0, scale};
  const Vec2 p = t.position().xy();
  const float r = t.rotation();
  if (!bodyObject) return {p, r, scale};  // the static world's body sits at the origin
  const Transform& bt = bodyObject->transform();
  // Turns the offset back by the body's rotation. For a body at (10, 0) turned 90 degrees and a
  // collider at (10, 2), also turned 90, the difference (0, 2) becomes (2, 0) and the relative
  // rotation 0.
  const b2Rot q(bt.rotation() / kDegreesPerRadian);
  return {FromB2(b2MulT(q, ToB2(p - bt.position().xy()))), r - bt.rotation(), scale};
}

void PhysicsWorld::Impl::Build(Collider& c) {
  const PhysicsShapeBuilder::Frame frame = FrameOf(c);
  // Notes the values SyncCollider compares before each step; a field that shapes the fixtures but
  // is missing here would change without a rebuild. The collider's fixture list must be empty on
  // entry, as new fixtures are appended.
  c.built_ = {frame.origin, frame.rotation, frame.scale, c.offset, c.gameObject()->layer(),
              c.isTrigger,  tableVersion};
  c.RememberShapeFields();
  b2FixtureDef def;
  def.friction = c.material ? c.material->friction : PhysicsMaterial{}.friction;
  def.restitution = c.material ? c.material->bounciness : PhysicsMaterial{}.bounciness;
  // With density 1 the mass Box2D computes equals the area of the shapes, which gives UpdateMass
  // something to scale.
  def.density = 1;
  def.isSensor = c.isTrigger;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
  PhysicsShapeBuilder shapes(c.body_ ? *c.body_->body_ : *staticBody, def, frame, c.fixtures_);
  c.AddShapes(shapes);
  TreeChanged();
  // Adding a fixture makes Box2D compute the body's mass anew from its shapes, so the designer's
  // mass has to be set again afterwards.
  if (c.body_) UpdateMass(*c.body_);
}

void PhysicsWorld::Impl::DropFixtures(Collider& c) {
  // Relies on body_ still naming the body the fixtures were made on, so it must be called before
  // the collider changes bodies.
  b2Body* body = c.body_ ? c.body_->body_ : staticBody;
  for (b2Fixture* f : c.fixtures_) body->DestroyFixture(f);
  c.fixtures_.clear();
  TreeChanged();
}

void PhysicsWorld::Impl::UpdateMass(Rigidbody2D& rb) {
  // Box2D derives mass from area; the designer gives the body's mass directly.
  if (rb.body_->GetType() != b2_dynamicBody || !(rb.mass > 0)) return;
  b2MassData data;
  rb.body_->GetMassData(&data);
  // Without any mass there is nothing to scale, and the division below would have no finite
  // result.
  if (!(data.mass > 0)) return;
  // For shapes of area 2 and a wanted mass of 6, k is 3, so the rotational inertia is tripled as
  // well. The body then turns as if the same shapes were three times as dense, and its centre of
  // mass stays put.
  const float k = rb.mass / data.mass;
  data.mass = rb.mass;
  data.I *= k;
  rb.body_->SetMassData(&data);
}

// ---------------------------------------------------------------- the step

void PhysicsWorld::Impl::Step(float dt) {
  // Fields and transforms that code changed since the last step go into Box2D first, so that the
  // simulation starts from what the game shows.
  for (Rigidbody2D* rb : bodies) SyncBody(*rb);
  for (Collider* c : colliders) SyncCollider(*c);
  begins.clear();
  world.Step(dt, kVelocityIterations, kPositionIterations);
  TreeChanged();
  // All moving bodies are written back before Dispatch, so the objects already stand where the
  // step left them.
  for (Rigidbody2D* rb : bodies) WriteBack(*rb);
  CollectPairs();
  DiffPairs();
  Dispatch();
}

void PhysicsWorld::Impl::SyncBody(Rigidbody2D& rb) {
  b2Body& b = *rb.body_;
  // Worked out before the setters below, which would make the first two comparisons equal.
  // Comparing the mass exactly works because Box2D stores the mass it is given; a difference means
  // that rb.mass was changed or that Box2D recomputed the mass, as it does when a fixture is
  // destroyed.
  const bool massStale = b.GetType() != ToB2(rb.bodyType) || b.IsFixedRotation() != rb.fixedRotation ||
                         (b.GetType() == b2_dynamicBody && rb.mass > 0 && b.GetMass() != rb.mass);
  b.SetType(ToB2(rb.bodyType));
  b.SetFixedRotation(rb.fixedRotation);
  // Follows the two setters because each of them, on a real change, resets the mass to the one
  // derived from area.
  if (massStale) UpdateMass(rb);
  b.SetGravityScale(Finite(rb.gravityScale, 0));
  b.SetLinearDamping(Damping(rb.linearDrag));
  b.SetAngularDamping(Damping(rb.angularDrag));
  // Box2D clears forces after each step; a kinematic or static body takes none.
  if (rb.force_ != Vec2{}) b.ApplyForceToCenter(ToB2(std::exchange(rb.force_, {})), true);
  const Transform& t = rb.transform();
  const Vec2 p = t.position().xy();
  const float r = t.rotation();
  // An object that code has not moved keeps its simulated place and may stay asleep. With a value
  // that is not finite the body stays where it is and the synced values are kept, so the move is
  // taken once the transform is finite again.
  if ((p == rb.syncedPosition_ && r == rb.syncedRotation_) || !IsFinite(p) || !std::isfinite(r)) return;
  // Code moved the object: the body jumps there.
  b.SetTransform(ToB2(p), r / kDegreesPerRadian);
  TreeChanged();
  // Setting the transform does not wake a sleeping body; without this, one moved into the air
  // could hang there.
  b.SetAwake(true);
  // Without this the same move would be applied at every step, putting the body back each time.
  rb.syncedPosition_ = p;
  rb.syncedRotation_ = r;
}

void PhysicsWorld::Impl::SyncCollider(Collider& c) {
  const PhysicsShapeBuilder::Frame frame = FrameOf(c);
  const Collider::Built& built = c.built_;
  // A Box2D shape is fixed in its body's space, so a change of place, scale or geometry needs new
  // fixtures. Build also notes the trigger flag, layer and table version, which is why nothing is
  // left to do after it.
  if (frame.origin != built.origin || frame.rotation != built.rotation || frame.scale != built.scale ||
      c.offset != built.offset || c.ShapeFieldsChanged()) {
    DropFixtures(c);
    Build(c);
    return;
  }
  if (c.isTrigger != built.trigger) {
    // The sensor flag can be switched on existing fixtures, which spares a rebuild.
    for (b2Fixture* f : c.fixtures_) f->SetSensor(c.isTrigger);
    c.built_.trigger = c.isTrigger;
  }
  const int layer = c.gameObject()->layer();
  if (layer != built.layer || built.tableVersion != tableVersion) {
    // Stored before Refilter because ShouldCollide reads the noted layer when Box2D asks about the
    // contacts again.
    c.built_.layer = layer;
    c.built_.tableVersion = tableVersion;
    for (b2Fixture* f : c.fixtures_) f->Refilter();
  }
}

void PhysicsWorld::Impl::WriteBack(Rigidbody2D& rb) {
  const b2Body& b = *rb.body_;
  // Static bodies, sleeping dynamic ones and kinematic ones without velocity are skipped, which
  // leaves their objects' transforms untouched.
  const bool moving = b.GetType() == b2_dynamicBody ? b.IsAwake()
                      : b.GetType() == b2_kinematicBody
                          ? b.GetLinearVelocity().LengthSquared() > 0 || b.GetAngularVelocity() != 0
                          : false;
  if (moving) rb.Place(FromB2(b.GetPosition()), b.GetAngle() * kDegreesPerRadian);
}
