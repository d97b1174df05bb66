#include "scenery/ViewCoverCheck.h"

#include <cstdio>
#include <optional>

#include "engine/camera/Camera.h"
#include "engine/camera/FollowCamera.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "scenery/ParallaxBackground.h"
#include "scenery/ParallaxLayer.h"

namespace {

using Objects = std::vector<std::unique_ptr<GameObject>>;

// The widest shape the view follows before bars (the window's own limit).
constexpr float kWidestAspect = 12.0f / 5.0f;
// A parallax layer moves a sixth of its factor per unit the camera moves.
constexpr float kParallaxShare = 1.0f / 6.0f;

struct Span {
  float lo = 0, hi = 0;
};

void Grow(std::optional<Span>& span, float lo, float hi) {
  span = span ? Span{std::min(span->lo, lo), std::max(span->hi, hi)} : Span{lo, hi};
}

void GrowByPoints(std::optional<Span>& span, const Transform& t, Vec2 offset,
                  const std::vector<Vec2>& points) {
  for (Vec2 p : points) {
    const float x = t.TransformPoint(p + offset).x;
    Grow(span, x, x);
  }
}

bool InBackground(const GameObject& o) {
  for (const GameObject* p = &o; p; p = p->parent())
    if (p->GetComponent<ParallaxBackground>()) return true;
  return false;
}

std::string Text(float v) {
  char out[32];
  std::snprintf(out, sizeof out, "%.1f", static_cast<double>(v));
  return out;
}

struct Scene {
  const std::string& file;
  const Objects& objects;
  std::vector<std::string>& problems;

  const Camera* MainCamera() const {
    const Camera* first = nullptr;
    for (auto& o : objects)
      if (auto* c = o->GetComponent<Camera>()) {
        if (o->tag == "MainCamera") return c;
        if (!first) first = c;
      }
    return first;
  }

  // Where the hero can stand: the solid colliders of the static world and of props.
  std::optional<Span> Ground() const {
    std::optional<Span> span;
    for (auto& o : objects) {
      const Transform& t = o->transform();
      for (auto* c : o->GetComponents<PolygonCollider2D>())
        if (!c->isTrigger) GrowByPoints(span, t, c->offset, c->points);
      for (auto* c : o->GetComponents<EdgeCollider2D>())
        if (!c->isTrigger) GrowByPoints(span, t, c->offset, c->points);
      for (auto* c : o->GetComponents<BoxCollider2D>())
        if (!c->isTrigger) GrowByPoints(span, t, c->offset, {c->size * -0.5f, c->size * 0.5f});
    }
    return span;
  }

  std::optional<Rect> Drawn(bool background) const {
    std::optional<Rect> drawn;
    for (auto& o : objects)
      if (InBackground(*o) == background)
        for (auto* r : o->GetComponents<SpriteRenderer>())
          if (r->sprite) drawn = drawn ? Rect::Union(*drawn, r->WorldBounds()) : r->WorldBounds();
    return drawn;
  }

  // The drawn world reaches half a view past the ground on either side.
  void World(Span sweep, float half) const {
    const std::optional<Rect> drawn = Drawn(false);
    if (!drawn) return;
    if (drawn->min.x > sweep.lo - half || drawn->max().x < sweep.hi + half)
      problems.push_back(file + ": the scene is drawn from x " + Text(drawn->min.x) + " to " +
                         Text(drawn->max().x) + ", but the widest view (" + Text(2 * half) +
                         " units) over the ground from " + Text(sweep.lo) + " to " + Text(sweep.hi) +
                         " shows from " + Text(sweep.lo - half) + " to " + Text(sweep.hi + half));
  }

  // A layer starts where it is with the camera at `from` and follows a share of every move.
  void Layers(Span sweep, float half, float from) const {
    for (auto& o : objects) {
      const auto* layer = o->GetComponent<ParallaxLayer>();
      if (!layer) continue;
      std::optional<Rect> drawn;
      for (auto& p : objects)
        if (p->transform().IsChildOf(&o->transform()))
          for (auto* r : p->GetComponents<SpriteRenderer>())
            if (r->sprite) drawn = drawn ? Rect::Union(*drawn, r->WorldBounds()) : r->WorldBounds();
      if (!drawn) continue;
      const float share = layer->parallaxFactor * kParallaxShare;
      const auto left = [&](float c) { return drawn->min.x + share * (c - from) - (c - half); };
      const auto right = [&](float c) { return drawn->max().x + share * (c - from) - (c + half); };
      // Both gaps change linearly with the camera, so the sweep's ends are the worst.
      if (std::max(left(sweep.lo), left(sweep.hi)) > 0 || std::min(right(sweep.lo), right(sweep.hi)) < 0)
        problems.push_back(file + ": parallax layer \"" + o->name + "\" (x " + Text(drawn->min.x) + " to " +
                           Text(drawn->max().x) + ", factor " + Text(layer->parallaxFactor) +
                           ") leaves a gap in the widest view (" + Text(2 * half) +
                           " units) as the camera sweeps from " + Text(sweep.lo) + " to " + Text(sweep.hi));
    }
  }

  // A still camera's whole view is drawn.
  void StillView(Rect view) const {
    std::optional<Rect> drawn = Drawn(false);
    if (auto back = Drawn(true)) drawn = drawn ? Rect::Union(*drawn, *back) : back;
    if (!drawn) return;
    if (drawn->min.x > view.min.x || drawn->max().x < view.max().x || drawn->min.y > view.min.y ||
        drawn->max().y < view.max().y)
      problems.push_back(file + ": the scene is drawn over x " + Text(drawn->min.x) + " to " +
                         Text(drawn->max().x) + ", y " + Text(drawn->min.y) + " to " + Text(drawn->max().y) +
                         ", but the widest view shows x " + Text(view.min.x) + " to " + Text(view.max().x) +
                         ", y " + Text(view.min.y) + " to " + Text(view.max().y));
  }
};

}  // namespace

std::vector<std::string> ViewCoverCheck::Run(const std::string& file, const Objects& objects) {
  std::vector<std::string> problems;
  Scene scene{file, objects, problems};
  const Camera* camera = scene.MainCamera();
  if (!camera) return problems;
  const float height = 2 * camera->orthographicSize, half = height * kWidestAspect / 2;
  const Vec2 at = camera->transform().position().xy();
  if (!camera->GetComponent<FollowCamera>()) {
    scene.StillView({{at.x - half, at.y - height / 2}, {2 * half, height}});
    return problems;
  }
  const std::optional<Span> ground = scene.Ground();
  if (!ground) return problems;
  scene.World(*ground, half);
  scene.Layers(*ground, half, at.x);
  return problems;
}
