/*
 * Treats the sprite parts of a hierarchy as one character and measures them together. The
 * constructor registers with the render system; WorldBounds keeps the list of parts, which
 * OnEnable then walks.
 */
#include "engine/render/SkeletonRenderer.h"

#include "engine/core/Engine.h"
#include "engine/render/MediaSystems.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"

REGISTER_COMPONENT(SkeletonRenderer);

SkeletonRenderer::SkeletonRenderer() {
  EnsureMediaSystems();
  if (Engine::Exists()) Engine::Get().System<RenderSystem>().Add(this);
}

void SkeletonRenderer::Describe(TypeBuilder<SkeletonRenderer>& t) {
  FIELD(t, sortingLayer);
  FIELD(t, sortingOrder);
}

void SkeletonRenderer::OnEnable() {
  // Called to fill parts_; its result is dropped. The loop likewise makes each part look up its
  // skeletons.
  WorldBounds();
  bool hidden = false;
  for (const SpriteRenderer* part : parts_) part->Skeleton(hidden);
}

Rect SkeletonRenderer::WorldBounds() const {
  if (partsFoundAt_ != GameObject::hierarchyVersion()) {
    parts_.clear();
    gameObject()->GetComponentsInChildren<const SpriteRenderer>(parts_, true);
    partsFoundAt_ = GameObject::hierarchyVersion();
  }
  Rect bounds{transform().position().xy(), {}};
  bool any = false;
  for (const SpriteRenderer* part : parts_) {
    if (!part->sprite || !part->gameObject()->activeInHierarchy()) continue;
    // The first usable part replaces the bare position, which would otherwise stretch the union.
    bounds = any ? Rect::Union(bounds, part->WorldBounds()) : part->WorldBounds();
    any = true;
  }
  return bounds;
}
