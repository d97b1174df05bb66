#pragma once
#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/Time.h"
#include "engine/core/Vec.h"

// Linear 0..1 channels; alpha 1 is opaque.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
  static Color Lerp(Color x, Color y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }
};

// Content writes colours as [r, g, b] or [r, g, b, a] with channels 0..1, or as "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<Color> {
  static constexpr FieldKind kKind = FieldKind::Color;
  static std::string Read(const nlohmann::json& j, Color& out, LoadContext&);
  static nlohmann::json Write(const Color& c) { return {c.r, c.g, c.b, c.a}; }
};

// An axis-aligned rectangle: min corner and size.
struct Rect {
  Vec2 min, size;
  Vec2 max() const { return min + size; }
  Vec2 center() const { return min + size * 0.5f; }
  bool Contains(Vec2 p) const {
    return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
  }
  bool Overlaps(const Rect& o) const {
    return min.x <= o.min.x + o.size.x && o.min.x <= min.x + size.x && min.y <= o.min.y + o.size.y &&
           o.min.y <= min.y + size.y;
  }
  // The smallest rectangle holding both.
  static Rect Union(const Rect& a, const Rect& b) {
    Vec2 lo{std::min(a.min.x, b.min.x), std::min(a.min.y, b.min.y)};
    Vec2 hi{std::max(a.max().x, b.max().x), std::max(a.max().y, b.max().y)};
    return {lo, hi - lo};
  }
};

// Back to front: every renderer of a lower layer is drawn before any of a higher one;
// sortingOrder orders renderers within a layer.
enum class SortingLayer { Background, Default, Foreground };
template <>
struct EnumNames<SortingLayer> {
  static const std::vector<std::pair<std::string, SortingLayer>>& Get() {
    static const std::vector<std::pair<std::string, SortingLayer>> names = {
        {"Background", SortingLayer::Background},
        {"Default", SortingLayer::Default},
        {"Foreground", SortingLayer::Foreground}};
    return names;
  }
};

// What the render system last told a renderer's object about being in view. Reports
// start in the frame after the renderer is made, once its object's behaviours exist.
struct Visibility {
  bool visible = false;
  int64_t madeInFrame = Time::frameCount();
};
