/*
 * Converts an event's single argument to the kind its receiver asks for, falling back to zero,
 * empty text or null when the stored kind does not fit.
 */
#include "engine/core/EventArg.h"

#include <cstdlib>

#include "engine/core/GameObject.h"

EventArg::EventArg(GameObject* o) : value(Ref<GameObject>(o)) {}

float EventArg::AsFloat() const {
  if (auto* f = std::get_if<float>(&value)) return *f;
  if (auto* i = std::get_if<int>(&value)) return static_cast<float>(*i);
  // Reads the leading number, so "1.5s" gives 1.5 and text without one gives 0.
  if (auto* s = std::get_if<std::string>(&value)) return std::strtof(s->c_str(), nullptr);
  return 0;
}

int EventArg::AsInt() const {
  if (auto* i = std::get_if<int>(&value)) return *i;
  // Drops the fraction toward zero: 2.9 gives 2, -2.9 gives -2.
  if (auto* f = std::get_if<float>(&value)) return static_cast<int>(*f);
  if (auto* s = std::get_if<std::string>(&value)) return std::atoi(s->c_str());
  return 0;
}

const std::string& EventArg::Text() const {
  // Static, so the returned reference stays valid after the call.
  static const std::string kNone;
  if (auto* s = std::get_if<std::string>(&value)) return *s;
  if (auto* a = std::get_if<AssetPath>(&value)) return a->path;
  return kNone;
}

GameObject* EventArg::AsObject() const {
  if (auto* o = std::get_if<Ref<GameObject>>(&value)) return o->get();
  return nullptr;
}
