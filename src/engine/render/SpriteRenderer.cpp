/*
 * Holds what one sprite needs to be drawn and works out where it lies in the world and which
 * skeletons govern it. Both answers are kept in mutable members and refreshed on demand: the
 * bounds against the transform, sprite and flips, the skeleton list against the hierarchy version.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/MediaSystems.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkeletonRenderer.h"

REGISTER_COMPONENT(SpriteRenderer);

SpriteRenderer::SpriteRenderer() {
  EnsureMediaSystems();
  if (Engine::Exists()) Engine::Get().System<RenderSystem>().Add(this);
}

void SpriteRenderer::Describe(TypeBuilder<SpriteRenderer>& t) {
  FIELD(t, sprite);
  FIELD(t, flipX);
  FIELD(t, flipY);
  FIELD(t, color);
  FIELD(t, sortingLayer);
  FIELD(t, sortingOrder);
}

Rect SpriteRenderer::WorldBounds() const {
  const uint32_t version = transform().version();
  // The sprite is compared by address, so the kept bounds rely on its size and pivot staying as
  // they were.
  if (!kept_.valid || kept_.transformVersion != version || kept_.sprite != sprite.get() ||
      kept_.flipX != flipX || kept_.flipY != flipY)
    kept_ = {true, version, sprite.get(), flipX, flipY, MeasureBounds()};
  return kept_.bounds;
}

Rect SpriteRenderer::MeasureBounds() const {
  const Vec2 here = transform().position().xy();
  if (!sprite) return {here, {}};
  const Vec2 size = sprite->worldSize();
  // A flip mirrors about the pivot: a sprite 2 units wide with pivot 0.25 spans -0.5 to 1.5, and
  // flipped 0.5 to -1.5.
  const float sx = flipX ? -1.0f : 1.0f, sy = flipY ? -1.0f : 1.0f;
  const float left = -sprite->pivot.x * size.x * sx, right = (1 - sprite->pivot.x) * size.x * sx;
  const float bottom = -sprite->pivot.y * size.y * sy, top = (1 - sprite->pivot.y) * size.y * sy;
  Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  // Rotation or a flip can make any corner the outermost, so all four go through the transform
  // before the smallest and largest are taken.
  for (Vec2 corner : {Vec2{left, bottom}, Vec2{right, bottom}, Vec2{left, top}, Vec2{right, top}}) {
    const Vec2 w = transform().TransformPoint(corner);
    lo = {std::min(lo.x, w.x), std::min(lo.y, w.y)};
    hi = {std::max(hi.x, w.x), std::max(hi.y, w.y)};
  }
  return {lo, hi - lo};
}

const SkeletonRenderer* SpriteRenderer::Skeleton(bool& hidden) const {
  if (skeletonsFoundAt_ != GameObject::hierarchyVersion()) {
    skeletons_.clear();
    for (const GameObject* o = gameObject(); o; o = o->parent())
      if (auto* s = o->GetComponent<SkeletonRenderer>()) skeletons_.push_back(s);
    skeletonsFoundAt_ = GameObject::hierarchyVersion();
  }
  // Asked anew on each call, unlike the list itself.
  hidden = std::any_of(skeletons_.begin(), skeletons_.end(),
                       [](const SkeletonRenderer* s) { return !s->enabled(); });
  return skeletons_.empty() ? nullptr : skeletons_.front();
}
