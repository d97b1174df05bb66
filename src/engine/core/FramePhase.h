#pragma once
#include <array>
#include <cstddef>
#include <string_view>

// The phases of one frame, in the order Engine::Frame runs them.
enum class FramePhase {
  Input,         // the frame's input becomes current; UI controls hear the pointer
  Creations,     // creation callbacks of behaviours made since the last frame
  Ticks,         // every enabled behaviour's frame tick
  Routines,      // timed sequences and timed calls whose waits are over
  PhysicsSteps,  // fixed steps: physics-step callbacks, the world's step, contact reports
  Animation,     // controllers advance on game time and fire their events
  Camera,        // follow rigs move
  Particles,     // particles move on game time
  Visibility,    // behaviours hear that their renderers entered or left the view
  Video,         // films move on and decode the pictures that have fallen due
  Render,        // the picture is collected and drawn
  Audio,         // sources pass their changes on; the device advances
  Destroys,      // what was destroyed during the frame goes
  SceneLoad,     // a requested scene replaces the current one
};

inline constexpr size_t kFramePhaseCount = static_cast<size_t>(FramePhase::SceneLoad) + 1;

// Every phase, in order.
inline constexpr std::array<FramePhase, kFramePhaseCount> kFramePhases = [] {
  std::array<FramePhase, kFramePhaseCount> all{};
  for (size_t i = 0; i < kFramePhaseCount; ++i) all[i] = static_cast<FramePhase>(i);
  return all;
}();

// A short lower-case name for profiles and overlays ("input", "physics steps", ...).
std::string_view FramePhaseName(FramePhase phase);

// How long each phase of one frame took, in seconds of the steady clock. Wall-clock
// figures for profiling only: nothing in the game may depend on them.
struct FrameTimings {
  std::array<double, kFramePhaseCount> seconds{};

  double operator[](FramePhase phase) const { return seconds[static_cast<size_t>(phase)]; }
  double& operator[](FramePhase phase) { return seconds[static_cast<size_t>(phase)]; }
  double total() const;
};
