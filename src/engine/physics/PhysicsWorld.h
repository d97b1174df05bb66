#pragma once
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Vec.h"
#include "engine/physics/PhysicsQuery.h"

class Collider;
class Rigidbody2D;

// The 2D physics world of the current engine (Engine::Get().System<PhysicsWorld>()).
// Settings come from the "physics" block of the project settings: gravity and the pairs
// of layers that do not collide. Each fixed step it moves the bodies, then reports
// overlaps to the behaviours of both objects (and of the objects of their rigid bodies):
// trigger enter, stay (every step) and exit; contact enter and stay, where the contact's
// relative velocity is this body's velocity minus the other's. Kinematic and static
// colliders count as touching within kContactOffset, the skin that kinematic bodies keep.
// Callbacks may destroy objects or switch colliders: a collider that stops being active
// ends its overlaps at once with exit reports.
class PhysicsWorld : public EngineSystem {
 public:
  static constexpr float kUnlimited = std::numeric_limits<float>::infinity();
  static constexpr float kContactOffset = 0.02f;

  PhysicsWorld();
  ~PhysicsWorld() override;
  // What reading the project's "physics" block would log, for the content check.
  static std::vector<std::string> SettingsProblems(const nlohmann::json& project);

  void PhysicsStep(float dt) override;
  void CopyJoining(const std::vector<std::unique_ptr<GameObject>>& objects) override;
  void SetAsideRoom(const TemplatePool& copies) override;

  Vec2 gravity() const;
  void SetGravity(Vec2 gravity);
  // The layers that colliders on this layer collide with (all, unless the settings say otherwise).
  LayerMask GetLayerCollisionMask(int layer) const;
  void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);

  // First hit along the ray; rays never report the collider they start inside.
  RayHit RayCast(Vec2 origin, Vec2 direction, float distance = kUnlimited, const RayQuery& query = {});
  // hits[i] is what RayCast(rays[i]..., query) reports. One look through the world serves
  // them all, which is cheaper for a few short rays close together (a walker's feelers).
  void RayCasts(std::span<const Ray> rays, const RayQuery& query, std::span<RayHit> hits);
  // Rigidbody2D::Cast.
  int Cast(Rigidbody2D& body, Vec2 direction, const ContactFilter& filter, std::span<RayHit> results,
           float distance);

  // One shape of a collider as the world has it now, in world units (the debug overlay).
  struct Outline {
    enum class Shape { Polygon, Circle, Edge };
    const Collider* collider = nullptr;
    Shape shape = Shape::Polygon;
    std::span<const Vec2> points;  // a polygon's corners in order, an edge's two ends
    Vec2 centre;                   // a circle's
    float radius = 0;
    bool onBody = false;  // moves with a rigid body rather than being part of the level
  };
  // Every shape of every collider in the world; the points are valid during the call only.
  void ForEachOutline(const std::function<void(const Outline&)>& visit) const;
  // The colliders whose shapes hold the point, triggers included, into out (emptied first).
  void CollidersAt(Vec2 point, std::vector<Collider*>& out) const;

 private:
  friend class Collider;
  friend class Rigidbody2D;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
