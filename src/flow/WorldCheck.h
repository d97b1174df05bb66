#pragma once
#include <string>
#include <vector>

// Checks the game's content as a whole, beyond what loading each file checks: every
// conversation a trigger opens is in the dialogue table and has a voice clip for each
// line it voices, every exit leads to a scene of the scene list, every level can be
// reached from the first scene, has its start cabinet (and its checkpoint cabinet when
// it has a checkpoint), and every item a trade or a trampoline asks for is given in its
// level, and the scene looks whole on the widest screen (`ViewCoverCheck`); the
// project's layer list names the layers the game's code uses at their numbers. Returns
// one problem a line, each naming the scene file.
class WorldCheck {
 public:
  static std::vector<std::string> Run(const std::string& contentRoot);
};
