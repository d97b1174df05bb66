#pragma once
#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/EventArg.h"
#include "engine/core/Routine.h"
#include "engine/physics/Contact.h"

class Collider;
class TemplatePool;

// A component with game logic. The platform calls these hooks; all default to nothing.
class Behaviour : public Component {
 public:
  // At creation: before the behaviour's first frame tick or physics step.
  virtual void OnCreate() {}
  virtual void OnTick() {}
  virtual void OnPhysicsStep() {}
  virtual void OnTriggerEnter(Collider* /*other*/) {}
  virtual void OnTriggerStay(Collider* /*other*/) {}
  virtual void OnTriggerExit(Collider* /*other*/) {}
  virtual void OnContactEnter(const Contact& /*contact*/) {}
  virtual void OnContactStay(const Contact& /*contact*/) {}
  virtual void OnBecameVisible() {}
  virtual void OnBecameInvisible() {}
  virtual void OnDestroyed() {}
  // Sets aside the template copies this behaviour may make in play (pool.Reserve with
  // the most it can need), built while the scene loads instead of mid-frame.
  virtual void ReserveCopies(TemplatePool& /*pool*/) const {}

  // Runs the routine until its first wait, then resumes it inside the frame loop.
  // A routine ends with its owner's destruction or deactivation.
  void StartRoutine(Routine routine, std::string_view name = {});
  void StopRoutine(std::string_view name);
  void StopAllRoutines();

  // Calls the named operation after delay seconds of game time, then every period
  // seconds (period <= 0 calls it once).
  void InvokeRepeating(const std::string& operation, float delay, float period);
  void Invoke(const std::string& operation, float delay) { InvokeRepeating(operation, delay, 0); }
  void CancelInvoke(const std::string& operation);

  // Calls one of this behaviour's registered operations by name; false when it has none.
  bool CallOperation(const std::string& operation, const EventArg& arg = {});

 private:
  friend class Engine;
  bool created_ = false;
};

// The physics callbacks that T, or a class between it and Behaviour, has its own version of.
template <class T>
constexpr uint8_t PhysicsHooksOf() {
  if constexpr (!std::is_base_of_v<Behaviour, T>) {
    return 0;
  } else {
    auto own = [](auto mine, auto base, PhysicsHook hook) -> int {
      return std::is_same_v<decltype(mine), decltype(base)> ? 0 : hook;
    };
    return static_cast<uint8_t>(own(&T::OnTriggerEnter, &Behaviour::OnTriggerEnter, kTriggerEnterHook) |
                                own(&T::OnTriggerStay, &Behaviour::OnTriggerStay, kTriggerStayHook) |
                                own(&T::OnTriggerExit, &Behaviour::OnTriggerExit, kTriggerExitHook) |
                                own(&T::OnContactEnter, &Behaviour::OnContactEnter, kContactEnterHook) |
                                own(&T::OnContactStay, &Behaviour::OnContactStay, kContactStayHook));
  }
}
