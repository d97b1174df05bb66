#include "engine/core/ComponentRegistry.h"

// Keeps the registered component types in one map sorted by name and answers look-ups in it. The
// map is built on first use, so registrations made during static initialisation find it ready.
std::map<std::string, std::unique_ptr<ComponentType>>& ComponentRegistry::Types() {
  static std::map<std::string, std::unique_ptr<ComponentType>> types;
  return types;
}

const ComponentType* ComponentRegistry::Find(const std::string& name) {
  auto it = Types().find(name);
  return it == Types().end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::Find(std::type_index type) {
  // A linear walk in name order: a class registered under two names yields the alphabetically
  // first.
  for (auto& [name, t] : Types())
    if (t->type == type) return t.get();
  return nullptr;
}

void ComponentRegistry::PreloadArgument(const std::string& operation, const EventArg& argument) {
  for (auto& [name, t] : Types())
    if (const OperationInfo* op = t->FindOperation(operation); op && op->preload) op->preload(argument);
}

std::vector<std::string> ComponentRegistry::Names() {
  std::vector<std::string> names;
  for (auto& [name, t] : Types()) names.push_back(name);
  return names;
}
