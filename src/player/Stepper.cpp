#include "player/Stepper.h"

#include "engine/core/GameObject.h"
#include "physics/PhysicsObject.h"

REGISTER_COMPONENT(Stepper);

void Stepper::Describe(TypeBuilder<Stepper>& t) { FIELD(t, groundType); }

void Stepper::OnContactStay(const Contact& contact) {
  const GameObject* body = contact.gameObject;
  auto* walker = body ? body->GetComponent<PhysicsObject>() : nullptr;
  if (!walker) return;
  // The surface travels as the member's name, the text the bodies compare.
  walker->groundType = EnumToString(groundType);
  walker->SetGroundType();
}
