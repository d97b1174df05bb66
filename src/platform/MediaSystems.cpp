/*
 * Creates the media systems together, once per engine, and does nothing without one.
 */
#include "platform/MediaSystems.h"

#include "platform/AnimatorSystem.h"
#include "platform/AudioSystem.h"
#include "platform/CameraSystem.h"
#include "platform/Engine.h"
#include "platform/RenderSystem.h"
#include "platform/UIEventSystem.h"

void EnsureMediaSystems() {
  if (!Engine::Exists()) return;
  Engine& e = Engine::Get();
  // RenderSystem is made last, so finding it means the others were made before.
  if (e.FindSystem<RenderSystem>()) return;
  e.System<UIEventSystem>();
  e.System<AnimatorSystem>();
  e.System<CameraSystem>();
  e.System<AudioSystem>();
  e.System<RenderSystem>();
}
