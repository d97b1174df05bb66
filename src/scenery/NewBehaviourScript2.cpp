/*
 * Switches the object's skeleton renderer with its visibility. The renderer is looked up at each
 * event, so an object without one is left alone.
 */
#include "scenery/NewBehaviourScript2.h"

#include "engine/render/SkeletonRenderer.h"

REGISTER_COMPONENT(NewBehaviourScript2);

void NewBehaviourScript2::OnBecameVisible() {
  if (auto* skeleton = GetComponent<SkeletonRenderer>()) skeleton->SetEnabled(true);
}

void NewBehaviourScript2::OnBecameInvisible() {
  if (auto* skeleton = GetComponent<SkeletonRenderer>()) skeleton->SetEnabled(false);
}
