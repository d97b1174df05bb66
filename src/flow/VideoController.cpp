/*
 * Follows a film by two routes: a repeating CheckOver compares its frame with its frame count, and
 * OnTick looks for a skip press. Both end in HandOver, which sets handedOver_ and cancels the
 * repeating call, so the hand-over happens once.
 */
#include "flow/VideoController.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

REGISTER_COMPONENT(VideoController);

namespace {
constexpr float kCheckPeriod = 0.1f;
}  // namespace

void VideoController::Describe(TypeBuilder<VideoController>& t) {
  FIELD(t, videoPlayer);
  FIELD(t, whichLevel);
  FIELD(t, activateObjectAfterPlaying);
  t.Operation("CheckOver", &VideoController::CheckOver);
}

void VideoController::OnCreate() { InvokeRepeating("CheckOver", kCheckPeriod, kCheckPeriod); }

void VideoController::OnTick() {
  if (handedOver_) return;
  // A tap anywhere skips the film; controls would only cover its picture.
  Input::PutTouchControlsAside(TouchAside::AllControls);
  if (SkipPressed()) HandOver();
}

void VideoController::CheckOver() {
  if (handedOver_) return;
  playerCurrentFrame = videoPlayer ? videoPlayer->frame() : 0;
  playerFrameCount = videoPlayer ? videoPlayer->frameCount() : 0;
  // A film that cannot be played reports no frames; waiting for it would be forever.
  const bool broken = videoPlayer && videoPlayer->failed();
  // Zero for either number means the film has not started yet: 0 of 0 waits, 120 of 250 waits, 250
  // of 250 hands over. Without a videoPlayer both stay 0, so only a skip press leads on.
  if (!broken && (playerCurrentFrame < playerFrameCount || playerCurrentFrame == 0 || playerFrameCount == 0))
    return;
  HandOver();
}

bool VideoController::SkipPressed() {
  return Input::GetButtonDown("Submit") || Input::GetButtonDown("Jump") || Input::GetMouseButtonDown(0);
}

void VideoController::HandOver() {
  handedOver_ = true;
  CancelInvoke("CheckOver");
  // The prepared object takes precedence; whichLevel is used only when there is none.
  if (activateObjectAfterPlaying) {
    activateObjectAfterPlaying->SetActive(true);
    gameObject()->SetActive(false);
  } else if (!whichLevel.empty()) {
    Engine::Get().LoadScene(whichLevel);
  }
}
