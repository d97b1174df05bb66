#include "combat/Zombie.h"

#include <array>
#include <cmath>

#include "combat/EnemyBase.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "physics/Layers.h"
#include "player/NewPlayer.h"

REGISTER_COMPONENT(Zombie);

namespace {
constexpr float kChaseLedgeDepth = 200;
constexpr float kUnlimitedRange = 1e10f;
constexpr float kFacingDeadZone = 0.01f;

// A ledge probe that finds nothing, or only a collector, looks down a drop.
bool IsDrop(const RayHit& below) {
  return !below || below.collider->gameObject()->layer() == layers::kCollector;
}
}  // namespace

void Zombie::Describe(TypeBuilder<Zombie>& t) {
  t.Inherit<PhysicsObject>();
  FIELD(t, enemyType);
  FIELD(t, maxSpeed);
  FIELD(t, direction);
  FIELD(t, changeDirectionEase);
  FIELD(t, maxSpeedDeviation);
  FIELD(t, sitStillWhenNotFollowing);
  FIELD(t, neverStopFollowing);
  FIELD(t, jumpTakeOffSpeed);
  FIELD(t, rayCastWidth);
  FIELD(t, rayCastHeight);
  FIELD(t, stepSound);
  FIELD(t, jumpSound);
  FIELD(t, launchPower);
  FIELD(t, grassSound);
  FIELD(t, stoneSound);
  FIELD(t, wheel);
  FIELD(t, wheelSpeed);
  FIELD(t, recoveryTime);
  FIELD(t, followPlayer);
  FIELD(t, followRange);
  FIELD(t, layerMask);
  FIELD(t, graphic);
  FIELD(t, rayCastOffset);
  t.Operation("SetGroundType", &Zombie::SetGroundType);
  t.Operation("Jump", &Zombie::Jump);
  t.Operation("PlayStepSound", &Zombie::PlayStepSound);
  t.Operation("PlayJumpSound", &Zombie::PlayJumpSound);
}

void Zombie::OnCreate() {
  enemyBase = GetComponent<EnemyBase>();
  origScale = transform().localScale();
  rayCastHeightOrig = rayCastHeight;
  SetGroundType();
  maxSpeed -= Random::Range(0.0f, maxSpeedDeviation);
  launch = 0;
  // A zombie lies still until the hero wakes it; a bug sets off at once.
  if (enemyType == EnemyType::Zombie) direction = directionSmooth = 0;
}

void Zombie::ComputeVelocity() {
  const float dt = Time::deltaTime();
  Vec2 move;
  // A frozen hero (talking, hidden, dead) holds every walker where it is.
  NewPlayer* hero = NewPlayer::Instance();
  if (hero && !hero->frozen) {
    const Vec3 heroAt = hero->transform().position();
    const Vec3 at = transform().position();
    playerDifferenceX = heroAt.x - at.x;
    playerDifferenceY = heroAt.y - at.y;
    // Landed on the hero's head, it steps off rather than riding him and keeping him
    // from jumping.
    const bool onHero = StandsOn(*hero);
    if (onHero) StepOff();
    move = Walk(dt);
    // While recovering the walker drifts with the knock-back and neither steers nor probes.
    if (recovering) {
      CountRecovery(dt);
    } else if (!onHero) {
      FaceWalk(move.x);
      if (enemyType == EnemyType::Zombie) WakeUp();
      Steer();
      Probe();
    }
  }
  Animate();
  targetVelocity = move * maxSpeed;
}

Vec2 Zombie::Walk(float dt) {
  directionSmooth += changeDirectionEase * dt * (direction * sitStillMultiplier - directionSmooth);
  const Vec2 move{launch + directionSmooth, 0};
  pushVelocity = launch * maxSpeed;
  launch -= launch * dt;
  if (wheel) wheel->transform().Rotate(-(dt * wheelSpeed * move.x * direction));
  transform().SetLocalScale({move.x < 0 ? -origScale.x : origScale.x, origScale.y, origScale.z});
  return move;
}

bool Zombie::StandsOn(const NewPlayer& hero) const {
  return grounded && groundCollider && groundCollider->gameObject() == hero.gameObject();
}

// Walks at once off the side of the hero's head it stands on.
void Zombie::StepOff() {
  direction = directionSmooth = playerDifferenceX > 0 ? -1.0f : 1.0f;
  sitStillMultiplier = 1;
}

void Zombie::FaceWalk(float moveX) {
  if (!graphic) return;
  const Vec3 own = transform().localScale();
  const float facing = graphic->transform().localScale().x;
  if (moveX > kFacingDeadZone && facing == -1)
    graphic->transform().SetLocalScale({1, own.y, own.z});
  else if (moveX < -kFacingDeadZone && facing == 1)
    graphic->transform().SetLocalScale({-1, own.y, own.z});
}

void Zombie::WakeUp() {
  if (followRange > std::abs(playerDifferenceX) && followRange > std::abs(playerDifferenceY)) {
    followPlayer = true;
    sitStillMultiplier = 1;
    if (neverStopFollowing) followRange = kUnlimitedRange;
  } else {
    sitStillMultiplier = sitStillWhenNotFollowing ? 0.0f : 1.0f;
  }
}

void Zombie::Steer() {
  if (followPlayer) {
    // A chaser walks off ordinary ledges and turns back only at deep drops.
    rayCastHeight = kChaseLedgeDepth;
    direction = playerDifferenceX < 0 ? -1.0f : 1.0f;
  } else {
    rayCastHeight = rayCastHeightOrig;
  }
}

void Zombie::Probe() {
  const Vec3 at = transform().position();
  const Vec2 wallFrom{at.x, at.y + rayCastOffset.y};
  const std::array<Ray, 4> rays{{{wallFrom, {1, 0}, rayCastWidth},
                                 {wallFrom, {-1, 0}, rayCastWidth},
                                 {{at.x + rayCastOffset.x, at.y}, {0, -1}, rayCastHeight},
                                 {{at.x - rayCastOffset.x, at.y}, {0, -1}, rayCastHeight}}};
  std::array<RayHit, 4> hits;
  RayQuery query;
  query.layerMask = layerMask;
  query.ignoreBody = rb2d.get();  // the walker's own colliders are never a wall or a floor
  // Cast together (turning and jumping move nothing), then heeded in this order.
  Engine::Get().System<PhysicsWorld>().RayCasts(rays, query, hits);
  rightWall = hits[0];
  if (rightWall) MeetWall(1);
  leftWall = hits[1];
  if (leftWall) MeetWall(-1);
  rightLedge = hits[2];
  if (IsDrop(rightLedge) && direction == 1) direction = -1;
  leftLedge = hits[3];
  if (IsDrop(leftLedge) && direction == -1) direction = 1;
}

// side: +1 for a wall on the right, -1 on the left.
void Zombie::MeetWall(float side) {
  if (!followPlayer)
    direction = -side;
  else if (direction == side)
    Jump();
}

void Zombie::Animate() {
  Animator* animator = enemyBase ? enemyBase->animator.get() : nullptr;
  if (!animator) return;
  animator->SetBool("grounded", grounded);
  // A walker without speed shows standing still rather than a NaN.
  animator->SetFloat("velocityX", maxSpeed == 0 ? 0.0f : std::abs(velocity.x) / maxSpeed);
}

void Zombie::Jump() {
  if (!grounded) return;
  velocity.y = jumpTakeOffSpeed;
  PlayJumpSound();
  PlayStepSound();
}

void Zombie::PlayStepSound() { PlayOnEnemySource(stepSound); }
void Zombie::PlayJumpSound() { PlayOnEnemySource(jumpSound); }

void Zombie::PlayOnEnemySource(const std::shared_ptr<AudioClip>& clip) {
  AudioSource* source = enemyBase ? enemyBase->audioSource.get() : nullptr;
  if (!source) return;
  source->pitch = Random::Range(0.6f, 1.0f);
  source->PlayOneShot(clip, 1);
}
