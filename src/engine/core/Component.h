#pragma once
#include <string>

#include "engine/core/Object.h"

class GameObject;
class Transform;
struct ComponentType;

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
  bool enabled_ = true;
  bool live_ = false;       // registered in a running world (callbacks allowed)
  bool activated_ = false;  // last reported activation state
  void RefreshActivation();
};
