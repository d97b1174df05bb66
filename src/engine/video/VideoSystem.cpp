/*
 * Advances each active film in the video phase and passes one picture pointer to the renderer;
 * films can also be read into the asset cache beforehand.
 */
#include "engine/video/VideoSystem.h"

#include "engine/content/Assets.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoPlayer.h"

void VideoSystem::RunPhase(FramePhase phase, float gameDt) {
  if (phase != FramePhase::Video) return;
  const VideoPicture* shown = nullptr;
  players_.ForEach([&](VideoPlayer& p) {
    if (!p.isActiveAndEnabled()) return;  // a film switched off holds its place
    p.Advance(gameDt);
    // The film made last covers the others.
    if (const VideoPicture* picture = p.picture()) shown = picture;
  });
  // Passed on even when null, since a pointer from an earlier frame may have outlived its decoder.
  if (auto* render = Engine::Get().FindSystem<RenderSystem>()) render->ShowVideo(shown);
}

void VideoSystem::ReadFilmsAhead() {
  players_.ForEach([](VideoPlayer& p) {
    std::string error;
    if (!p.file.empty()) Assets::Get<VideoClip>(p.file, error);
  });
}
