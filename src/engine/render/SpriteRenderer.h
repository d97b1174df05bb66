#pragma once
#include <memory>

#include "engine/core/ComponentRegistry.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Sprite.h"

// Draws one sprite at its object's transform. A disabled renderer draws nothing but
// still reports its object entering and leaving the camera's view.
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

  // World-space bounds of the drawn sprite (empty size without a sprite).
  Rect WorldBounds() const;

  Visibility visibility;
};
