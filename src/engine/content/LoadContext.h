#pragma once
#include <string>

class GameObject;

// What a field needs while content is being read: references to other objects of the
// same file, by their id.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  // nullptr when no object of the file has that id.
  virtual GameObject* ResolveObject(const std::string& id) = 0;
};
