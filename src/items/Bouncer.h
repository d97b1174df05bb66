#pragma once
#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

class Collectable;

// The root of a bouncing pickup. Thrown out of a loot spawner, it flies and bounces
// on its own dynamic body and lets its collecting zone work only after a second, so
// loot is never taken in the instant it appears. Placed in a scene, it stays put.
class Bouncer : public Behaviour {
 public:
  std::shared_ptr<AudioClip> bounceSound;
  Ref<AudioSource> audioSource;
  bool launchOnStart = false;
  Ref<BoxCollider2D> collectableTrigger;
  Ref<Rigidbody2D> rb;
  float launchCounter = 0;

  static void Describe(TypeBuilder<Bouncer>& t);

  void OnCreate() override;
  void OnTick() override;
  void OnContactEnter(const Contact& contact) override;
  void OnTriggerEnter(Collider* other) override;

  void Launch(Vec2 launchPower);

 private:
  void Park();
  void CollectBy(const GameObject* body);
  Collectable* PickedUp() const;
};
