#pragma once
#include <array>

// The physics layers that game code tests by number, named as content/project.json's
// "layers" list names them. The content check reports a project whose list disagrees.
namespace layers {

inline constexpr int kIgnoreRaycast = 2;  // the hero's ground ray passes through it
inline constexpr int kGround = 8;         // where a bomb explodes
inline constexpr int kCollector = 14;     // the hero's pickup zone; not ground to a walker

struct Named {
  const char* name;
  int index;
};
inline constexpr std::array<Named, 3> kNamed = {
    {{"Ignore Raycast", kIgnoreRaycast}, {"Ground", kGround}, {"Collector", kCollector}}};

}  // namespace layers
