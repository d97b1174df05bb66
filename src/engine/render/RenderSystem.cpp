/*
 * Turns the registered sprites, emitters and UI elements into one back-to-front DrawList per frame
 * and hands it to the backend. Components register through Add; RunPhase then moves particles,
 * sends visibility callbacks or renders, as the phase asks. World and UI collection both put
 * commands into pending_ as they come, sort small items of key and index, and move the commands
 * into frame_ in sorted order. They share pending_, so one must finish before the other starts.
 * The scratch vectors and frame_ keep their storage between frames.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "engine/camera/Camera.h"
#include "engine/content/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/HeadlessRender.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SkeletonRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"

void RenderSystem::Add(SpriteRenderer* r) { sprites_.Add(r); }
void RenderSystem::Add(SkeletonRenderer* r) { skeletons_.Add(r); }
void RenderSystem::Add(ParticleEmitter* e) { emitters_.Add(e); }

// Every emitter made, the copies' too (they are made), may burst once switched on.
void RenderSystem::SetAsideRoom(const TemplatePool&) {
  emitters_.ForEach([](ParticleEmitter& e) { e.SetAsideRoom(); });
}
void RenderSystem::Add(UIElement* e) { elements_.Add(e); }

namespace {

// Back to front: layer, order, a part's order inside its skeleton, then farther (higher z) first.
struct WorldKey {
  int layer, order, part;
  float z;
  bool operator<(const WorldKey& o) const {
    return std::tie(layer, order, part) < std::tie(o.layer, o.order, o.part) ||
           (std::tie(layer, order, part) == std::tie(o.layer, o.order, o.part) && z > o.z);
  }
};

// Judges the object only, not whether the component is enabled; collection tests
// isActiveAndEnabled as well.
bool Drawable(const Component& c) {
  return c.gameObject() && c.gameObject()->activeInHierarchy() && !c.gameObject()->destroyPending();
}

void Notify(GameObject* object, bool visible) {
  // Disabled behaviours hear it too: waking up when seen is what some of them are for.
  // By index: a callback may add components.
  for (size_t i = 0; i < object->components().size(); ++i) {
    auto* b = object->components()[i]->As<Behaviour>();
    if (!b) continue;
    if (visible)
      b->OnBecameVisible();
    else
      b->OnBecameInvisible();
  }
}

template <class R>
void UpdateVisibility(R& renderer, const Rect& view) {
  // A renderer whose madeInFrame is the current frame waits for a later one. An inactive or dying
  // object is passed over with its flag unchanged, so no callback is sent for it here.
  if (!Drawable(renderer) || renderer.visibility.madeInFrame >= Time::frameCount()) return;
  const bool now = renderer.WorldBounds().Overlaps(view);
  if (now == renderer.visibility.visible) return;
  // Stored before the callbacks run, so code in them that reads the flag sees the new state.
  renderer.visibility.visible = now;
  Notify(renderer.gameObject(), now);
}

Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

// A command's place in the draw order; the place in collection order breaks ties, so
// the sort is stable without the temporary buffer a stable sort allocates.
struct RenderSystem::WorldItem {
  WorldKey key;
  uint32_t index;
  bool operator<(const WorldItem& o) const { return key < o.key || (!(o.key < key) && index < o.index); }
};
struct RenderSystem::UIItem {
  // Points at the element's own DrawKey instead of copying it, so the keys must not change until
  // the sort is done. Vectors compare number by number, a prefix first: {0, 2} is drawn before {0,
  // 2, 1}, and that before {0, 3}.
  const std::vector<long>* key;
  uint32_t index;
  bool operator<(const UIItem& o) const { return *key < *o.key || (*key == *o.key && index < o.index); }
};

namespace {
// Room for a busy screen's commands and texts, so that a frame showing more than any
// before it still allocates nothing.
constexpr size_t kCommands = 2048, kTextCharacters = 8192, kLines = 256;
}  // namespace

// Starting with a recording backend means backend_ is never null, which screenSize and Render rely
// on; SetBackend ignores null to keep it so.
RenderSystem::RenderSystem() : backend_(std::make_unique<HeadlessRender>()) {
  frame_.Reserve(kCommands, kTextCharacters);
  worldItems_.reserve(kCommands);
  uiItems_.reserve(kCommands);
  pending_.reserve(kCommands);
  pendingTexts_.reserve(kCommands);
  wrapped_.reserve(kLines);
  lineStore_.reserve(kTextCharacters);
}

// Defined here because destroying the vectors of WorldItem and UIItem needs their full types.
RenderSystem::~RenderSystem() = default;

// Names each texture once, in the order found. Disabled and inactive components count too, since
// the walk does not filter them.
std::vector<std::string> RenderSystem::ImagesInUse() {
  std::vector<std::string> images;
  const auto add = [&](const std::shared_ptr<Sprite>& sprite) {
    if (sprite && std::find(images.begin(), images.end(), sprite->texture) == images.end())
      images.push_back(sprite->texture);
  };
  sprites_.ForEach([&](SpriteRenderer& r) { add(r.sprite); });
  emitters_.ForEach([&](ParticleEmitter& e) { add(e.sprite); });
  elements_.ForEach([&](UIElement& e) {
    if (const auto* image = e.As<UIImage>()) add(image->sprite);
  });
  return images;
}

void RenderSystem::SetBackend(std::unique_ptr<RenderBackend> backend) {
  if (backend) backend_ = std::move(backend);
}

Vec2 RenderSystem::screenSize() const {
  return {static_cast<float>(backend_->ScreenWidth()), static_cast<float>(backend_->ScreenHeight())};
}

void RenderSystem::SetSafeInsets(SafeInsets insets) {
  // Capped at a quarter, so two opposite sides together take at most half: 0.4 becomes 0.25 and
  // -0.1 becomes 0. NaN and infinity become 0 rather than the cap.
  const auto share = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 0.25f) : 0.0f; };
  safeInsets_ = {share(insets.left), share(insets.top), share(insets.right), share(insets.bottom)};
}

void RenderSystem::RunPhase(FramePhase phase, float gameDt) {
  if (phase == FramePhase::Particles)
    SimulateParticles(gameDt);
  else if (phase == FramePhase::Visibility)
    TrackVisibility();
  else if (phase == FramePhase::Render)
    Render();
}

void RenderSystem::SimulateParticles(float gameDt) {
  emitters_.ForEach([&](ParticleEmitter& e) {
    if (e.isActiveAndEnabled()) e.Simulate(gameDt);
  });
}

void RenderSystem::TrackVisibility() {
  const Camera* camera = Camera::main();
  // Without a main camera the flags keep their last values and no callback is sent.
  if (!camera) return;
  const Rect view = camera->ViewRect();
  sprites_.ForEach([&](SpriteRenderer& r) { UpdateVisibility(r, view); });
  skeletons_.ForEach([&](SkeletonRenderer& r) { UpdateVisibility(r, view); });
  emitters_.ForEach([&](ParticleEmitter& r) { UpdateVisibility(r, view); });
}

void RenderSystem::Render() {
  frame_.Clear();
  frame_.screenWidth = backend_->ScreenWidth();
  frame_.screenHeight = backend_->ScreenHeight();
  frame_.cursorVisible = Input::CursorVisible();
  const Camera* camera = Camera::main();
  frame_.camera = {};
  // With no camera the world list stays empty, but the UI is still collected and drawn.
  if (camera) {
    frame_.camera = {true, camera->position(), camera->orthographicSize, camera->backgroundColor};
    CollectWorld(*camera);
  }
  CollectUI();
  // The picture serves one frame: video_ is null afterwards and has to be set again before the
  // next Render to keep a film on the screen.
  frame_.video = std::exchange(video_, nullptr);
  backend_->Draw(frame_);
}

void RenderSystem::CollectWorld(const Camera& camera) {
  const Rect view = camera.ViewRect();
  const float ppu = camera.PixelsPerUnit();
  auto& keyed = worldItems_;
  keyed.clear();
  pending_.clear();
  auto add = [&](const WorldKey& key, DrawCommand&& c) {
    // An index, not a pointer, because pending_ may move its commands as it grows.
    keyed.push_back({key, static_cast<uint32_t>(pending_.size())});
    pending_.push_back(std::move(c));
  };

  sprites_.ForEach([&](SpriteRenderer& r) {
    if (!r.sprite || !r.isActiveAndEnabled() || !Drawable(r)) return;
    bool hidden = false;
    // Skeleton() fills in hidden, so it has to run before the test below.
    const SkeletonRenderer* skeleton = r.Skeleton(hidden);
    const Rect bounds = r.WorldBounds();
    if (hidden || !bounds.Overlaps(view)) return;
    const Transform& t = r.transform();
    const Vec3 scale = t.lossyScale();
    const Sprite& s = *r.sprite;
    DrawCommand c;
    c.kind = DrawCommand::Kind::Sprite;
    c.source = r.gameObject();
    c.sprite = &s;
    c.srcW = s.width;
    c.srcH = s.height;
    const Vec2 mirror{r.flipX ? -1.0f : 1.0f, r.flipY ? -1.0f : 1.0f};
    // The offset from the pivot to the middle of the frame, in the object's own units. A sprite 2
    // units high with pivot {0.5, 0} gives {0, 1}; flipY turns that into {0, -1}, so the picture
    // mirrors about its pivot and not about its middle.
    const Vec2 middle{(0.5f - s.pivot.x) * s.worldSize().x * mirror.x,
                      (0.5f - s.pivot.y) * s.worldSize().y * mirror.y};
    c.center = camera.WorldToScreenPoint(t.TransformPoint(middle));
    c.size = {s.worldSize().x * std::fabs(scale.x) * ppu, s.worldSize().y * std::fabs(scale.y) * ppu};
    // World angles run counter-clockwise and a command's clockwise, so 30 becomes -30.
    c.rotation = -t.rotation();
    // The size above drops the scale's sign, so a negative scale has to show as a flip; together
    // with flipX the two cancel out.
    c.flipX = r.flipX != (scale.x < 0);
    c.flipY = r.flipY != (scale.y < 0);
    c.color = r.color;
    // A skeleton's part takes layer and order from the skeleton, and its own sortingOrder counts
    // only after those. Parts 1 and 20 of a skeleton with order 5 both come before anything of
    // order 6 in that layer. The part's own sortingLayer is not used.
    const WorldKey key = skeleton
                             ? WorldKey{static_cast<int>(skeleton->sortingLayer), skeleton->sortingOrder,
                                        r.sortingOrder, t.position().z}
                             : WorldKey{static_cast<int>(r.sortingLayer), r.sortingOrder, 0, t.position().z};
    add(key, std::move(c));
  });

  emitters_.ForEach([&](ParticleEmitter& e) {
    if (!e.isActiveAndEnabled() || !Drawable(e)) return;
    // One key serves all of the emitter's particles, so the collection index decides among them
    // and later ones are drawn over earlier ones.
    const WorldKey key{static_cast<int>(e.sortingLayer), e.sortingOrder, 0, e.transform().position().z};
    // A particle's size is its height and the width follows the sprite's shape: 64 by 32 pixels at
    // size 0.5 gives 1 by 0.5 units. The max avoids dividing by a height of zero.
    const float aspect =
        e.sprite ? static_cast<float>(e.sprite->width) / static_cast<float>(std::max(e.sprite->height, 1))
                 : 1.0f;
    for (const ParticleEmitter::Particle& p : e.particles()) {
      const float size = e.SizeOf(p);
      if (!Rect{p.position - Vec2{size, size} * 0.5f, {size, size}}.Overlaps(view)) continue;
      DrawCommand c;
      c.kind = DrawCommand::Kind::Particle;
      c.source = e.gameObject();
      c.sprite = e.sprite.get();
      c.srcW = e.sprite ? e.sprite->width : 0;
      c.srcH = e.sprite ? e.sprite->height : 0;
      c.center = camera.WorldToScreenPoint(p.position);
      c.size = {size * aspect * ppu, size * ppu};
      c.color = e.ColorOf(p);
      add(key, std::move(c));
    }
  });

  std::sort(keyed.begin(), keyed.end());
  // Each command has exactly one item, so none is moved from twice.
  for (const WorldItem& item : keyed) frame_.world.push_back(std::move(pending_[item.index]));
}

namespace {

// Shrinks rect along with the source pixels, so it must run before the caller takes centre and
// size from rect. The kept part then stays against its edge and is not squeezed towards the
// middle.
void FillImage(const UIImage& image, DrawCommand& c, Rect& rect) {
  const Sprite* s = image.sprite.get();
  c.sprite = s;
  c.srcW = s ? s->width : 0;
  c.srcH = s ? s->height : 0;
  const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
  if (image.fillMethod == UIImage::FillMethod::Horizontal) {
    rect.size.x *= fill;  // kept from the left
    c.srcW = static_cast<int>(std::lround(static_cast<float>(c.srcW) * fill));
  } else if (image.fillMethod == UIImage::FillMethod::Vertical) {
    rect.size.y *= fill;  // kept from the bottom, which is the end of the frame's rows
    const int kept = static_cast<int>(std::lround(static_cast<float>(c.srcH) * fill));
    // Rows count from the top, so the bottom part starts late: 40 rows at a fill of 0.25 keep 10,
    // from row 30 on.
    c.srcY = c.srcH - kept;
    c.srcH = kept;
  }
}

constexpr const char* kDefaultFont = "fonts/game.ttf";

float Widest(std::string_view text, const std::vector<FontMetrics::Line>& lines, const FontMetrics& metrics) {
  float widest = 0;
  for (const auto& line : lines)
    widest = std::max(widest, metrics.Width(text.substr(line.start, line.length)));
  return widest;
}

bool Fits(std::string_view text, const std::vector<FontMetrics::Line>& lines, const FontMetrics& metrics,
          Vec2 box) {
  return static_cast<float>(lines.size()) * metrics.lineHeight() <= box.y &&
         Widest(text, lines, metrics) <= box.x;
}

}  // namespace

std::shared_ptr<const Font> RenderSystem::DefaultFont() {
  if (!defaultFontTried_) {
    // Set before the attempt, so a failed load is logged once and later calls return null without
    // trying again.
    defaultFontTried_ = true;
    std::string error;
    defaultFont_ = Assets::Get<Font>(kDefaultFont, error);
    if (!defaultFont_) Log::Write(error + "; text without a font of its own is not drawn");
  }
  return defaultFont_;
}

// Needs c.size to hold the box in screen pixels already. The lines go to the end of lineStore_;
// c.text and c.lines are left for CollectUI to set once the list can keep the characters.
void RenderSystem::LayOutText(const UIText& text, float pixelsPerUnit, DrawCommand& c) {
  c.kind = DrawCommand::Kind::Text;
  c.alignment = static_cast<int>(text.alignment);
  c.verticalAlignment = static_cast<int>(text.verticalAlignment);
  c.outline = text.outlineColor;
  c.shadow = text.shadowColor;
  const std::shared_ptr<const Font> font = text.font ? text.font : DefaultFont();
  int size = SnapFontSize(text.fontSize * pixelsPerUnit);
  c.fontSize = static_cast<float>(size);
  const FontMetrics* metrics = FontMetrics::For(font, size);
  // The command stays in the list with no font and a lineCount of 0, which means nothing to draw.
  if (!metrics) return;
  auto& lines = wrapped_;
  lines.clear();
  metrics->Wrap(text.text, c.size.x, lines);
  // Goes down one grid step at a time and wraps afresh, as line breaks depend on the glyph size.
  // From three steps it can try two and one, but nothing lower. If even the smallest does not fit,
  // that last layout is used as it is.
  while (text.shrinkToFit && size > kFontGrid && !Fits(text.text, lines, *metrics, c.size)) {
    const FontMetrics* smaller = FontMetrics::For(font, size - kFontGrid);
    // Checked before size changes, so size, metrics and lines still belong together when the loop
    // ends here.
    if (!smaller) break;
    size -= kFontGrid;
    metrics = smaller;
    lines.clear();
    metrics->Wrap(text.text, c.size.x, lines);
  }
  c.font = font.get();
  c.fontSize = static_cast<float>(size);
  c.textSize = {Widest(text.text, lines, *metrics), static_cast<float>(lines.size()) * metrics->lineHeight()};
  c.lineCount = static_cast<int>(lines.size());
  for (size_t k = 0; k < lines.size(); ++k) {
    // Separators go only between lines, as ForEachLine expects: "Hello" and "you" take 9
    // characters with a lineCount of 2.
    if (k > 0) lineStore_ += '\n';
    lineStore_.append(text.text, lines[k].start, lines[k].length);
  }
}

void RenderSystem::CollectUI() {
  const Vec2 screen = screenSize();
  auto& keyed = uiItems_;
  keyed.clear();
  pending_.clear();
  pendingTexts_.clear();
  lineStore_.clear();
  elements_.ForEach([&](UIElement& e) {
    const Canvas* canvas = e.canvas();
    if (!e.isActiveAndEnabled() || !Drawable(e) || !canvas || !canvas->enabled()) return;
    Rect rect = e.CanvasRect(screen);
    DrawCommand c;
    c.source = e.gameObject();
    c.color = e.color;
    // The tint multiplies every channel, alpha included: 0.8 under a disabled 0.5 gives 0.4.
    if (auto* button = e.GetComponent<UIButton>(); button && !button->interactable)
      c.color = Times(c.color, button->disabledColor);
    PendingText words;
    if (auto* image = e.As<UIImage>()) {
      c.kind = DrawCommand::Kind::Image;
      FillImage(*image, c, rect);
    }
    const float scale = canvas->ScaleFor(screen);
    c.center = canvas->ToScreen(rect.center(), screen);
    c.size = rect.size * scale;
    if (auto* text = e.As<UIText>()) {
      // The place in lineStore_ is kept as an offset, since later texts may make the store grow
      // and move. After a first text of 9 characters, the second starts at 9.
      words = {&text->text, lineStore_.size()};
      LayOutText(*text, scale * std::fabs(e.transform().lossyScale().y), c);
      words.linesLength = lineStore_.size() - words.linesAt;
    }
    c.rotation = -e.CanvasRotation();
    c.flipX = e.flippedX();
    c.flipY = e.flippedY();
    keyed.push_back({&e.DrawKey(), static_cast<uint32_t>(pending_.size())});
    pending_.push_back(std::move(c));
    // Added for every element, with a null words pointer when it is not a text, so one index fits
    // both pending_ and pendingTexts_.
    pendingTexts_.push_back(words);
  });
  std::sort(keyed.begin(), keyed.end());
  for (const UIItem& item : keyed) {
    // The command must be in frame_.ui before its texts are kept. The second KeepText may move the
    // characters of the first, and it repoints only commands already in the frame's lists; a view
    // held elsewhere would be left dangling.
    DrawCommand& c = frame_.ui.emplace_back(std::move(pending_[item.index]));
    if (const PendingText& words = pendingTexts_[item.index]; words.words) {
      c.text = frame_.KeepText(*words.words);
      c.lines = frame_.KeepText(std::string_view(lineStore_).substr(words.linesAt, words.linesLength));
    }
  }
}
