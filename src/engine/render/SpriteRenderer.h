#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Sprite.h"

// Draws one sprite at its object's transform. A disabled renderer draws nothing but
// still reports its object entering and leaving the camera's view.
class SkeletonRenderer;

class SpriteRenderer : public Component {
 public:
  SpriteRenderer();
  static void Describe(TypeBuilder<SpriteRenderer>& t);

  std::shared_ptr<Sprite> sprite;
  bool flipX = false;
  bool flipY = false;
  Color color;
  SortingLayer sortingLayer = SortingLayer::Default;
  int sortingOrder = 0;

  // World-space bounds of the drawn sprite (empty size without a sprite). Kept until
  // the transform, the sprite or a flip changes, so the visibility and draw passes share them.
  Rect WorldBounds() const;

  // The nearest cut-out skeleton on this object or above (none for a lone sprite), and
  // whether any skeleton there is switched off, which hides the part. The skeletons are
  // looked up again only when the hierarchy changes.
  const SkeletonRenderer* Skeleton(bool& hidden) const;

  Visibility visibility;

 private:
  Rect MeasureBounds() const;
  struct KeptBounds {
    bool valid = false;
    uint32_t transformVersion = 0;
    const Sprite* sprite = nullptr;
    bool flipX = false, flipY = false;
    Rect bounds;
  };
  mutable KeptBounds kept_;
  mutable std::vector<const SkeletonRenderer*> skeletons_;  // nearest first
  mutable uint64_t skeletonsFoundAt_ = UINT64_MAX;
};
