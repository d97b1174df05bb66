#include "scenery/ViewCoverCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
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

// The world span of a collider's points along x and along y.
void GrowByPoints(std::optional<Span>& xs, std::optional<Span>& ys, const Transform& t, Vec2 offset,
                  const std::vector<Vec2>& points) {
  for (Vec2 p : points) {
    const Vec2 at = t.TransformPoint(p + offset);
    Grow(xs, at.x, at.x);
    Grow(ys, at.y, at.y);
  }
}

bool InBackground(const GameObject& o) {
  for (const GameObject* p = &o; p; p = p->parent())
    if (p->GetComponent<ParallaxBackground>()) return true;
  return false;
}

void KeepLowest(std::map<int, float>& lowest, int x, float y) {
  auto [at, added] = lowest.try_emplace(x, y);
  if (!added) at->second = std::min(at->second, y);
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

  // Where the hero can stand: the solid colliders of the static world and of props,
  // their span along x and the box each one fills.
  struct Solid {
    Span xs, ys;
  };
  struct Footing {
    Span xs;
    std::vector<Solid> solids;
  };
  std::optional<Footing> Ground() const {
    std::optional<Span> xs;
    std::vector<Solid> solids;
    const auto add = [&](const Transform& t, Vec2 offset, const std::vector<Vec2>& points) {
      std::optional<Span> own, ys;
      GrowByPoints(own, ys, t, offset, points);
      if (!own) return;
      Grow(xs, own->lo, own->hi);
      solids.push_back({*own, *ys});
    };
    for (auto& o : objects) {
      const Transform& t = o->transform();
      for (auto* c : o->GetComponents<PolygonCollider2D>())
        if (!c->isTrigger) add(t, c->offset, c->points);
      for (auto* c : o->GetComponents<EdgeCollider2D>())
        if (!c->isTrigger) add(t, c->offset, c->points);
      for (auto* c : o->GetComponents<BoxCollider2D>())
        if (!c->isTrigger) add(t, c->offset, {c->size * -0.5f, c->size * 0.5f});
    }
    if (!xs) return std::nullopt;
    return Footing{*xs, std::move(solids)};
  }

  // The lowest top the hero can stand on in each whole-unit column: a solid's top that
  // no other solid covers there.
  static std::map<int, float> LowestTops(const Footing& ground) {
    std::map<int, float> tops;
    std::vector<const Solid*> here;
    const int first = static_cast<int>(std::floor(ground.xs.lo)),
              last = static_cast<int>(std::ceil(ground.xs.hi));
    for (int x = first; x < last; ++x) {
      const float middle = static_cast<float>(x) + 0.5f;
      here.clear();
      for (const Solid& s : ground.solids)
        if (s.xs.lo <= middle && middle <= s.xs.hi) here.push_back(&s);
      for (const Solid* s : here) {
        const float above = s->ys.hi + 0.01f;
        const auto covers = [&](const Solid* o) { return o->ys.lo <= above && above < o->ys.hi; };
        if (std::none_of(here.begin(), here.end(), covers)) KeepLowest(tops, x, s->ys.hi);
      }
    }
    return tops;
  }

  // The lowest drawn point of every whole-unit column of the world in front of the backdrop.
  std::map<int, float> DrawnBottoms() const {
    std::map<int, float> bottoms;
    for (auto& o : objects)
      if (!InBackground(*o))
        for (auto* r : o->GetComponents<SpriteRenderer>()) {
          if (!r->sprite) continue;
          const Rect b = r->WorldBounds();
          const int first = static_cast<int>(std::floor(b.min.x)),
                    last = static_cast<int>(std::ceil(b.max().x));
          for (int x = first; x < last; ++x) KeepLowest(bottoms, x, b.min.y);
        }
    return bottoms;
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

  // Below every top the hero can stand on, the world is drawn as deep as the view reaches
  // under him, across the view's width. One problem a scene: the first column short.
  void Depth(const Footing& ground, float half, float reachBelow) const {
    const std::map<int, float> bottoms = DrawnBottoms();
    for (const auto& [x, top] : LowestTops(ground)) {
      const float needed = top - reachBelow, middle = static_cast<float>(x) + 0.5f;
      const auto from = bottoms.lower_bound(static_cast<int>(std::floor(middle - half)));
      const auto to = bottoms.upper_bound(static_cast<int>(std::ceil(middle + half)) - 1);
      for (auto column = from; column != to; ++column)
        if (column->second > needed) {
          problems.push_back(file + ": at x " + std::to_string(column->first) +
                             " the scene is drawn down to y " + Text(column->second) +
                             ", but the view of a hero standing at x " + std::to_string(x) +
                             " on the ground at y " + Text(top) + " shows down to y " + Text(needed));
          return;
        }
    }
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
  const auto* follow = camera->GetComponent<FollowCamera>();
  if (!follow) {
    scene.StillView({{at.x - half, at.y - height / 2}, {2 * half, height}});
    return problems;
  }
  const std::optional<Scene::Footing> ground = scene.Ground();
  if (!ground) return problems;
  // The camera follows a point above the hero, which may sit low in the dead zone.
  const float reachBelow = camera->orthographicSize - follow->offset.y + follow->deadZone.y / 2;
  scene.World(ground->xs, half);
  scene.Depth(*ground, half, reachBelow);
  scene.Layers(ground->xs, half, at.x);
  return problems;
}
