#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Vec.h"
#include "engine/physics/PhysicsMaterial.h"

class b2Fixture;
class PhysicsShapeBuilder;
class PhysicsWorld;
class Rigidbody2D;

// Base of the 2D colliders. While active and enabled a collider is part of the physics
// world: it moves with the nearest active rigid body on its object or above it, or,
// without one, belongs to the static world. Its shape follows its object's position,
// rotation and scale. The trigger flag and the object's layer may be changed at any time:
// queries see the change at once, the simulation from the next physics step.
class Collider : public Component {
 public:
  Collider();

  Vec2 offset;  // in the object's own space
  bool isTrigger = false;
  std::shared_ptr<PhysicsMaterial> material;  // none: friction 0.4, no bounce

  Rigidbody2D* attachedRigidbody() const { return body_; }

  void OnEnable() override;
  void OnDisable() override;
  static void Describe(TypeBuilder<Collider>& t);
  // The colliders of a copy built ahead of time count as made now, keeping their order
  // among themselves: callbacks then come in the order a copy built now would have.
  static void RenewSerials(const std::vector<std::unique_ptr<GameObject>>& objects);

 protected:
  // Describes the geometry in the object's own space, offset included.
  virtual void AddShapes(PhysicsShapeBuilder& shapes) const = 0;
  // Code may change the geometry fields at any time: the world compares them with those
  // of the last build before each step.
  virtual bool ShapeFieldsChanged() const = 0;
  virtual void RememberShapeFields() = 0;

 private:
  friend class PhysicsWorld;
  // What the fixtures were last built from, to notice changes.
  struct Built {
    Vec2 origin;  // the collider's object in its body's space
    float rotation = 0;
    Vec2 scale;
    Vec2 offset;
    int layer = 0;
    bool trigger = false;
    uint32_t tableVersion = 0;
  };
  PhysicsWorld* world_ = nullptr;
  Rigidbody2D* body_ = nullptr;
  std::vector<b2Fixture*> fixtures_;
  Built built_;
  uint64_t serial_;   // creation order: keeps callback order independent of addresses
  size_t index_ = 0;  // position in the world's collider list
};
