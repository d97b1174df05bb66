#pragma once
#include <box2d/box2d.h>

#include <span>
#include <vector>

#include "engine/core/Vec.h"

// Maps a collider's shapes from its object's space into its body's space and adds them to
// the body as fixtures. Degenerate shapes (no area, no length) are left out: Box2D would
// silently replace them with a unit box.
class PhysicsShapeBuilder {
 public:
  // Object space to body space: scale, then rotate (degrees), then move.
  struct Frame {
    Vec2 origin;
    float rotation = 0;
    Vec2 scale{1, 1};
    bool operator==(const Frame&) const = default;
  };

  PhysicsShapeBuilder(b2Body& body, const b2FixtureDef& def, const Frame& frame,
                      std::vector<b2Fixture*>& out);

  void Polygon(std::span<const Vec2> points);  // convex, at most b2_maxPolygonVertices
  void Circle(Vec2 centre, float radius);
  void Edge(Vec2 a, Vec2 b);

 private:
  b2Vec2 Map(Vec2 p) const;
  void Add(const b2Shape& shape);

  b2Body& body_;
  const b2FixtureDef& def_;
  Frame frame_;
  float cos_, sin_;
  std::vector<b2Fixture*>& out_;
};
