/*
 * Mirrors the object's visibility onto its SkeletonRenderer and Zombie through Switch, which skips
 * whichever of the two is absent.
 */
#include "scenery/sd.h"

#include "combat/Zombie.h"
#include "engine/render/SkeletonRenderer.h"

REGISTER_COMPONENT(sd);

void sd::OnBecameVisible() { Switch(true); }
void sd::OnBecameInvisible() { Switch(false); }

void sd::Switch(bool on) {
  if (auto* skeleton = GetComponent<SkeletonRenderer>()) skeleton->SetEnabled(on);
  if (auto* walker = GetComponent<Zombie>()) walker->SetEnabled(on);
}
