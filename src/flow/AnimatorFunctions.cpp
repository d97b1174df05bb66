/*
 * Offers a set of operations, registered by name, that act on the hero, sound, particles,
 * animators, game time, the scene and the boss fight. The component keeps no running state: its
 * fields are settings, and the hero and the game manager are looked up afresh on each call. Where
 * the hero, an animator or the boss's objects are missing, the operation concerned returns without
 * effect.
 */
#include "flow/AnimatorFunctions.h"

#include "audio/AudioLoop.h"
#include "combat/Boss.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/CameraSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "player/GameManager.h"
#include "player/NewPlayer.h"

REGISTER_COMPONENT(AnimatorFunctions);

void AnimatorFunctions::Describe(TypeBuilder<AnimatorFunctions>& t) {
  FIELD(t, particleSystem1);
  FIELD(t, particleSystem1Amount);
  FIELD(t, setBoolInWhichAnimator);
  FIELD(t, setWhichBoolInAnimator);
  FIELD(t, setBoolInWhichAnimator2);
  FIELD(t, setWhichBoolInAnimator2);
  FIELD(t, boss);
  // The quoted names stand apart from the C++ ones: renaming a method leaves its registered name
  // as it was until the string is changed too.
  t.Operation("RevealPlayer", &AnimatorFunctions::RevealPlayer);
  t.Operation("HidePlayer", &AnimatorFunctions::HidePlayer);
  t.Operation("ResetPlayerPosition", &AnimatorFunctions::ResetPlayerPosition);
  t.Operation("JumpPlayer", &AnimatorFunctions::JumpPlayer);
  t.Operation("FreezePlayer", &AnimatorFunctions::FreezePlayer);
  t.Operation("UnfreezePlayer", &AnimatorFunctions::UnfreezePlayer);
  t.Operation("PlaySound", &AnimatorFunctions::PlaySound);
  t.Operation("EmitParticles1", &AnimatorFunctions::EmitParticles1);
  t.Operation("ScreenShake", &AnimatorFunctions::ScreenShake);
  t.Operation("SetTimeScale", &AnimatorFunctions::SetTimeScale);
  t.Operation("SetTimeTo1", &AnimatorFunctions::SetTimeTo1);
  t.Operation("SetAnimBoolToFalse", &AnimatorFunctions::SetAnimBoolToFalse);
  t.Operation("SetAnimBoolToTrue", &AnimatorFunctions::SetAnimBoolToTrue);
  t.Operation("SetAnimBoolToFalse2", &AnimatorFunctions::SetAnimBoolToFalse2);
  t.Operation("SetAnimBoolToTrue2", &AnimatorFunctions::SetAnimBoolToTrue2);
  t.Operation("LoadLevel", &AnimatorFunctions::LoadLevel);
  t.Operation("FadeOutMusic", &AnimatorFunctions::FadeOutMusic);
  t.Operation("InstantiateBoss", &AnimatorFunctions::InstantiateBoss);
}

void AnimatorFunctions::RevealPlayer() {
  if (NewPlayer* hero = NewPlayer::Instance()) hero->Hide(false);
}

void AnimatorFunctions::HidePlayer() {
  if (NewPlayer* hero = NewPlayer::Instance()) hero->Hide(true);
}

void AnimatorFunctions::ResetPlayerPosition() {
  NewPlayer* hero = NewPlayer::Instance();
  // The first child marks the spot, so the order of this object's children matters.
  Transform* spot = transform().GetChild(0);
  if (!hero || !spot) return;
  hero->transform().SetPosition(spot->position());
  // The body goes along at once, or the hero's next step would carry it back.
  if (hero->rb2d) hero->rb2d->SetPosition(spot->position().xy());
}

void AnimatorFunctions::JumpPlayer() {
  if (NewPlayer* hero = NewPlayer::Instance()) hero->Jump(1);
}

void AnimatorFunctions::FreezePlayer() {
  if (NewPlayer* hero = NewPlayer::Instance()) hero->Freeze(true);
}

void AnimatorFunctions::UnfreezePlayer() {
  if (NewPlayer* hero = NewPlayer::Instance()) hero->Freeze(false);
}

void AnimatorFunctions::PlaySound(std::shared_ptr<AudioClip> whichSound) {
  GameManager* manager = GameManager::Instance();
  // The object's own source is used only when there is no manager. A manager whose audioSource is
  // empty leaves the sound unplayed rather than falling back.
  AudioSource* source = manager ? manager->audioSource.get() : GetComponent<AudioSource>();
  if (source) source->PlayOneShot(whichSound);
}

void AnimatorFunctions::EmitParticles1() {
  if (particleSystem1) particleSystem1->Emit(particleSystem1Amount);
}

// The caller sets only the power; the second argument is fixed at 1.
void AnimatorFunctions::ScreenShake(float power) { Engine::Get().System<CameraSystem>().Shake(power, 1); }

// The scale is shared by the whole game, not kept for this object, so a caller that slows time
// also has to bring it back, for instance with SetTimeTo1.
void AnimatorFunctions::SetTimeScale(float time) { Time::SetTimeScale(time); }

void AnimatorFunctions::SetTimeTo1() { Time::SetTimeScale(1); }

void AnimatorFunctions::SetAnimBoolToFalse() {
  SetBoolIn(setBoolInWhichAnimator, setWhichBoolInAnimator, false);
}

void AnimatorFunctions::SetAnimBoolToTrue() {
  SetBoolIn(setBoolInWhichAnimator, setWhichBoolInAnimator, true);
}

void AnimatorFunctions::SetAnimBoolToFalse2() {
  SetBoolIn(setBoolInWhichAnimator2, setWhichBoolInAnimator2, false);
}

void AnimatorFunctions::SetAnimBoolToTrue2() {
  SetBoolIn(setBoolInWhichAnimator2, setWhichBoolInAnimator2, true);
}

void AnimatorFunctions::LoadLevel(const std::string& whichLevel) { Engine::Get().LoadScene(whichLevel); }

// Shared by the four SetAnimBool operations, which differ only in the animator and name pair and
// the value. The log line is written only after a set: with the name "open" and true it reads "Set
// open to true!".
void AnimatorFunctions::SetBoolIn(const Ref<Animator>& animator, const std::string& name, bool value) {
  if (!animator) return;
  animator->SetBool(name, value);
  Log::Write({"Set ", name, value ? " to true!" : " to false!"});
}

void AnimatorFunctions::FadeOutMusic() {
  GameObject* music = Engine::Get().Find("Music");
  // Sets the volume to 0 in one step; there is no ramp here.
  if (auto* loop = music ? music->GetComponent<AudioLoop>() : nullptr) loop->volume = 0;
}

// Replaces the boss's items with a fresh copy while the fight is on. That takes the "fightingBoss"
// item, an existing "BossItems" object and a "Ship" whose Boss has health left: at health 3 the
// items are replaced, at 0 they stay as they are. All checks come before the Destroy, so a call
// that gives up part way changes nothing.
void AnimatorFunctions::InstantiateBoss() {
  if (!boss) return;
  GameManager* manager = GameManager::Instance();
  if (!manager || !manager->HasItem("fightingBoss")) return;
  Engine& engine = Engine::Get();
  GameObject* items = engine.Find("BossItems");
  GameObject* ship = items ? engine.Find("Ship") : nullptr;
  Boss* fight = ship ? ship->GetComponent<Boss>() : nullptr;
  if (!fight || fight->health <= 0) return;
  engine.Destroy(items);
  // The copy takes the name the next call searches for; under another name that call would find no
  // items and return early.
  engine.Instantiate(boss, {0, 0, 0}, 0)->name = "BossItems";
}
