#pragma once
#include <string>
#include <vector>

// Loads every scene of the scene list, every template and the bindings file, and lists
// each problem found (file, JSON path, problem). Nothing is made live.
class ContentCheck {
 public:
  static std::vector<std::string> Run(const std::string& contentRoot);
  // Content paths of every template under the folder's templates/, sorted.
  static std::vector<std::string> TemplatePaths(const std::string& contentRoot);
};
