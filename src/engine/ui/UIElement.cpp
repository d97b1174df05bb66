#include "engine/ui/UIElement.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/MediaSystems.h"
#include "engine/render/RenderSystem.h"

namespace {
// A slot for the canvas's order, then where o sits: the index of its root among the
// engine's objects, then sibling indices down to o.
void PlaceInHierarchy(const GameObject* o, std::vector<long>& place) {
  place.clear();
  for (; o->parent(); o = o->parent()) {
    const auto& siblings = o->parent()->transform().children();
    place.push_back(std::find(siblings.begin(), siblings.end(), &o->transform()) - siblings.begin());
  }
  const auto& all = Engine::Get().objects();
  place.push_back(std::find_if(all.begin(), all.end(), [o](auto& p) { return p.get() == o; }) - all.begin());
  place.push_back(0);
  std::reverse(place.begin(), place.end());
}
}  // namespace

UIElement::UIElement() {
  drawKey_.reserve(16);  // room for any nesting the UI has: finding the place again allocates nothing
  EnsureMediaSystems();
  if (Engine::Exists()) Engine::Get().System<RenderSystem>().Add(this);
}

void UIElement::Describe(TypeBuilder<UIElement>& t) {
  FIELD(t, size);
  FIELD(t, anchor);
  FIELD(t, pivot);
  FIELD(t, color);
}

void UIElement::FindPlace() const {
  if (placeFoundAt_ == GameObject::hierarchyVersion() || !gameObject()) return;
  canvas_ = gameObject()->GetComponentInParent<Canvas>();
  PlaceInHierarchy(gameObject(), drawKey_);
  placeFoundAt_ = GameObject::hierarchyVersion();
}

Canvas* UIElement::canvas() const {
  FindPlace();
  return canvas_;
}

Vec2 UIElement::ScaleInCanvas() const {
  const Vec3 own = transform().lossyScale();
  const Canvas* c = canvas();
  const Vec3 root = c ? c->transform().lossyScale() : Vec3{1, 1, 1};
  return {root.x != 0 ? own.x / root.x : 0, root.y != 0 ? own.y / root.y : 0};
}

bool UIElement::flippedX() const { return ScaleInCanvas().x < 0; }
bool UIElement::flippedY() const { return ScaleInCanvas().y < 0; }

float UIElement::CanvasRotation() const {
  const Canvas* c = canvas();
  return transform().rotation() - (c ? c->transform().rotation() : 0);
}

Rect UIElement::CanvasRect(Vec2 screenSize) const {
  const Canvas* c = canvas();
  if (!c) return {};
  const Rect area = c->SafeRectFor(screenSize);
  const Vec2 local = c->transform().InverseTransformPoint(transform().position().xy());
  const Vec2 at{area.min.x + anchor.x * area.size.x + local.x, area.min.y + anchor.y * area.size.y + local.y};
  const Vec2 scale = ScaleInCanvas();
  const Vec2 extent{size.x * std::fabs(scale.x), size.y * std::fabs(scale.y)};
  // A mirrored element grows from its pivot the other way.
  const float px = scale.x < 0 ? 1 - pivot.x : pivot.x;
  const float py = scale.y < 0 ? 1 - pivot.y : pivot.y;
  return {{at.x - px * extent.x, at.y - py * extent.y}, extent};
}

const std::vector<long>& UIElement::DrawKey() const {
  const Canvas* c = canvas();
  if (drawKey_.empty()) drawKey_.push_back(0);
  drawKey_[0] = c ? c->sortingOrder : 0;  // the order may change at any time
  return drawKey_;
}
