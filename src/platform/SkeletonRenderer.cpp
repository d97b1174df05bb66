/*
 * Adds itself to the render system when constructed and derives its bounds from the sprite
 * renderers found through its game object.
 */
#include "platform/SkeletonRenderer.h"

#include "platform/Engine.h"
#include "platform/MediaSystems.h"
#include "platform/RenderSystem.h"
#include "platform/SpriteRenderer.h"

REGISTER_COMPONENT(SkeletonRenderer);

SkeletonRenderer::SkeletonRenderer() {
  EnsureMediaSystems();
  if (Engine::Exists()) Engine::Get().System<RenderSystem>().Add(this);
}

void SkeletonRenderer::Describe(TypeBuilder<SkeletonRenderer>& t) {
  t.Field("sortingLayer", &SkeletonRenderer::sortingLayer);
  t.Field("sortingOrder", &SkeletonRenderer::sortingOrder);
}

Rect SkeletonRenderer::WorldBounds() const {
  std::vector<SpriteRenderer*> parts;
  gameObject()->GetComponentsInChildren<SpriteRenderer>(parts);
  Rect bounds{transform().position().xy(), {}};
  bool first = true;
  for (SpriteRenderer* part : parts) {
    if (!part->sprite) continue;
    // The first part with a sprite replaces the starting rectangle instead of joining it;
    // otherwise the object's own position could stretch the bounds.
    bounds = first ? part->WorldBounds() : Rect::Union(bounds, part->WorldBounds());
    first = false;
  }
  return bounds;
}
