// The hero's side of the hit protocol.
#include "player/NewPlayer.h"
#include "scenery/CameraEffects.h"

void NewPlayer::Hit(int launchDirection, int hitPower) {
  if (frozen || recovering || pounding) return;
  // Still to join here: the hurt sequence, the death sequence once health has run
  // out, and the HUD's health-bar pulse.
  if (cameraEffect) cameraEffect->Shake(100, 1);
  if (animator) animator->SetTrigger("hurt");
  velocity.y = launchPower.y;
  launch = static_cast<float>(launchDirection) * launchPower.x;
  recoveryCounter = 0;
  recovering = true;
  if (health > 0) health -= hitPower;
}
