#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/EventArg.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

class Engine;

// A scene object: name, tag, layer, active flag, transform and components.
// Objects are owned by the engine; behaviours hold Refs to them.
class GameObject : public Object {
 public:
  explicit GameObject(std::string name = "GameObject");
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";

  int layer() const { return layer_; }
  void SetLayer(int layer);  // clamped to 0..31

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  GameObject* parent() const;

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    c->physicsHooks_ = PhysicsHooksOf<T>();
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  void Attach(std::unique_ptr<Component> component);

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = c->template As<T>()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = c->template As<T>()) out.push_back(t);
    return out;
  }
  // This object first, then its ancestors.
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent())
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  // This object first, then its descendants depth first; inactive ones only on request.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.children())
      if (auto* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto& c : components_)
      if (auto* t = c->template As<T>()) out.push_back(t);
    for (Transform* child : transform_.children())
      child->gameObject()->GetComponentsInChildren<T>(out, includeInactive);
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Whether a behaviour here may have its own version of the physics callback (false
  // means none has): kept from every component the object has had.
  bool MayHear(PhysicsHook hook) const { return (physicsHooks_ & hook) != 0; }

  // Calls the named operation on every behaviour of this object that has it.
  // Returns false (and logs nothing) when none has it.
  bool SendMessage(const std::string& operation, const EventArg& arg = {});

  // Engine bookkeeping.
  Engine* engine() const { return engine_; }
  bool live() const { return engine_ != nullptr; }
  bool destroyPending() const { return destroyPending_; }
  bool survivesLoads() const { return survivesLoads_; }
  // Content marks objects that survive scene loads; at run time use Engine::DontDestroyOnLoad.
  void SetSurvivesLoads(bool survives) { survivesLoads_ = survives; }
  // Re-evaluates the activation of every component here and below.
  void RefreshActivation();

  // Grows whenever any object gains or loses a component or a parent, or goes away:
  // links found by walking the hierarchy (a part's skeleton, an element's canvas) stay
  // good while it holds still.
  static uint64_t hierarchyVersion() { return hierarchyVersion_; }
  static void HierarchyChanged() { ++hierarchyVersion_; }
  // Grows with hierarchyVersion and whenever an object joins the world or is switched
  // on: a search by type that found nothing finds nothing while it holds still.
  static uint64_t findVersion() { return hierarchyVersion_ + activationVersion_; }
  static void ActivationChanged() { ++activationVersion_; }

 private:
  friend class Engine;
  friend class Transform;
  void ParentChanged(bool wasActive);
  // Kept for this subtree before any callback hears of a change, so that the callbacks
  // see the new state everywhere.
  void UpdateActiveInHierarchy();
  std::vector<std::unique_ptr<Component>> components_;
  Transform transform_;
  int layer_ = 0;
  uint8_t physicsHooks_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;  // this and every ancestor active
  Engine* engine_ = nullptr;
  bool destroyPending_ = false;
  bool dying_ = false;  // collected for destruction this moment
  bool survivesLoads_ = false;
  static inline uint64_t hierarchyVersion_ = 0;
  static inline uint64_t activationVersion_ = 0;
};

template <class T>
T* Component::GetComponent() const {
  return owner_ ? owner_->GetComponent<T>() : nullptr;
}
