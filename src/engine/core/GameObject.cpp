#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"

GameObject::GameObject(std::string n) : name(std::move(n)), transform_(this) {}

GameObject::~GameObject() {
  // Children are owned by the engine too; just unhook them so nothing dangles.
  transform_.SetParent(nullptr, false);
  for (Transform* child : std::vector<Transform*>(transform_.children())) child->SetParent(nullptr, false);
}

void GameObject::SetLayer(int layer) { layer_ = std::clamp(layer, 0, 31); }

GameObject* GameObject::parent() const {
  return transform_.parent() ? transform_.parent()->gameObject() : nullptr;
}

void GameObject::UpdateActiveInHierarchy() {
  const GameObject* above = parent();
  activeInHierarchy_ = activeSelf_ && (!above || above->activeInHierarchy_);
  for (Transform* child : transform_.children()) child->gameObject()->UpdateActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  UpdateActiveInHierarchy();
  if (active) ActivationChanged();
  RefreshActivation();
  if (!active && engine_) engine_->OnObjectDeactivated(this);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  component->owner_ = this;
  component->class_ = &ComponentClass::Of(*component);
  physicsHooks_ |= component->physicsHooks_;
  HierarchyChanged();
  Component* raw = component.get();
  components_.push_back(std::move(component));
  if (!engine_) return;
  raw->live_ = true;
  if (auto* b = raw->As<Behaviour>()) engine_->RegisterBehaviour(b);
  raw->RefreshActivation();
}

void GameObject::RefreshActivation() {
  // By index: enable and disable callbacks may add components or children.
  for (size_t i = 0; i < components_.size(); ++i) components_[i]->RefreshActivation();
  for (size_t i = 0; i < transform_.childCount(); ++i)
    transform_.GetChild(i)->gameObject()->RefreshActivation();
}

void GameObject::ParentChanged(bool wasActive) {
  // Moving under an inactive parent, or out from under one, switches components off or on.
  if (!engine_ || destroyPending_ || wasActive == activeInHierarchy()) return;
  RefreshActivation();
  if (wasActive) engine_->OnObjectDeactivated(this);
}

bool GameObject::SendMessage(const std::string& operation, const EventArg& arg) {
  bool handled = false;
  // By index: an operation may add components to this object.
  for (size_t i = 0; i < components_.size(); ++i)
    if (auto* b = components_[i]->As<Behaviour>()) handled = b->CallOperation(operation, arg) || handled;
  return handled;
}
