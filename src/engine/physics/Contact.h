#pragma once
#include "engine/core/Vec.h"

class Collider;
class GameObject;

// What a contact callback receives about the other body.
struct Contact {
  Collider* collider = nullptr;       // the other body's collider
  Collider* otherCollider = nullptr;  // this object's own collider in the contact
  GameObject* gameObject = nullptr;   // the scene object of `collider`
  Vec2 relativeVelocity;
  Vec2 normal;  // points from the other body toward this one
  Vec2 point;
};
