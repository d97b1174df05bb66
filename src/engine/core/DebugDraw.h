#pragma once
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Vec.h"

// Lines that code draws for the debug overlay, in world units, kept for one frame: rays
// and shape casts (the physics world), ground normals (the kinematic body). Off unless
// the overlay is shown; then a call returns at once and nothing is kept or allocated.
// Reach it with Engine::FindSystem<DebugDraw>(): none made means off as well.
class DebugDraw : public EngineSystem {
 public:
  enum class Kind { RayMiss, RayHit, Cast, CastHit, HitNormal, GroundNormal };
  struct Line {
    Vec2 from, to;
    Kind kind;
  };

  bool enabled() const { return enabled_; }
  // Switching off drops what was kept, storage included.
  void SetEnabled(bool on);
  void Add(Vec2 from, Vec2 to, Kind kind) {
    if (enabled_) lines_.push_back({from, to, kind});
  }
  // This frame's lines so far; the next frame's input starts a new list.
  const std::vector<Line>& lines() const { return lines_; }
  size_t capacity() const { return lines_.capacity(); }

  void RunPhase(FramePhase phase, float gameDt) override;

  // The current engine's recorder when the overlay wants lines, else null.
  static DebugDraw* Recording();

 private:
  bool enabled_ = false;
  std::vector<Line> lines_;
};
