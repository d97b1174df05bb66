#include "combat/Drone.h"

#include <cmath>

#include "combat/EnemyBase.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "player/NewPlayer.h"

REGISTER_COMPONENT(Drone);

namespace {
constexpr float kSinkSpeed = -0.05f;
constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kBombDropHeight = 1;

// Exactly level with the target, an axis holds still rather than flipping every frame.
float Sign(float v) { return v > 0 ? 1.0f : v < 0 ? -1.0f : 0.0f; }
}  // namespace

void Drone::Describe(TypeBuilder<Drone>& t) {
  FIELD(t, playerYOffset);
  FIELD(t, speedMultiplier);
  FIELD(t, maxSpeedDeviation);
  FIELD(t, easing);
  FIELD(t, lookAt);
  FIELD(t, bombCounter);
  FIELD(t, bombCounterMax);
  FIELD(t, bomb);
  FIELD(t, shootsBomb);
  FIELD(t, followRange);
  FIELD(t, lifeSpan);
  FIELD(t, recoveryTime);
  FIELD(t, sawPlayer);
  FIELD(t, rayCastWidth);
  FIELD(t, rayCastOffsetY);
  FIELD(t, avoidGround);
  FIELD(t, layerMask);
  t.Operation("ShootBomb", &Drone::ShootBomb);
}

void Drone::OnCreate() {
  enemyBase = GetComponent<EnemyBase>();
  // A bomb homes on the hero from the moment it is dropped.
  if (enemyBase && enemyBase->isBomb)
    if (NewPlayer* hero = NewPlayer::Instance()) lookAt = hero->gameObject();
  speedMultiplier += Random::Range(-maxSpeedDeviation, maxSpeedDeviation);
}

void Drone::OnTick() {
  const float dt = Time::deltaTime();
  NewPlayer* hero = NewPlayer::Instance();
  if (hero) {
    const Vec3 heroAt = hero->transform().position();
    const Vec3 at = transform().position();
    playerDifference = {heroAt.x - at.x, heroAt.y + playerYOffset - at.y, playerDifference.z};
  }
  Ease(dt);
  Move(dt);
  if (hero) Pursue(*hero, dt);
  if (avoidGround) AvoidGround();
  if (lookAt) LookAt2D();
  Recover(dt);
  if (lifeSpan != 0) Age(dt);
}

void Drone::Ease(float dt) { speedSmooth = speedSmooth + (speed - speedSmooth) * (dt * easing); }

// The velocity moved by is the one left by the previous tick.
void Drone::Move(float dt) {
  transform().SetPosition(transform().position() + velocity * dt);
  velocity = {speedSmooth.x, speedSmooth.y, 0};
}

void Drone::Pursue(const NewPlayer& hero, float dt) {
  if (InRange()) {
    sawPlayer = true;
    // Each axis at full speed: the chase is not normalised.
    speed.x = Sign(playerDifference.x) * speedMultiplier;
    speed.y = Sign(playerDifference.y) * speedMultiplier;
    if (hero.frozen)
      velocity = {};
    else if (shootsBomb)
      DropBombs(dt);
  } else {
    // A drone that lost the hero sinks slowly back to the height it aims at.
    const bool above = transform().position().y > hero.transform().position().y + playerYOffset;
    speed = sawPlayer && above ? Vec3{0, kSinkSpeed, 0} : Vec3{};
  }
}

void Drone::DropBombs(float dt) {
  if (bombCounter > bombCounterMax) {
    ShootBomb();
    bombCounter = 0;
  } else {
    bombCounter += dt;
  }
}

// A drone with something to look at (a bomb) chases it wherever it is.
bool Drone::InRange() const {
  return lookAt ||
         (std::abs(playerDifference.x) <= followRange && std::abs(playerDifference.y) <= followRange);
}

void Drone::AvoidGround() {
  rayCastHit = Probe({1, 0});
  if (rayCastHit) speed.x = -std::abs(speed.x);
  rayCastHit = Probe({-1, 0});
  if (rayCastHit) speed.x = std::abs(speed.x);
  rayCastHit = Probe({0, -1});
  // Climbs at the chase speed; a drone sinking with no horizontal speed just stops.
  if (rayCastHit) speed.y = std::abs(speed.x);
}

RayHit Drone::Probe(Vec2 towards) const {
  const Vec3 at = transform().position();
  RayQuery query;
  query.layerMask = layerMask;
  query.ignoreBody = GetComponent<Rigidbody2D>();  // its own colliders are never ground
  return Engine::Get().System<PhysicsWorld>().RayCast({at.x, at.y + rayCastOffsetY}, towards, rayCastWidth,
                                                      query);
}

// Turns the drone's own downward direction along its flight.
void Drone::LookAt2D() {
  transform().SetRotation(std::atan2(velocity.y, velocity.x) * kDegreesPerRadian + 90);
}

// Runs whether or not a hit started it: a hit resets the counter to begin a full window.
void Drone::Recover(float dt) {
  if (recoveryCounter >= recoveryTime) {
    recoveryCounter = 0;
    recovering = false;
  } else {
    recoveryCounter += dt;
  }
}

void Drone::Age(float dt) {
  if (lifeSpanCounter >= lifeSpan) {
    if (enemyBase) enemyBase->Die();
  } else {
    lifeSpanCounter += dt;
  }
}

void Drone::ShootBomb() {
  if (!bomb) return;
  Engine::Get().Instantiate(bomb, transform().position() + Vec3{0, kBombDropHeight, 0}, 0);
}
