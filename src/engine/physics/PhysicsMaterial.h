#pragma once
#include <memory>
#include <string>

// Surface properties shared by colliders, loaded from a content file:
// {"friction": 0.4, "bounciness": 0}.
class PhysicsMaterial {
 public:
  float friction = 0.4f;
  float bounciness = 0;

  static std::shared_ptr<PhysicsMaterial> Load(const std::string& fullPath, const std::string& path,
                                               std::string& error);
};
