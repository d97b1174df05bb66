#pragma once
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Vec.h"
#include "engine/physics/PhysicsQuery.h"

class b2Body;
class Collider;
class PhysicsWorld;

// A body of the physics world that its object's colliders move with. Dynamic bodies are
// moved by the simulation and write their pose back to the object; kinematic and static
// bodies follow their object, or are placed by SetPosition. The designer fields may be
// changed at any time and take effect at the next physics step.
class Rigidbody2D : public Component {
 public:
  enum class BodyType { Dynamic, Kinematic, Static };

  Rigidbody2D();

  BodyType bodyType = BodyType::Dynamic;
  float mass = 1;
  float gravityScale = 1;
  float linearDrag = 0;
  float angularDrag = 0.05f;
  bool fixedRotation = false;

  bool isKinematic() const { return bodyType == BodyType::Kinematic; }
  Vec2 position() const;
  // Moves the body and its object at once (no sweep: it is placed, not pushed).
  void SetPosition(Vec2 position);
  float rotation() const;  // degrees
  Vec2 velocity() const;
  void SetVelocity(Vec2 velocity);
  // Applied as a continuous force over the next physics step; dynamic bodies only.
  void AddForce(Vec2 force);
  // Sweeps every solid collider of this body along direction for up to distance and
  // writes the hits, nearest first, into results; returns how many were written.
  int Cast(Vec2 direction, const ContactFilter& filter, std::span<RayHit> results, float distance);

  void OnEnable() override;
  void OnDisable() override;
  static void Describe(TypeBuilder<Rigidbody2D>& t);

 private:
  friend class PhysicsWorld;
  // Puts the object where the body is and remembers that pose.
  void Place(Vec2 position, float rotation);
  PhysicsWorld* world_ = nullptr;
  b2Body* body_ = nullptr;
  std::vector<Collider*> colliders_;
  // The object's pose last exchanged with the body: a difference means code moved it.
  Vec2 syncedPosition_;
  float syncedRotation_ = 0;
  Vec2 force_;  // for the next step
  size_t index_ = 0;
};

template <>
struct EnumNames<Rigidbody2D::BodyType> {
  static const std::vector<std::pair<std::string, Rigidbody2D::BodyType>>& Get() {
    static const std::vector<std::pair<std::string, Rigidbody2D::BodyType>> names = {
        {"Dynamic", Rigidbody2D::BodyType::Dynamic},
        {"Kinematic", Rigidbody2D::BodyType::Kinematic},
        {"Static", Rigidbody2D::BodyType::Static}};
    return names;
  }
};
