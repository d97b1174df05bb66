#pragma once
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

class GameObject;
class Transform;
struct ComponentType;
class Component;

// The physics callbacks of behaviours, as bits: an object whose behaviours have no version
// of their own of one is not told of that kind of event.
enum PhysicsHook : uint8_t {
  kTriggerEnterHook = 1 << 0,
  kTriggerStayHook = 1 << 1,
  kTriggerExitHook = 1 << 2,
  kContactEnterHook = 1 << 3,
  kContactStayHook = 1 << 4,
  kAllPhysicsHooks = (1 << 5) - 1,
};

// The class of a component, fixed when the component is attached. It answers whether
// its components are a T (the class itself or one of its bases) for every T asked
// about, working each answer out once per class: look-ups by type walk no RTTI tree.
class ComponentClass {
 public:
  static const ComponentClass& Of(const Component& component);
  // Room for every type a class is asked about: a first question in play allocates nothing.
  ComponentClass() { answers_.reserve(64); }

  template <class T>
  bool Is(const Component& component) const {
    if constexpr (std::is_base_of_v<std::remove_cv_t<T>, Component>) {
      return true;  // every component is one
    } else {
      const void* key = KeyOf<T>();
      for (const auto& [asked, answer] : answers_)
        if (asked == key) return answer;
      const bool answer = dynamic_cast<const T*>(&component) != nullptr;
      answers_.emplace_back(key, answer);
      return answer;
    }
  }

 private:
  template <class T>
  static const void* KeyOf() {
    static const char key = 0;
    return &key;
  }
  mutable std::vector<std::pair<const void*, bool>> answers_;
};

// Anything attached to a scene object. The enabled flag and the activation hooks
// live here so that engine components (colliders, renderers, sources) switch on and
// off the same way behaviours do.
class Component : public Object {
 public:
  GameObject* gameObject() const { return owner_; }
  Transform& transform() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  // True when the component is enabled and its object is active in the hierarchy.
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;

  // This component as a T, or none when it is not one.
  template <class T>
  T* As() {
    return class_ ? (class_->Is<T>(*this) ? static_cast<T*>(this) : nullptr) : dynamic_cast<T*>(this);
  }
  template <class T>
  const T* As() const {
    return const_cast<Component*>(this)->As<T>();
  }

  // The registered type, set when the component is made through the registry.
  const ComponentType* type() const { return type_; }

  // Called when the component starts or stops being active and enabled.
  virtual void OnEnable() {}
  virtual void OnDisable() {}

 private:
  friend class GameObject;
  friend class ComponentRegistry;
  friend class Engine;
  GameObject* owner_ = nullptr;
  const ComponentType* type_ = nullptr;
  const ComponentClass* class_ = nullptr;  // set when attached
  bool enabled_ = true;
  bool live_ = false;       // registered in a running world (callbacks allowed)
  bool activated_ = false;  // last reported activation state
  // Set where the class is known (GameObject::AddComponent, the registry); a component
  // made elsewhere is told of everything.
  uint8_t physicsHooks_ = kAllPhysicsHooks;
  void RefreshActivation();
};
