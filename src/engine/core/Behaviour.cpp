/*
 * Passes routines and timed calls to the engine with this behaviour as their owner, and runs named
 * operations through the component's registered type. While no engine exists, such requests are
 * dropped silently.
 */
#include "engine/core/Behaviour.h"

#include <typeindex>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"

void Behaviour::StartRoutine(Routine routine, std::string_view name) {
  if (Engine::Exists()) Engine::Get().StartRoutine(this, std::move(routine), name);
}

void Behaviour::StopRoutine(std::string_view name) {
  if (Engine::Exists()) Engine::Get().StopRoutine(this, name);
}

void Behaviour::StopAllRoutines() {
  if (Engine::Exists()) Engine::Get().StopAllRoutines(this);
}

void Behaviour::InvokeRepeating(const std::string& operation, float delay, float period) {
  if (Engine::Exists()) Engine::Get().InvokeRepeating(this, operation, delay, period);
}

void Behaviour::CancelInvoke(const std::string& operation) {
  if (Engine::Exists()) Engine::Get().CancelInvoke(this, operation);
}

bool Behaviour::CallOperation(const std::string& operation, const EventArg& arg) {
  // Without a type of its own, the behaviour is looked up by its actual C++ class, as typeid on a
  // polymorphic object gives the most derived one.
  const ComponentType* t = type() ? type() : ComponentRegistry::Find(std::type_index(typeid(*this)));
  const OperationInfo* op = t ? t->FindOperation(operation) : nullptr;
  if (!op) return false;
  op->call(*this, arg);
  return true;
}
