/*
 * Spawns loot at this object's position and tells the template pool how many copies to reserve.
 * InstantiateObjects and ReserveCopies branch on amount alike, so their counts must change
 * together.
 */
#include "combat/Instantiator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/TemplatePool.h"
#include "items/Bouncer.h"

REGISTER_COMPONENT(Instantiator);

void Instantiator::Describe(TypeBuilder<Instantiator>& t) {
  FIELD(t, objects);
  FIELD(t, amount);
  t.Operation("InstantiateObjects", &Instantiator::InstantiateObjects);
}

void Instantiator::InstantiateObjects() {
  if (amount == 0) {
    for (const auto& original : objects) Spawn(original);
    return;
  }
  if (objects.empty()) return;
  // Comparing as floats rounds up: 2.5 runs made through 0, 1 and 2, giving three copies; a
  // negative amount gives none.
  for (int made = 0; static_cast<float>(made) < amount; ++made) Spawn(objects.front());
}

void Instantiator::ReserveCopies(TemplatePool& pool) const {
  if (amount == 0) {
    for (const auto& original : objects) pool.Reserve(original, 1);
  } else if (!objects.empty() && amount > 0) {
    // The cap keeps huge amounts within int range for the cast.
    pool.Reserve(objects.front(), static_cast<int>(std::min(std::ceil(amount), 1e6f)));
  }
}

void Instantiator::Spawn(const std::shared_ptr<Template>& original) {
  GameObject* copy = Engine::Get().Instantiate(original, transform().position(), 0);
  // Set before the copy's creation step runs, so it is thrown rather than parked.
  if (auto* bouncer = copy ? copy->GetComponent<Bouncer>() : nullptr) bouncer->launchOnStart = true;
}
