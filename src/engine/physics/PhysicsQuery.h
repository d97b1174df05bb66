#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/FieldCodec.h"
#include "engine/core/Object.h"
#include "engine/core/Vec.h"

class Collider;
class Rigidbody2D;

// A set of physics layers (bit n = layer n).
struct LayerMask {
  uint32_t bits = ~0u;
  static constexpr LayerMask All() { return {}; }
  static constexpr LayerMask None() { return {0u}; }
  static constexpr LayerMask Only(int layer) { return {1u << (layer & 31)}; }
  constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer & 1u) != 0; }
  constexpr LayerMask Without(int layer) const { return {bits & ~Only(layer).bits}; }
  constexpr bool operator==(const LayerMask&) const = default;
};

// A layer named in content by its number or by its name in the project settings; -1 when
// it is neither.
int LayerFromContent(const nlohmann::json& j);

// Content writes a layer mask as a whole number (the bits) or as a list of layers,
// each a layer name from the project settings or a layer number.
template <>
struct FieldCodec<LayerMask> {
  static std::string Read(const nlohmann::json& j, LayerMask& out, LoadContext& ctx);
  static nlohmann::json Write(const LayerMask& v) { return v.bits; }
};

// Which colliders a body's shape cast considers.
struct ContactFilter {
  bool useTriggers = false;
  bool useLayerMask = false;
  LayerMask layerMask;
  void SetLayerMask(LayerMask mask) {
    layerMask = mask;
    useLayerMask = true;
  }
};

// The result of a ray or shape cast. Reads as no hit when nothing was hit or the
// collider hit has since been destroyed.
struct RayHit {
  Ref<Collider> collider;
  Vec2 point;
  Vec2 normal;         // unit, pointing out of the surface hit
  float distance = 0;  // travelled from the start before contact
  explicit operator bool() const { return collider.get() != nullptr; }
};

// One of several rays cast together (PhysicsWorld::RayCasts).
struct Ray {
  Vec2 origin;
  Vec2 direction;
  float distance = 0;
};

// Options of a ray cast.
struct RayQuery {
  LayerMask layerMask;
  bool hitTriggers = true;
  // Colliders attached to this body are never reported (a ray cast from inside a body).
  const Rigidbody2D* ignoreBody = nullptr;
};
