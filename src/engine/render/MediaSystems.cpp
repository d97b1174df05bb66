/*
 * Makes the media systems in one order with RenderSystem last, and takes its presence as the sign
 * that the set exists, so a repeated call stops there.
 */
#include "engine/render/MediaSystems.h"

#include "engine/animation/AnimatorSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/camera/CameraSystem.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UIEventSystem.h"

void EnsureMediaSystems() {
  if (!Engine::Exists()) return;
  Engine& e = Engine::Get();
  if (e.FindSystem<RenderSystem>()) return;
  e.System<UIEventSystem>();
  e.System<AnimatorSystem>();
  e.System<CameraSystem>();
  e.System<AudioSystem>();
  e.System<RenderSystem>();
}
