#include "engine/core/DebugDraw.h"

#include "engine/core/Engine.h"

// Holds debug lines for one frame, and only while enabled.
void DebugDraw::SetEnabled(bool on) {
  enabled_ = on;
  // Clearing would keep the capacity; swapping with an empty vector frees it.
  if (!on) std::vector<Line>().swap(lines_);
}

void DebugDraw::RunPhase(FramePhase phase, float /*gameDt*/) {
  if (phase == FramePhase::Input) lines_.clear();
}

DebugDraw* DebugDraw::Recording() {
  if (!Engine::Exists()) return nullptr;
  DebugDraw* draw = Engine::Get().FindSystem<DebugDraw>();
  return draw && draw->enabled_ ? draw : nullptr;
}
