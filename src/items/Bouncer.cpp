/*
 * Runs a bouncing pickup in two modes that OnCreate picks from launchOnStart. Launched loot gets a
 * random push and its zone is off until OnTick has counted past the delay; placed loot is parked
 * with the zone open at once. Both physics callbacks hand the touching body to CollectBy, which
 * passes the pickup on to Collectable::Collect.
 */
#include "items/Bouncer.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "items/Collectable.h"
#include "physics/Layers.h"

REGISTER_COMPONENT(Bouncer);

namespace {
constexpr float kCollectDelay = 1;  // seconds
const Vec2 kSpawnLaunchPower{300, 300};
// Impact speed at which a bounce plays at the source's full volume.
constexpr float kFullVolumeSpeed = 10;
}  // namespace

void Bouncer::Describe(TypeBuilder<Bouncer>& t) {
  FIELD(t, bounceSound);
  FIELD(t, audioSource);
  FIELD(t, launchOnStart);
  FIELD(t, collectableTrigger);
}

void Bouncer::OnCreate() {
  audioSource = GetComponent<AudioSource>();
  rb = GetComponent<Rigidbody2D>();
  if (launchOnStart) {
    Launch(kSpawnLaunchPower);
    // OnTick turns the zone back on once launchCounter has passed kCollectDelay.
    if (collectableTrigger) collectableTrigger->SetEnabled(false);
  } else {
    Park();
  }
}

// The solid collider goes off and the body turns kinematic, so gravity doesn't pull the pickup
// down through the floor.
void Bouncer::Park() {
  if (rb) rb->bodyType = Rigidbody2D::BodyType::Kinematic;
  if (auto* solid = GetComponent<Collider>()) solid->SetEnabled(false);
  if (collectableTrigger) collectableTrigger->SetEnabled(true);
}

// With a power of 300, 300 the push is -300 to 300 sideways and 300 to 450 upwards.
void Bouncer::Launch(Vec2 launchPower) {
  const float sideways = Random::Range(-1.0f, 1.0f);
  const float upwards = Random::Range(1.0f, 1.5f);
  if (rb) rb->AddForce({launchPower.x * sideways, launchPower.y * upwards});
}

void Bouncer::OnTick() {
  if (!collectableTrigger) return;
  if (launchCounter > kCollectDelay)
    collectableTrigger->SetEnabled(true);
  else
    launchCounter += Time::deltaTime();
}

// Volume follows impact speed: 5 plays at half the source's volume.
void Bouncer::OnContactEnter(const Contact& contact) {
  // Loot is silent while it is not yet collectable.
  if (launchOnStart && collectableTrigger && collectableTrigger->enabled() && audioSource)
    audioSource->PlayOneShot(bounceSound, contact.relativeVelocity.Magnitude() / kFullVolumeSpeed);
  CollectBy(contact.gameObject);
}

void Bouncer::OnTriggerEnter(Collider* other) { CollectBy(other->gameObject()); }

void Bouncer::CollectBy(const GameObject* body) {
  if (body->layer() != layers::kCollector) return;
  if (Collectable* pickup = PickedUp()) pickup->Collect();
}

Collectable* Bouncer::PickedUp() const {
  return collectableTrigger ? collectableTrigger->GetComponent<Collectable>() : nullptr;
}
