#include "combat/Boss.h"

#include <cmath>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/camera/CameraSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "player/GameManager.h"
#include "player/NewPlayer.h"

REGISTER_COMPONENT(Boss);

namespace {
constexpr float kWakeDistance = 5;
constexpr float kArmGunsAfter = 0.1f;
constexpr float kReleaseShake = 300;
constexpr float kReleaseShakeLength = 1;
constexpr int kReleaseParticles = 30;
constexpr float kSecondConversationDelay = 1;
}  // namespace

void Boss::Describe(TypeBuilder<Boss>& t) {
  FIELD(t, goToPosition);
  FIELD(t, poundParticles);
  FIELD(t, easing);
  FIELD(t, guns);
  FIELD(t, gunsBreakableObjects);
  FIELD(t, destroyStartObjects);
  FIELD(t, shootPrepTime);
  FIELD(t, shootCounter);
  FIELD(t, bombTime);
  FIELD(t, bombCounter);
  FIELD(t, bomb);
  FIELD(t, cannon);
  FIELD(t, shipAnimator);
  FIELD(t, beginShooting);
  FIELD(t, bossSong);
  FIELD(t, releaseSound);
  FIELD(t, ballDropSound);
  FIELD(t, initializeGunsSound);
  FIELD(t, initializedGuns);
  FIELD(t, chargeSound);
  FIELD(t, initialized);
  FIELD(t, dialogue2);
  FIELD(t, enemiesPhase1);
  FIELD(t, spawnEnemiesDialogue);
  FIELD(t, enemiesPhase2);
  FIELD(t, enemiesPhase3);
  FIELD(t, whichBallDrops);
  FIELD(t, health);
  FIELD(t, instantFight);
  t.Operation("Initialize", &Boss::Initialize);
  t.Operation("ShootBomb", &Boss::ShootBomb);
  t.Operation("DropBalls", &Boss::DropBalls);
  t.Operation("RecoveringIsTrue", &Boss::RecoveringIsTrue);
  t.Operation("RecoveringIsFalse", &Boss::RecoveringIsFalse);
  t.Operation("EndBattle", &Boss::EndBattle);
}

void Boss::OnCreate() {
  GameObject* music = Engine::Get().Find("Music");
  gameMusic = music ? music->GetComponent<AudioLoop>() : nullptr;
}

bool Boss::Awake() const { return shipAnimator && shipAnimator->GetBool("awake"); }

void Boss::OnTick() {
  if (!shipAnimator) return;
  NewPlayer* hero = NewPlayer::Instance();
  if (!Awake()) {
    if (hero) WakeWhenTheHeroIsNear(*hero);
    return;
  }
  // Once: a routine started every frame would cost a coroutine frame each time.
  if (!initialized) StartRoutine(Initialize(), "Initialize");
  FollowPlayer(hero);
  RunPhases();
  RunFiringCycle(hero);
  if (shipAnimator->GetBool("completedSequence") && beginShooting) {
    beginShooting = false;
    shootCounter = 0;
  }
}

// Only wakes here; otherwise a conversation or an animation sets "awake". A ship that
// is down stays down, or it would come back for the hero after its own end.
void Boss::WakeWhenTheHeroIsNear(const NewPlayer& hero) {
  if (health <= 0) return;
  const float heroX = hero.transform().position().x;
  const float x = transform().position().x;
  if (instantFight && heroX > x - kWakeDistance && heroX < x + kWakeDistance)
    shipAnimator->SetBool("awake", true);
}

Routine Boss::Initialize() {
  if (initialized) co_return;
  SetSong();
  DestroyObjectsOnStart();
  if (NewPlayer::Instance()) Engine::Get().System<CameraSystem>().Shake(kReleaseShake, kReleaseShakeLength);
  PlayOnce(releaseSound);
  if (poundParticles) poundParticles->Emit(kReleaseParticles);
  initialized = true;
  co_await WaitSeconds{kSecondConversationDelay};
  if (dialogue2) dialogue2->gameObject()->SetActive(true);
}

void Boss::SetSong() {
  if (gameMusic) gameMusic->Reset(true, bossSong);
}

void Boss::DestroyObjectsOnStart() {
  for (auto& object : destroyStartObjects)
    if (object) Engine::Get().Destroy(object.get());
}

// While recovering the ship keeps going to where it last saw the hero.
void Boss::FollowPlayer(const NewPlayer* hero) {
  if (!recovering && hero) playerPosition = hero->transform().position();
  Transform* mover = transform().parent();
  if (!mover) return;
  const Vec3 target{playerPosition.x, playerPosition.y + goToPosition.y, 0};
  mover->SetPosition(mover->position() + (target - mover->position()) * (Time::deltaTime() * easing));
}

// Each lower phase keeps what the higher ones switched on.
void Boss::RunPhases() {
  if (health <= 3) SwitchOn(enemiesPhase1);
  if (health <= 2) {
    RunBombTimer();
    SwitchOn(spawnEnemiesDialogue);
  }
  if (health <= 1) SwitchOn(enemiesPhase3);
  if (health <= 0) shipAnimator->SetTrigger("die");
}

void Boss::SwitchOn(const Ref<GameObject>& group) {
  if (group && !group->activeSelf()) group->SetActive(true);
}

void Boss::RunBombTimer() {
  if (bombCounter > bombTime) {
    ShootBomb();
    bombCounter = 0;
  }
  bombCounter += Time::deltaTime();
}

// The preparation only counts while the hero can move: a conversation holds it.
void Boss::RunFiringCycle(const NewPlayer* hero) {
  if (shootCounter <= shootPrepTime && !(hero && hero->frozen)) {
    if (shootCounter > kArmGunsAfter) InitializeGuns();
    shootCounter += Time::deltaTime();
  }
  if (shootCounter > shootPrepTime && !beginShooting) Shoot();
}

void Boss::InitializeGuns() {
  if (initializedGuns) return;
  for (auto& gun : guns)
    if (gun) gun->SetTrigger("begin");
  PlayOnce(initializeGunsSound);
  initializedGuns = true;
}

// Gun 0 always fires and a random leading run of guns fires with it; the rest bluff.
// A gun whose part is broken only bluffs: a beaten gun must not hurt the hero.
void Boss::Shoot() {
  shipAnimator->SetBool("completedSequence", false);
  beginShooting = true;
  whichGunFires = Random::Range(0.0f, static_cast<float>(guns.size()));
  const auto firing = static_cast<size_t>(std::floor(whichGunFires));
  for (size_t i = 0; i < guns.size(); ++i) {
    if (!guns[i]) continue;
    if (i <= firing && !GunBroken(i))
      guns[i]->SetBool("prepareAndShoot", true);
    else
      guns[i]->SetBool("prepareDud", true);
  }
  PlayOnce(chargeSound);
  Log::Write("Play chargeSound");
}

bool Boss::GunBroken(size_t index) const {
  return index < gunsBreakableObjects.size() && gunsBreakableObjects[index] &&
         gunsBreakableObjects[index]->health <= 0;
}

void Boss::ShootBomb() {
  if (!bomb || !cannon) return;
  GameObject* copy = Engine::Get().Instantiate(bomb, cannon->transform().position(), 0);
  std::erase_if(bombsInFlight_, [](const Ref<GameObject>& b) { return !b; });
  bombsInFlight_.push_back(copy);
}

// Moves on past a broken part, but never past the last one.
void Boss::DropBalls() {
  const auto current = static_cast<size_t>(whichBallDrops);
  if (whichBallDrops >= 0 && current + 1 < gunsBreakableObjects.size() && GunBroken(current))
    ++whichBallDrops;
  for (size_t i = 0; i < guns.size(); ++i) {
    if (!guns[i]) continue;
    const bool drops = static_cast<int>(i) == whichBallDrops;
    guns[i]->SetTrigger(drops ? "dropBalls" : "dontDropBalls");
    Log::Write({"Set gun ", std::to_string(i), drops ? "to drop!" : "to NOT drop!"});
  }
  PlayOnce(ballDropSound);
}

// Also ends a ship without guns, and takes the cannon's bombs still in the air.
void Boss::EndBattle() {
  for (auto* group : {&enemiesPhase1, &enemiesPhase2, &enemiesPhase3})
    if (*group) Engine::Get().Destroy(group->get());
  for (auto& gun : guns)
    if (gun) Engine::Get().Destroy(gun->gameObject());
  for (auto& flying : bombsInFlight_)
    if (flying) Engine::Get().Destroy(flying.get());
  bombsInFlight_.clear();
  if (gameMusic) gameMusic->Reset(false, nullptr);
  if (shipAnimator) shipAnimator->SetBool("awake", false);
  if (auto* sprite = GetComponent<SpriteRenderer>()) sprite->SetEnabled(false);
}

void Boss::PlayOnce(const std::shared_ptr<AudioClip>& clip) const {
  GameManager* manager = GameManager::Instance();
  if (clip && manager && manager->audioSource) manager->audioSource->PlayOneShot(clip);
}
