/*
 * Draws the debug view as a list of window-space commands: collider outlines, recorded rays and
 * casts, object names, the fields of the object under the pointer, a frame time graph and a colour
 * key. SetShown creates the recording that everything else depends on, AfterFrame feeds it
 * timings, and Build starts the list afresh on each call. Later commands are meant to lie over
 * earlier ones, and the outlines must come first for another reason too: the field panel finds an
 * object's place by measuring the lines already tagged with it.
 */
#include "engine/render/DebugOverlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <utility>

#include "engine/camera/Camera.h"
#include "engine/content/Assets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/DebugDraw.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PlatformEffector2D.h"
#include "engine/render/Font.h"
#include "engine/render/TextLayout.h"

namespace {
constexpr const char* kFont = "fonts/game.ttf";
constexpr Color kSolid{0.35f, 1, 0.35f, 1};
constexpr Color kOneWay{1, 0.9f, 0.2f, 1};
constexpr Color kTrigger{1, 0.35f, 0.9f, 1};
constexpr Color kBody{0.3f, 0.9f, 1, 1};
constexpr Color kName{1, 1, 1, 1};
constexpr Color kPanel{0, 0, 0, 0.7f};
constexpr Color kHeading{1, 0.85f, 0.4f, 1};
constexpr Color kPlain{0.9f, 0.9f, 0.9f, 1};
constexpr int kCircleSegments = 16;
constexpr double kGraphSpan = 1.0 / 30;  // seconds at the graph's top: two 60 Hz frames
constexpr size_t kLongestValue = 40;     // characters of a field's value shown

Color LineColor(DebugDraw::Kind kind) {
  switch (kind) {
    case DebugDraw::Kind::RayMiss:
      return {1, 1, 1, 0.55f};
    case DebugDraw::Kind::RayHit:
    case DebugDraw::Kind::HitNormal:
      return {1, 0.3f, 0.3f, 1};
    case DebugDraw::Kind::Cast:
    case DebugDraw::Kind::CastHit:
      return {1, 0.6f, 0.1f, 1};
    case DebugDraw::Kind::GroundNormal:
      return {0.55f, 0.65f, 1, 1};
  }
  return kPlain;
}

// Evenly spread hues, bright enough to read on the dark panel.
Color PhaseColor(size_t phase) {
  // Maps the phases onto a colour wheel of six sectors, with h below 6 for a valid phase. If h is
  // 1, x is 1 and sector 1 gives {1, 1, 0}, a yellow.
  const float h = static_cast<float>(phase) / static_cast<float>(kFramePhaseCount) * 6.0f;
  const float x = 1.0f - std::fabs(std::fmod(h, 2.0f) - 1.0f);
  const int sector = static_cast<int>(h);
  const float rgb[6][3] = {{1, x, 0}, {x, 1, 0}, {0, 1, x}, {0, x, 1}, {x, 0, 1}, {1, 0, x}};
  const float* c = rgb[std::clamp(sector, 0, 5)];
  // The floor of 0.3 lifts the dark channels: pure red {1, 0, 0} becomes {1, 0.3, 0.3}.
  return {0.3f + 0.7f * c[0], 0.3f + 0.7f * c[1], 0.3f + 0.7f * c[2], 1};
}

// The order sets the priority: a trigger on a body shows as a trigger, and a one-way platform on a
// body as one-way. A disabled effector is ignored.
Color ColliderColor(const Collider& c, bool onBody) {
  if (c.isTrigger) return kTrigger;
  if (const auto* effector = c.GetComponent<PlatformEffector2D>(); effector && effector->enabled())
    return kOneWay;
  return onBody ? kBody : kSolid;
}

// Decides which objects get a name label and which can be inspected under the pointer.
bool HasBehaviour(const GameObject& o) {
  return std::any_of(o.components().begin(), o.components().end(),
                     [](const auto& c) { return c->template As<Behaviour>() != nullptr; });
}

// Numbers as a designer typed them (0.8, not the float's 0.800000011920929).
std::string ValueText(const nlohmann::json& value) {
  if (value.is_number_float()) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value.get<double>());
    return text;
  }
  // Strings go through dump, so they appear in quotes. Arrays are walked item by item instead, so
  // that floats inside them get the short form too.
  if (!value.is_array()) return value.dump();
  std::string text = "[";
  for (const auto& item : value) text += (text.size() > 1 ? ", " : "") + ValueText(item);
  return text + "]";
}

std::string Shortened(std::string text) {
  // The dots count towards the limit: 50 characters become the first 37 plus three dots, 40 in
  // all.
  if (text.size() > kLongestValue) text = text.substr(0, kLongestValue - 3) + "...";
  return text;
}

std::string Milliseconds(double seconds) {
  char text[16];
  std::snprintf(text, sizeof text, "%.2f", seconds * 1e3);
  return text;
}
}  // namespace

// Lives only while the overlay is shown, so each showing starts with fresh statistics. history is
// a ring: next is the slot to write, count how many slots are filled. picked is a member so that
// its buffer can serve again from frame to frame.
struct DebugOverlay::Recording {
  FrameProfiler profiler;
  std::array<FrameTimings, kGraphFrames> history{};
  size_t next = 0, count = 0;
  std::vector<Collider*> picked;
};

// Both are defined here, below Recording, because destroying the owned recording needs the
// complete type.
DebugOverlay::DebugOverlay() = default;
DebugOverlay::~DebugOverlay() = default;

void DebugOverlay::SetShown(Engine& engine, bool shown) {
  // Asking for the current state changes nothing; otherwise a repeated show would throw away the
  // recorded frames.
  if (shown == this->shown()) return;
  engine.System<DebugDraw>().SetEnabled(shown);
  if (!shown) {
    recording_.reset();
    // Swapping with an empty vector gives the memory back, which clear would not do.
    std::vector<DrawCommand>().swap(commands_);
    texts_.clear();
    inspected_ = nullptr;
    return;
  }
  recording_ = std::make_unique<Recording>();
  // The font is kept when the overlay is hidden, so it loads once; a failed load is tried again at
  // the next show.
  if (!font_) {
    std::string error;
    font_ = Assets::Get<Font>(kFont, error);
    if (!font_) Log::Write(error + "; the debug overlay shows no text");
  }
}

// Null while the overlay is hidden, so callers must check it.
const FrameProfiler* DebugOverlay::profile() const { return recording_ ? &recording_->profiler : nullptr; }

void DebugOverlay::AfterFrame(const Engine& engine) {
  if (!recording_) return;
  Recording& r = *recording_;
  r.profiler.Add(engine.frameTimings());
  r.history[r.next] = engine.frameTimings();
  // Once the ring is full, next also marks the oldest frame, which the following call overwrites.
  r.next = (r.next + 1) % kGraphFrames;
  r.count = std::min(r.count + 1, kGraphFrames);
}

const std::vector<DrawCommand>& DebugOverlay::Build(Engine& engine, const Placement& placement,
                                                    std::optional<Vec2> pointer) {
  // Cleared before the check below, so a hidden overlay returns an empty list. The returned
  // reference is to the member, whose contents change with the next Build or when the overlay is
  // hidden.
  commands_.clear();
  texts_.clear();
  inspected_ = nullptr;
  if (!recording_) return commands_;
  placement_ = placement;
  // Sizes are designed for a window 720 pixels high: at 1080 the scale is 1.5 and lines are 3
  // pixels thick. Windows under 360 pixels stop shrinking at 0.5.
  uiScale_ = std::max(0.5f, placement.window.y / 720.0f);
  thickness_ = std::max(1.0f, std::round(2 * uiScale_));
  // The pixel font reads best on its grid: 10 pixels on a laptop, 20 on a large screen.
  metrics_ = font_ ? FontMetrics::For(font_, SnapFontSize(placement.window.y / 60.0f)) : nullptr;
  if (const Camera* camera = Camera::main()) {
    // The level under the frame's rays and casts, the bodies that move on top of them.
    AddColliders(engine, *camera, false);
    AddLines(engine, *camera);
    AddColliders(engine, *camera, true);
    AddNames(engine, *camera);
    // Must follow both AddColliders calls, since picking and panel placement measure the outlines
    // they added.
    if (pointer) AddFields(engine, *camera, *pointer);
  }
  AddGraph();
  AddKey();
  return commands_;
}

Vec2 DebugOverlay::ToWindow(const Camera& camera, Vec2 world) const {
  // Scales camera pixels to the window, then shifts them: 100 at scale 2 with origin 40 lands on
  // 240. AddFields undoes exactly this for the pointer.
  return placement_.origin + camera.WorldToScreenPoint(world) * placement_.scale;
}

void DebugOverlay::Line(Vec2 a, Vec2 b, Color color, const GameObject* source) {
  const Vec2 d = b - a;
  DrawCommand c;
  // The tag by which OutlineBounds finds an object's lines again; lines from rays and casts pass
  // none.
  c.source = const_cast<GameObject*>(source);
  c.center = (a + b) * 0.5f;
  // As long as the segment plus the line's width, so the corners of outlines close.
  c.size = {d.Magnitude() + thickness_, thickness_};
  // Commands turn about their centre, in degrees. For a segment of no length atan2 gives 0, which
  // leaves a square dot.
  c.rotation = std::atan2(d.y, d.x) * 180.0f / std::numbers::pi_v<float>;
  c.color = color;
  commands_.push_back(std::move(c));
}

void DebugOverlay::Box(const Rect& r, Color color) {
  DrawCommand c;
  c.center = r.center();
  c.size = r.size;
  c.color = color;
  commands_.push_back(std::move(c));
}

float DebugOverlay::TextWidth(const std::string& text) const { return metrics_ ? metrics_->Width(text) : 0; }
float DebugOverlay::LineHeight() const { return metrics_ ? metrics_->lineHeight() : 0; }

void DebugOverlay::Text(std::string text, Vec2 topLeft, Color color) {
  // Without a font no text is added, and TextWidth and LineHeight give 0, so panels still get a
  // valid size.
  if (!metrics_) return;
  DrawCommand c;
  c.kind = DrawCommand::Kind::Text;
  c.font = font_.get();
  c.fontSize = static_cast<float>(metrics_->pixelSize());
  c.textSize = {metrics_->Width(text), metrics_->lineHeight()};
  c.size = c.textSize;
  c.center = topLeft + c.size * 0.5f;
  c.color = color;
  c.shadow = {0, 0, 0, 0.9f};
  c.lines = texts_.emplace_back(std::move(text));
  c.lineCount = 1;
  commands_.push_back(std::move(c));
}

size_t DebugOverlay::PanelRows(size_t lines) const {
  const float pad = std::round(4 * uiScale_);
  const auto fit =
      static_cast<size_t>(std::max(1.0f, (placement_.window.y - 2 * pad) / std::max(LineHeight(), 1.0f)));
  return std::max<size_t>(1, std::min(lines, fit));
}

// Lines that the window is too short for continue in the next column.
Vec2 DebugOverlay::PanelSize(const std::vector<std::pair<std::string, Color>>& lines) const {
  const float pad = std::round(4 * uiScale_);
  const size_t rows = PanelRows(lines.size());
  float width = 0, column = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    column = std::max(column, TextWidth(lines[i].first));
    // A column ends at its last row or at the last line, and the exchange resets its width for the
    // next. Widths 30, 50 and 20 in two rows with pad 4 add 54 and then 24; the final pad makes
    // 82.
    if ((i + 1) % rows == 0 || i + 1 == lines.size()) width += std::exchange(column, 0.0f) + pad;
  }
  return {width + pad, static_cast<float>(rows) * LineHeight() + 2 * pad};
}

void DebugOverlay::Panel(std::vector<std::pair<std::string, Color>> lines, Vec2 topLeft) {
  const float pad = std::round(4 * uiScale_);
  const Vec2 size = PanelSize(lines);
  // Negative when the panel is larger than the window. The inner max then pins the panel to the
  // top left and keeps the bounds of clamp in order, as it requires.
  const Vec2 room = placement_.window - size;
  const Vec2 at{std::clamp(topLeft.x, 0.0f, std::max(room.x, 0.0f)),
                std::clamp(topLeft.y, 0.0f, std::max(room.y, 0.0f))};
  Box({at, size}, kPanel);
  const size_t rows = PanelRows(lines.size());
  float x = at.x + pad, column = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    // Measured before the next statement moves the string away.
    column = std::max(column, TextWidth(lines[i].first));
    Text(std::move(lines[i].first), {x, at.y + pad + static_cast<float>(i % rows) * LineHeight()},
         lines[i].second);
    // Must wrap at the same rows as PanelSize, or the text would leave the box drawn for it.
    if ((i + 1) % rows == 0) x += std::exchange(column, 0.0f) + pad;
  }
}

void DebugOverlay::AddColliders(Engine& engine, const Camera& camera, bool bodies) {
  const PhysicsWorld* physics = engine.FindSystem<PhysicsWorld>();
  if (!physics) return;
  physics->ForEachOutline([&](const PhysicsWorld::Outline& o) {
    // Build calls this twice, and each pass takes one half of the outlines, so the bodies end up
    // above the level.
    if (o.onBody != bodies) return;
    const Color color = ColliderColor(*o.collider, o.onBody);
    const GameObject* object = o.collider->gameObject();
    if (o.shape == PhysicsWorld::Outline::Shape::Circle) {
      Vec2 last = ToWindow(camera, o.centre + Vec2{o.radius, 0});
      // Counts up to and including the last segment, whose end is back at the starting angle and
      // closes the circle.
      for (int i = 1; i <= kCircleSegments; ++i) {
        const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kCircleSegments;
        const Vec2 next = ToWindow(camera, o.centre + Vec2{std::cos(a), std::sin(a)} * o.radius);
        Line(last, next, color, object);
        last = next;
      }
      return;
    }
    const size_t n = o.points.size();
    // An edge is an open chain, so 4 points make 3 segments; a polygon of 4 points gets a fourth
    // one back to its start.
    const size_t segments = o.shape == PhysicsWorld::Outline::Shape::Edge ? n - 1 : n;
    for (size_t i = 0; i < segments; ++i)
      Line(ToWindow(camera, o.points[i]), ToWindow(camera, o.points[(i + 1) % n]), color, object);
  });
}

void DebugOverlay::AddLines(Engine& engine, const Camera& camera) {
  const DebugDraw* draw = engine.FindSystem<DebugDraw>();
  if (!draw) return;
  for (const DebugDraw::Line& l : draw->lines()) {
    const Vec2 a = ToWindow(camera, l.from), b = ToWindow(camera, l.to);
    Line(a, b, LineColor(l.kind));
    if (l.kind == DebugDraw::Kind::RayHit) {  // the point hit, so short rays still show
      const float dot = 3 * thickness_;
      Box({b - Vec2{dot, dot} * 0.5f, {dot, dot}}, LineColor(l.kind));
    }
  }
}

void DebugOverlay::AddNames(Engine& engine, const Camera& camera) {
  const Rect view = camera.ViewRect();
  for (const auto& o : engine.objects()) {
    // Hidden, dying and unnamed objects are skipped, as are those without a behaviour, which would
    // clutter the view with labels.
    if (o->destroyPending() || !o->activeInHierarchy() || o->name.empty() || !HasBehaviour(*o)) continue;
    const Vec2 at = o->transform().position().xy();
    if (!view.Contains(at)) continue;
    const Vec2 p = ToWindow(camera, at);
    // Under the object's origin (a body's feet), clear of its outline.
    Text(o->name, {p.x - TextWidth(o->name) * 0.5f, p.y + 2 * thickness_}, kName);
  }
}

void DebugOverlay::AddFields(Engine& engine, const Camera& camera, Vec2 pointer) {
  const PhysicsWorld* physics = engine.FindSystem<PhysicsWorld>();
  // A scale of zero or less has no inverse, and the next line divides by it.
  if (!physics || placement_.scale <= 0) return;
  const Vec2 world = camera.ScreenToWorldPoint((pointer - placement_.origin) * (1 / placement_.scale));
  std::vector<Collider*>& picked = recording_->picked;
  physics->CollidersAt(world, picked);
  // What moves and acts comes before the level it stands in (bodies, then zones), and
  // a small zone before a wide one around it, such as a scene's ambience.
  auto rank = [&](const Collider* c) {
    // Area is that of the drawn outline in window pixels, and pairs compare by group first: a body
    // at (0, 9000) comes before a trigger at (1, 100). Equal ranks keep the order the physics
    // gave.
    const Rect r = OutlineBounds(*c->gameObject()).value_or(Rect{});
    return std::pair(c->attachedRigidbody() ? 0 : c->isTrigger ? 1 : 2, r.size.x * r.size.y);
  };
  std::stable_sort(picked.begin(), picked.end(),
                   [&](const Collider* a, const Collider* b) { return rank(a) < rank(b); });
  GameObject* object = nullptr;
  // From each collider the search climbs through the parents to the nearest object with a
  // behaviour, so a collider on a child can show its parent. If none is found, the next collider
  // is tried.
  for (Collider* c : picked) {
    for (GameObject* o = c->gameObject(); o && !object;
         o = o->transform().parent() ? o->transform().parent()->gameObject() : nullptr)
      if (HasBehaviour(*o)) object = o;
    if (object) break;
  }
  if (!object) return;
  inspected_ = object;
  std::vector<std::pair<std::string, Color>> lines{{object->name, kName}};
  for (const auto& component : object->components()) {
    const Behaviour* b = component->As<Behaviour>();
    // Components that are not behaviours, or that have no type information to list fields from,
    // are left out.
    if (!b || !component->type()) continue;
    lines.emplace_back(component->type()->name + (b->enabled() ? "" : " (off)"), kHeading);
    for (const FieldInfo& field : component->type()->fields)
      lines.emplace_back("  " + field.name + " " + Shortened(ValueText(field.write(*component))), kPlain);
  }
  // Beside the object rather than over it, so its outline stays in sight.
  const float gap = std::round(12 * uiScale_);
  // A zone wider than that (a scene's ambience) gets the left edge below the HUD, which
  // keeps the middle of the view, where the camera holds the hero, clear.
  const std::optional<Rect> beside = OutlineBounds(*object);
  // In a window 1200 pixels wide this takes objects over 400 wide, and also those with no outline
  // to stand beside.
  if (!beside || beside->size.x > placement_.window.x / 3) {
    Panel(std::move(lines), {gap, placement_.window.y * 0.25f});
    return;
  }
  const float width = PanelSize(lines).x;
  // The right side is preferred. With gap 12, an outline ending at 1200 and a panel 150 wide would
  // reach 1362, past a 1280 window, so the panel goes to the left. Panel clamps whatever still
  // sticks out.
  const bool right = beside->max().x + gap + width <= placement_.window.x;
  Panel(std::move(lines), {right ? beside->max().x + gap : beside->min.x - gap - width, beside->min.y});
}

// What the colours mean, in one row at the bottom left.
void DebugOverlay::AddKey() {
  const std::pair<const char*, Color> key[] = {{"solid", kSolid},
                                               {"one-way", kOneWay},
                                               {"trigger", kTrigger},
                                               {"body", kBody},
                                               {"ray", LineColor(DebugDraw::Kind::RayHit)},
                                               {"cast", LineColor(DebugDraw::Kind::Cast)},
                                               {"ground normal", LineColor(DebugDraw::Kind::GroundNormal)}};
  const float pad = std::round(4 * uiScale_), margin = std::round(8 * uiScale_);
  float width = pad;
  // Must add the same step per label as the drawing loop below, so that the box fits its texts.
  for (const auto& [label, color] : key) width += TextWidth(label) + 2 * pad;
  const Vec2 size{width, LineHeight() + 2 * pad};
  const Vec2 at{margin, placement_.window.y - margin - size.y};
  Box({at, size}, kPanel);
  float x = at.x + 2 * pad;
  for (const auto& [label, color] : key) {
    Text(label, {x, at.y + pad}, color);
    x += TextWidth(label) + 2 * pad;
  }
}

void DebugOverlay::AddGraph() {
  const Recording& r = *recording_;
  const float bar = std::max(1.0f, std::round(2 * uiScale_));
  const float margin = std::round(8 * uiScale_);
  // One bar for each frame the ring can hold, so the graph keeps its width while it fills from the
  // right.
  const Vec2 size{bar * kGraphFrames, std::round(64 * uiScale_)};
  const Vec2 at = placement_.window - size - Vec2{margin, margin};
  graphRect_ = {at, size};
  Box(graphRect_, kPanel);
  // After 10 frames next and count are both 10, so the index runs over slots 0 to 9. When the ring
  // is full it starts at next, the oldest; adding kGraphFrames first keeps the unsigned
  // subtraction from wrapping.
  for (size_t i = 0; i < r.count; ++i) {
    // Oldest on the left, this frame at the right edge.
    const FrameTimings& t = r.history[(r.next + kGraphFrames - r.count + i) % kGraphFrames];
    const float x = at.x + size.x - static_cast<float>(r.count - i) * bar;
    float bottom = at.y + size.y;
    for (size_t phase = 0; phase < kFramePhaseCount && bottom > at.y; ++phase) {
      // Phases stack upwards, each cut to the room left, so a very long frame stops at the top. In
      // a graph 64 pixels high, 10 ms takes about 19.
      const float h = std::min(static_cast<float>(t.seconds[phase] / kGraphSpan) * size.y, bottom - at.y);
      // Slices under half a pixel are dropped without moving bottom, so the next phase closes the
      // gap.
      if (h < 0.5f) continue;
      Box({{x, bottom - h}, {bar, h}}, PhaseColor(phase));
      bottom -= h;
    }
  }
  // The 60 Hz budget: bars above the middle line missed it.
  Box({{at.x, at.y + size.y * 0.5f}, {size.x, 1}}, {1, 1, 1, 0.6f});
  // The table sits on top of the graph, sharing its right edge.
  AddProfile({at.x + size.x, at.y - margin * 0.5f});
}

void DebugOverlay::AddProfile(Vec2 bottomRight) {
  // A name column and three number columns, each number right-aligned in its column.
  const FrameProfiler& p = recording_->profiler;
  const float pad = std::round(4 * uiScale_), line = LineHeight();
  float nameWidth = TextWidth("whole frame");
  for (FramePhase phase : kFramePhases)
    nameWidth = std::max(nameWidth, TextWidth(std::string(FramePhaseName(phase))));
  // Sized for three digits before the point, so columns stay put as the values change.
  const float column = TextWidth("000.00") + 2 * pad;
  // The three extra rows are the heading, the whole frame and the frame count.
  const Vec2 size{nameWidth + 3 * column + 2 * pad,
                  static_cast<float>(kFramePhaseCount + 3) * line + 2 * pad};
  const Vec2 at = bottomRight - size;
  Box({at, size}, kPanel);
  float y = at.y + pad;
  // Each call moves y down one line, so the order of the calls is the order of the rows.
  auto row = [&](const std::string& name, const std::array<std::string, 3>& cells, Color color) {
    Text(name, {at.x + pad, y}, color);
    for (size_t i = 0; i < cells.size(); ++i) {
      const float right = at.x + pad + nameWidth + static_cast<float>(i + 1) * column;
      Text(cells[i], {right - TextWidth(cells[i]), y}, color);
    }
    y += line;
  };
  auto numbers = [](const FrameProfiler::Summary& s) {
    return std::array<std::string, 3>{Milliseconds(s.mean), Milliseconds(s.p99), Milliseconds(s.max)};
  };
  row("ms", {"mean", "p99", "max"}, kHeading);
  // Uses the same colours as the bars, which makes the table the graph's legend.
  for (FramePhase phase : kFramePhases)
    row(std::string(FramePhaseName(phase)), numbers(p.Of(phase)), PhaseColor(static_cast<size_t>(phase)));
  row("whole frame", numbers(p.OfWholeFrame()), kName);
  Text(std::to_string(p.frames()) + " frames since shown", {at.x + pad, y}, kPlain);
}

// Measures only what this Build has added so far; an object with no tagged lines gives no value.
std::optional<Rect> DebugOverlay::OutlineBounds(const GameObject& object) const {
  std::optional<Rect> bounds;
  for (const DrawCommand& c : commands_) {
    if (c.source.get() != &object) continue;
    const float radians = c.rotation * std::numbers::pi_v<float> / 180.0f;
    const float cs = std::fabs(std::cos(radians)), sn = std::fabs(std::sin(radians));
    // Half the upright box around a turned one: a 10 by 2 line at 90 degrees gives {1, 5}. The
    // absolute cosine and sine make it hold for every angle.
    const Vec2 half{(cs * c.size.x + sn * c.size.y) * 0.5f, (sn * c.size.x + cs * c.size.y) * 0.5f};
    const Rect r{c.center - half, half * 2};
    bounds = bounds ? Rect::Union(*bounds, r) : r;
  }
  return bounds;
}
