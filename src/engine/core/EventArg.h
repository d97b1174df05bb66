#pragma once
#include <string>
#include <variant>

#include "engine/core/Object.h"

class GameObject;

// The one optional argument of an operation called by name (animation events, UI
// bindings, timed calls). Assets travel as their content path.
struct EventArg {
  struct AssetPath {
    std::string path;
  };
  std::variant<std::monostate, float, int, std::string, Ref<GameObject>, AssetPath> value;

  EventArg() = default;
  EventArg(float f) : value(f) {}
  EventArg(int i) : value(i) {}
  EventArg(std::string s) : value(std::move(s)) {}
  EventArg(const char* s) : value(std::string(s)) {}
  EventArg(GameObject* o);  // out of line: a Ref needs the complete type
  static EventArg Asset(std::string path) {
    EventArg a;
    a.value = AssetPath{std::move(path)};
    return a;
  }

  bool empty() const { return value.index() == 0; }
  float AsFloat() const;
  int AsInt() const;
  // The text or asset path itself, empty for other kinds: read without a copy.
  const std::string& Text() const;
  GameObject* AsObject() const;
};
