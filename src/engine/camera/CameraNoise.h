#pragma once
#include <cstdint>

#include "engine/core/ComponentRegistry.h"

// The shake stage of a follow rig: a smooth, band-limited wobble added to the view.
// frequencyGain is the shake power: the wobble's size grows in proportion to it
// (full `amplitude` at referenceGain) and its pace rises with it up to `frequency`;
// at 0 (or below) there is no shake. amplitudeGain scales the size on top. The wobble
// is summed sines with phases fixed by `seed`, advanced on game time, so it holds
// still while the game is paused and the same run shakes the same way.
class CameraNoise : public Component {
 public:
  CameraNoise();
  static void Describe(TypeBuilder<CameraNoise>& t);

  float amplitudeGain = 1;
  float frequencyGain = 0;
  Vec2 amplitude{0.3f, 0.3f};  // world units at referenceGain
  float frequency = 9;         // wobbles per second at full pace
  float referenceGain = 100;
  uint32_t seed = 1;

  // Moves the wobble on by dt seconds and returns the new offset.
  Vec2 Advance(float dt);
  Vec2 offset() const { return offset_; }

 private:
  float Wave(int axis) const;
  double phase_ = 0;
  float strength_ = 0;  // follows the gain quickly but smoothly, so a new shake does not jump
  Vec2 offset_;
};
