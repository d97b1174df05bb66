#pragma once
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Template.h"

// Loot spawner: copies template objects at its own position when its owner dies or breaks.
class Instantiator : public Behaviour {
 public:
  std::vector<std::shared_ptr<Template>> objects;
  // 0: one copy of every template; above 0: that many copies (rounded up) of the first.
  float amount = 0;

  static void Describe(TypeBuilder<Instantiator>& t);

  void InstantiateObjects();
  // Its owner dies or breaks once: exactly what one call makes.
  void ReserveCopies(TemplatePool& pool) const override;

 private:
  void Spawn(const std::shared_ptr<Template>& original);
};
