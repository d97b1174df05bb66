#include "player/NewPlayer.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/SkeletonRenderer.h"
#include "physics/Layers.h"
#include "player/GameManager.h"

REGISTER_COMPONENT(NewPlayer);

namespace {
constexpr float kFacingDeadBand = 0.01f;
constexpr float kGroundRayLift = 0.01f;
}  // namespace

Ref<NewPlayer> NewPlayer::instance;

void NewPlayer::Describe(TypeBuilder<NewPlayer>& t) {
  t.Inherit<PhysicsObject>();
  FIELD(t, maxHealth);
  FIELD(t, ammo);
  FIELD(t, maxAmmo);
  FIELD(t, deathParticles);
  FIELD(t, jumpParticles);
  FIELD(t, flameParticles);
  FIELD(t, fallForgivenessMax);
  FIELD(t, flameHit);
  FIELD(t, flameParticleEmitAmount);
  FIELD(t, launchPower);
  FIELD(t, attackHit);
  FIELD(t, maxSpeed);
  FIELD(t, jumpTakeOffSpeed);
  FIELD(t, recoveryTime);
  FIELD(t, groundType);
  FIELD(t, stepSound);
  FIELD(t, jumpSound);
  FIELD(t, grassSound);
  FIELD(t, stoneSound);
  FIELD(t, punchSound);
  FIELD(t, clapSound);
  FIELD(t, landSound);
  FIELD(t, poundSound);
  FIELD(t, equipSound);
  FIELD(t, holsterSound);
  FIELD(t, outOfAmmoSound);
  FIELD(t, flameSound);
  FIELD(t, poundActivationSounds);
  FIELD(t, deathSound);
  FIELD(t, hurtSound);
  FIELD(t, hurtSounds);
  FIELD(t, launchRecovery);
  FIELD(t, graphic);
  FIELD(t, animator);
  FIELD(t, cheatItems);
  FIELD(t, pauseMenu);
  // Entry points for animation events and other content.
  t.Operation("LandEffect", &NewPlayer::LandEffect);
  t.Operation("PlayStepSound", &NewPlayer::PlayStepSound);
  t.Operation("PunchEffect", &NewPlayer::PunchEffect);
  t.Operation("ClapEffect", &NewPlayer::ClapEffect);
  t.Operation("SubtractAmmo", &NewPlayer::SubtractAmmo);
  t.Operation("ActivatePound", &NewPlayer::ActivatePound);
  t.Operation("PoundEffect", &NewPlayer::PoundEffect);
  t.Operation("Jump", &NewPlayer::Jump);
  t.Operation("Freeze", &NewPlayer::Freeze);
  t.Operation("Hide", &NewPlayer::Hide);
  t.Operation("Shoot", &NewPlayer::Shoot);
}

NewPlayer* NewPlayer::Instance() {
  if (!instance) instance = Engine::Get().FindObjectOfType<NewPlayer>();
  return instance.get();
}

void NewPlayer::OnCreate() {
  SaveSceneIndex();
  Input::SetCursorVisible(false);
  Hide(true);
  SetUpCheatItems();
  health = maxHealth;
  audioSource = GetComponent<AudioSource>();
  flameParticlesAudioSource = flameParticles ? flameParticles->GetComponent<AudioSource>() : nullptr;
  origLocalScale = transform().localScale();
  SetGroundType();
  FindSpawnCabinets();
  if (spawnCabinet1) spawnCabinet1->SetTrigger("open");
}

void NewPlayer::SaveSceneIndex() {
  // Objects built outside the scene list have no index; saving -1 would wipe the progress.
  Engine& engine = Engine::Get();
  if (engine.sceneIndex() < 0) return;
  engine.store.SetInt("SceneIndex", engine.sceneIndex());
  engine.store.Save();
}

void NewPlayer::FindSpawnCabinets() {
  Engine& engine = Engine::Get();
  GameObject* first = engine.Find("SpawnCabinet1");
  GameObject* second = engine.Find("SpawnCabinet2");
  if (first) spawnCabinet1 = first->GetComponent<Animator>();
  if (second) spawnCabinet2 = second->GetComponent<Animator>();
}

void NewPlayer::ComputeVelocity() {
  const float dt = Time::deltaTime();
  CastGroundRay();
  launch += (0 - launch) * dt * launchRecovery;
  if (Input::GetButtonDown("Pause")) OpenPauseMenu();
  if (Input::GetButtonDown(kFocusLost) && pauseMenu && !pauseMenu->activeSelf()) {
    Log::Write("Paused: the game lost the player's attention");
    OpenPauseMenu();
  }
  // Presses made in the pause menu are the menu's: none may move, jump or punch later.
  const bool paused = pauseMenu && pauseMenu->activeInHierarchy();
  if (frozen)
    launch = 0;
  else if (!paused)
    SteerFromInput(dt);
  CountRecovery(dt);
  FlameStep();
}

void NewPlayer::SteerFromInput(float dt) {
  const float move = Input::GetAxis("Horizontal") + launch;
  // The controller's "grounded" still holds what the previous tick left, fall
  // forgiveness included.
  if (Input::GetButtonDown("Jump") && animator && animator->GetBool("grounded") && !jumping) {
    animator->SetBool("pounded", false);
    Jump(1);
  }
  FaceDirection(move);
  ReadAttackInput();
  DrainFuel(dt);
  UpdateGroundedFlag(dt);
  FeedAnimator();
  targetVelocity = {move * maxSpeed, 0};
  pushVelocity = launch * maxSpeed;
}

void NewPlayer::CastGroundRay() {
  const Vec3 p = transform().position();
  RayQuery query;
  query.layerMask = LayerMask::All().Without(layers::kIgnoreRaycast);
  query.ignoreBody = rb2d.get();
  // A ray that starts exactly on the surface the hero stands on misses it: start a hair
  // above the feet, or a platform under a standing hero would lose it as ground.
  ground = Engine::Get().System<PhysicsWorld>().RayCast({p.x, p.y + kGroundRayLift}, {0, -1},
                                                        PhysicsWorld::kUnlimited, query);
}

void NewPlayer::OpenPauseMenu() {
  // The pause menu runs its own opening steps when its object becomes active.
  if (pauseMenu) pauseMenu->SetActive(true);
}

void NewPlayer::FaceDirection(float move) {
  if (!graphic) return;
  Transform& g = graphic->transform();
  const Vec3 own = transform().localScale();
  const float facing = g.localScale().x;
  if (move > kFacingDeadBand && facing < 0)
    g.SetLocalScale({origLocalScale.x, own.y, own.z});
  else if (move < -kFacingDeadBand && facing > 0)
    g.SetLocalScale({-origLocalScale.x, own.y, own.z});
}

void NewPlayer::ReadAttackInput() {
  if (Input::GetMouseButtonDown(0)) {
    if (animator) animator->SetTrigger("attack");
    Shoot(false);
  }
  if (Input::GetMouseButtonDown(1))
    Shoot(true);
  else if (Input::GetMouseButtonUp(1))
    Shoot(false);
}

void NewPlayer::UpdateGroundedFlag(float dt) {
  if (grounded) {
    fallForgiveness = 0;
    if (animator) animator->SetBool("grounded", true);
  } else if (fallForgiveness < fallForgivenessMax && !jumping) {
    fallForgiveness += dt;
  } else if (animator) {
    animator->SetBool("grounded", false);
  }
}

void NewPlayer::FeedAnimator() {
  if (!animator) return;
  // A hero that cannot run reports no speed rather than a NaN.
  animator->SetFloat("velocityX", maxSpeed != 0 ? std::abs(velocity.x) / maxSpeed : 0);
  animator->SetFloat("velocityY", velocity.y);
  // Truncated toward zero: only a fully pushed axis counts as a direction.
  animator->SetInteger("attackDirectionY", static_cast<int>(Input::GetAxis("VerticalDirection")));
  animator->SetInteger("moveDirection", static_cast<int>(Input::GetAxis("HorizontalDirection")));
  GameManager* manager = GameManager::Instance();
  animator->SetBool("hasChair", manager && manager->HasItem("chair"));
  // The touch screen's flame button shows once there is a flamethrower to spray.
  Input::OfferControl("touch:flame", manager && manager->HasItem("flamethrower"));
}

void NewPlayer::Jump(float jumpMultiplier) {
  // Two requests before the next physics step apply the jump once.
  if (velocity.y == jumpTakeOffSpeed) return;
  velocity.y = jumpTakeOffSpeed * jumpMultiplier;
  PlayJumpSound();
  PlayStepSound();
  JumpEffect();
  jumping = true;
}

void NewPlayer::PlayJumpSound() { PlayShared(jumpSound, 0.1f); }

void NewPlayer::JumpEffect() {
  if (jumpParticles) jumpParticles->Emit(1);
  if (!audioSource) return;
  audioSource->pitch = Random::Range(0.6f, 1.0f);
  audioSource->PlayOneShot(landSound);
}

void NewPlayer::LandEffect() {
  // A landing without a jump before it makes no effect.
  if (!jumping) return;
  JumpEffect();
  jumping = false;
}

void NewPlayer::Freeze(bool freeze) {
  if (freeze && animator) {
    animator->SetInteger("moveDirection", 0);
    animator->SetBool("grounded", true);
    animator->SetFloat("velocityX", 0);
    animator->SetFloat("velocityY", 0);
  }
  frozen = freeze;
  shooting = false;
  launch = 0;
}

void NewPlayer::Hide(bool hide) {
  Freeze(hide);
  if (auto* renderer = GetComponent<SkeletonRenderer>()) renderer->SetEnabled(!hide);
}

void NewPlayer::SetUpCheatItems() {
  GameManager* manager = GameManager::Instance();
  if (!manager) return;
  for (const std::string& item : cheatItems) manager->GetInventoryItem(item, nullptr);
}

void NewPlayer::PlayShared(const Clip& clip, float volumeScale) {
  GameManager* manager = GameManager::Instance();
  if (manager && manager->audioSource) manager->audioSource->PlayOneShot(clip, volumeScale);
}
