#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Routine.h"

class Collider;

// A music or ambience loop: plays all the time (autoPlay) or while the hero is inside
// its box zone, fading linearly in and out at fadeSpeed. Silent while the hero is dead.
class AudioLoop : public Behaviour {
 public:
  Ref<AudioSource> audioSource;
  float fadeSpeed = 0;
  float volume = 0;  // the level fading in rises to; others may lower it
  std::shared_ptr<AudioClip> sound;
  bool loop = false;
  bool autoPlay = false;
  bool controlsTitle = false;
  bool start = false;  // the hero is in the zone

  static void Describe(TypeBuilder<AudioLoop>& t);

  void OnCreate() override;
  void OnTick() override;
  void OnTriggerStay(Collider* other) override;
  void OnTriggerExit(Collider* other) override;

  // Gives the source a new clip (none: it plays nothing); play restarts it from the top.
  void Reset(bool play, std::shared_ptr<AudioClip> clip);

 private:
  Routine ListenAfterDelay();
  void FadeIn(float dt);
  void FadeOut(float dt);
  void StopPlaying();
  static bool IsHero(const Collider* other);
  static void ShowTitle();
};
