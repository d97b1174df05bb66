#include "player/Stepper.h"

#include "combat/Zombie.h"
#include "engine/core/GameObject.h"
#include "player/NewPlayer.h"

REGISTER_COMPONENT(Stepper);

void Stepper::Describe(TypeBuilder<Stepper>& t) { FIELD(t, groundType); }

void Stepper::OnContactStay(const Contact& contact) {
  const GameObject* body = contact.gameObject;
  if (!body) return;
  // The surface travels as the member's name, the text the bodies compare.
  const std::string surface = EnumToString(groundType);
  if (body->GetComponent<NewPlayer>()) {
    if (NewPlayer* hero = NewPlayer::Instance()) {
      hero->groundType = surface;
      hero->SetGroundType();
    }
  } else if (auto* walker = body->GetComponent<Zombie>()) {
    walker->groundType = surface;
    walker->SetGroundType();
  }
}
