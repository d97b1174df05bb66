/*
 * Looks up phase names by position and adds up a frame's phase times.
 */
#include "engine/core/FramePhase.h"

#include <numeric>

std::string_view FramePhaseName(FramePhase phase) {
  // Entries must keep the enumeration's order.
  static constexpr std::array<std::string_view, kFramePhaseCount> kNames = {
      "input",     "creations",  "ticks", "routines", "physics steps", "animation", "camera",
      "particles", "visibility", "video", "render",   "audio",         "destroys",  "scene load"};
  return kNames[static_cast<size_t>(phase)];
}

// Starting from 0.0 keeps the sum a double; an int 0 would drop the fractions.
double FrameTimings::total() const { return std::accumulate(seconds.begin(), seconds.end(), 0.0); }
