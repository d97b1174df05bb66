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
  t.Field("sortingLayer", &SkeletonRenderer::sortingLayer);
  t.Field("sortingOrder", &SkeletonRenderer::sortingOrder);
}

namespace {
// Grows bounds by every active part with a sprite at or below o.
void AddParts(const GameObject& o, Rect& bounds, bool& any) {
  if (!o.activeInHierarchy()) return;
  for (const auto& c : o.components()) {
    auto* part = dynamic_cast<const SpriteRenderer*>(c.get());
    if (!part || !part->sprite) continue;
    bounds = any ? Rect::Union(bounds, part->WorldBounds()) : part->WorldBounds();
    any = true;
  }
  for (Transform* child : o.transform().children()) AddParts(*child->gameObject(), bounds, any);
}
}  // namespace

Rect SkeletonRenderer::WorldBounds() const {
  Rect bounds{transform().position().xy(), {}};
  bool any = false;
  AddParts(*gameObject(), bounds, any);
  return bounds;
}
