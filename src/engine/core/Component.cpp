/*
 * Passes an attached component's transform and name through from its owner, and turns changes of
 * its active state into OnEnable and OnDisable calls.
 */
#include "engine/core/Component.h"

#include <memory>
#include <unordered_map>

#include "engine/core/GameObject.h"

const ComponentClass& ComponentClass::Of(const Component& component) {
  static std::unordered_map<std::type_index, std::unique_ptr<ComponentClass>> classes;
  auto& known = classes[std::type_index(typeid(component))];
  if (!known) known = std::make_unique<ComponentClass>();
  return *known;
}

Transform& Component::transform() const { return owner_->transform(); }

const std::string& Component::name() const { return owner_->name; }

void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  RefreshActivation();
}

bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

void Component::RefreshActivation() {
  const bool now = live_ && isActiveAndEnabled();
  if (now == activated_) return;
  // Stored before the callback: a hook that calls SetEnabled then compares against the new state,
  // so no change is reported twice.
  activated_ = now;
  if (now)
    OnEnable();
  else
    OnDisable();
}
