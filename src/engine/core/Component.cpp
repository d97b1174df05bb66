#include "engine/core/Component.h"

#include "engine/core/GameObject.h"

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
  activated_ = now;
  if (now)
    OnEnable();
  else
    OnDisable();
}
