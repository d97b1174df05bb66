#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/render/RenderTypes.h"

// The switch of a cut-out character: a hierarchy of sprite parts (SpriteRenderers on
// this object and below) whose transforms an Animator keys. Disabling it hides every
// part and holds the Animator on this object, so an off-screen character neither
// draws nor animates; it keeps reporting visibility so it can be woken again.
// Parts sort by the skeleton's layer and order first, then by their own order.
class SpriteRenderer;

class SkeletonRenderer : public Component {
 public:
  SkeletonRenderer();
  static void Describe(TypeBuilder<SkeletonRenderer>& t);

  SortingLayer sortingLayer = SortingLayer::Default;
  int sortingOrder = 0;

  // Union of the parts' world bounds; just its position when no part has a sprite.
  Rect WorldBounds() const;

  // Finds its parts, and each part its skeletons, as it comes into play (as the scene
  // loads), so that the first frame drawn makes no room for those lists.
  void OnEnable() override;

  Visibility visibility;

 private:
  // Every sprite renderer on this object and below, looked up again only when the
  // hierarchy changes.
  mutable std::vector<const SpriteRenderer*> parts_;
  mutable uint64_t partsFoundAt_ = UINT64_MAX;
};
