#include "items/Trampoline.h"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "player/GameManager.h"
#include "player/NewPlayer.h"

REGISTER_COMPONENT(Trampoline);

namespace {
// Slower descents (and standing still) are not bounced.
constexpr float kFallingSpeed = -0.5f;

// As a stream writes a float (six significant digits), in a buffer of the caller's:
// this line is written every frame the hero is above.
struct FloatText {
  char text[32];
  explicit FloatText(float value) { std::snprintf(text, sizeof text, "%g", static_cast<double>(value)); }
  operator std::string_view() const { return text; }
};
}  // namespace

void Trampoline::Describe(TypeBuilder<Trampoline>& t) {
  FIELD(t, appearRange);
  FIELD(t, requiredItem);
  FIELD(t, jumpPower);
  t.Operation("Bounce", &Trampoline::Bounce);
  t.Operation("Appear", &Trampoline::Appear);
}

void Trampoline::OnCreate() { animator = GetComponent<Animator>(); }

void Trampoline::OnTick() {
  const NewPlayer* hero = NewPlayer::Instance();
  const GameManager* manager = GameManager::Instance();
  if (!hero) return;
  playerDifferenceX = std::fabs(hero->transform().position().x - transform().position().x);
  if (playerDifferenceX < appearRange && manager && manager->HasItem(requiredItem)) {
    Log::Write("Player has correct item!!");
    Appear(true);
  } else {
    Appear(false);
  }
}

void Trampoline::Appear(bool show) {
  if (animator) animator->SetBool("appear", show);
}

void Trampoline::OnTriggerStay(Collider* other) {
  const NewPlayer* hero = NewPlayer::Instance();
  // A frozen hero is talking: the pad leaves it be.
  if (!hero || !other || other->gameObject() != hero->gameObject() || hero->frozen) return;
  Log::Write("Velocity of Player is", FloatText(hero->velocity.y));
  if (hero->velocity.y < kFallingSpeed) Bounce();
}

void Trampoline::Bounce() {
  if (NewPlayer* hero = NewPlayer::Instance()) hero->Jump(jumpPower);
  if (animator) animator->SetTrigger("bounce");
}
