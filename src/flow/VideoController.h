#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/video/VideoPlayer.h"

// Watches a cutscene film and hands over once it has run to its end: it activates a
// prepared object (and switches its own object off) or loads the next scene by name.
// A confirm, jump, click or tap skips to the hand-over, and a film that cannot be
// played hands over at the first check, so no film keeps the player waiting.
class VideoController : public Behaviour {
 public:
  Ref<VideoPlayer> videoPlayer;
  std::string whichLevel;
  Ref<GameObject> activateObjectAfterPlaying;
  // What the player reported at the last check.
  int64_t playerCurrentFrame = 0;
  int64_t playerFrameCount = 0;

  static void Describe(TypeBuilder<VideoController>& t);

  void OnCreate() override;
  void OnTick() override;
  // The periodic check, every 0.1 s of game time from creation on.
  void CheckOver();

 private:
  static bool SkipPressed();
  void HandOver();
  bool handedOver_ = false;
};
