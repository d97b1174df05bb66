#pragma once
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "player/NewPlayer.h"
#include "test_world_base.h"

// A hero that hovers where it is put (a kinematic body, no gravity), left switched off
// so the caller can set it up before it is created.
inline NewPlayer* HoveringHero(TestWorldBase& world, Vec2 at) {
  GameObject* h = world.Inactive("Hero", at);
  h->AddComponent<Rigidbody2D>()->bodyType = Rigidbody2D::BodyType::Kinematic;
  h->AddComponent<BoxCollider2D>();
  auto* hero = h->AddComponent<NewPlayer>();
  hero->gravityModifier = 0;
  return hero;
}
