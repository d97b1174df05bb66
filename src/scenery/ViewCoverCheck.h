#pragma once
#include <memory>
#include <string>
#include <vector>

class GameObject;

// Checks that a scene looks whole on the widest screen the view follows (12:5 at the
// camera's height): a following camera never shows past the drawn world while its
// centre stays over the solid ground, each parallax layer, moving as it does, spans the
// view over that whole sweep, and a still camera's view is drawn from edge to edge.
// Scenes without a camera or without sprites (films, title cards) have nothing to cover.
class ViewCoverCheck {
 public:
  static std::vector<std::string> Run(const std::string& file,
                                      const std::vector<std::unique_ptr<GameObject>>& objects);
};
