#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/render/HeadlessRender.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SkeletonRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"

void RenderSystem::Add(SpriteRenderer* r) { sprites_.Add(r); }
void RenderSystem::Add(SkeletonRenderer* r) { skeletons_.Add(r); }
void RenderSystem::Add(ParticleEmitter* e) { emitters_.Add(e); }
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

bool Drawable(const Component& c) {
  return c.gameObject() && c.gameObject()->activeInHierarchy() && !c.gameObject()->destroyPending();
}

// The nearest skeleton above a sprite part, and whether any skeleton above hides it.
const SkeletonRenderer* SkeletonOf(const GameObject* o, bool& hidden) {
  const SkeletonRenderer* nearest = nullptr;
  hidden = false;
  for (; o; o = o->parent())
    if (auto* s = o->GetComponent<SkeletonRenderer>()) {
      if (!nearest) nearest = s;
      hidden = hidden || !s->enabled();
    }
  return nearest;
}

void Notify(GameObject* object, bool visible) {
  // Disabled behaviours hear it too: waking up when seen is what some of them are for.
  for (Behaviour* b : object->GetComponents<Behaviour>()) {
    if (visible)
      b->OnBecameVisible();
    else
      b->OnBecameInvisible();
  }
}

template <class R>
void UpdateVisibility(R& renderer, const Rect& view) {
  if (!Drawable(renderer) || renderer.visibility.madeInFrame >= Time::frameCount()) return;
  const bool now = renderer.WorldBounds().Overlaps(view);
  if (now == renderer.visibility.visible) return;
  renderer.visibility.visible = now;
  Notify(renderer.gameObject(), now);
}

Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

struct RenderSystem::WorldItem {
  WorldKey key;
  DrawCommand command;
};
struct RenderSystem::UIItem {
  std::vector<long> key;
  DrawCommand command;
};

RenderSystem::RenderSystem() : backend_(std::make_unique<HeadlessRender>()) {}

RenderSystem::~RenderSystem() = default;

void RenderSystem::SetBackend(std::unique_ptr<RenderBackend> backend) {
  if (backend) backend_ = std::move(backend);
}

Vec2 RenderSystem::screenSize() const {
  return {static_cast<float>(backend_->ScreenWidth()), static_cast<float>(backend_->ScreenHeight())};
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
  if (camera) {
    frame_.camera = {true, camera->position(), camera->orthographicSize, camera->backgroundColor};
    CollectWorld(*camera);
  }
  CollectUI();
  backend_->Draw(frame_);
}

void RenderSystem::CollectWorld(const Camera& camera) {
  const Rect view = camera.ViewRect();
  const float ppu = camera.PixelsPerUnit();
  auto& keyed = worldItems_;
  keyed.clear();

  sprites_.ForEach([&](SpriteRenderer& r) {
    if (!r.sprite || !r.isActiveAndEnabled() || !Drawable(r)) return;
    bool hidden = false;
    const SkeletonRenderer* skeleton = SkeletonOf(r.gameObject(), hidden);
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
    const Vec2 middle{(0.5f - s.pivot.x) * s.worldSize().x * mirror.x,
                      (0.5f - s.pivot.y) * s.worldSize().y * mirror.y};
    c.center = camera.WorldToScreenPoint(t.TransformPoint(middle));
    c.size = {s.worldSize().x * std::fabs(scale.x) * ppu, s.worldSize().y * std::fabs(scale.y) * ppu};
    c.rotation = -t.rotation();
    c.flipX = r.flipX != (scale.x < 0);
    c.flipY = r.flipY != (scale.y < 0);
    c.color = r.color;
    const WorldKey key = skeleton
                             ? WorldKey{static_cast<int>(skeleton->sortingLayer), skeleton->sortingOrder,
                                        r.sortingOrder, t.position().z}
                             : WorldKey{static_cast<int>(r.sortingLayer), r.sortingOrder, 0, t.position().z};
    keyed.push_back({key, std::move(c)});
  });

  emitters_.ForEach([&](ParticleEmitter& e) {
    if (!e.isActiveAndEnabled() || !Drawable(e)) return;
    const WorldKey key{static_cast<int>(e.sortingLayer), e.sortingOrder, 0, e.transform().position().z};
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
      keyed.push_back({key, std::move(c)});
    }
  });

  std::stable_sort(keyed.begin(), keyed.end(), [](auto& a, auto& b) { return a.key < b.key; });
  for (auto& item : keyed) frame_.world.push_back(std::move(item.command));
}

namespace {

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
    c.srcY = c.srcH - kept;
    c.srcH = kept;
  }
}

}  // namespace

void RenderSystem::CollectUI() {
  const Vec2 screen = screenSize();
  auto& keyed = uiItems_;
  keyed.clear();
  elements_.ForEach([&](UIElement& e) {
    const Canvas* canvas = e.canvas();
    if (!e.isActiveAndEnabled() || !Drawable(e) || !canvas || !canvas->enabled()) return;
    Rect rect = e.CanvasRect(screen);
    DrawCommand c;
    c.source = e.gameObject();
    c.color = e.color;
    if (auto* button = e.GetComponent<UIButton>(); button && !button->interactable)
      c.color = Times(c.color, button->disabledColor);
    if (auto* text = dynamic_cast<const UIText*>(&e)) {
      c.kind = DrawCommand::Kind::Text;
      c.text = text->text;
      c.font = text->font.get();
      c.fontSize = text->fontSize * canvas->ScaleFor(screen) * std::fabs(e.transform().lossyScale().y);
      c.alignment = static_cast<int>(text->alignment);
    } else if (auto* image = dynamic_cast<const UIImage*>(&e)) {
      c.kind = DrawCommand::Kind::Image;
      FillImage(*image, c, rect);
    }
    const float scale = canvas->ScaleFor(screen);
    c.center = canvas->ToScreen(rect.center(), screen);
    c.size = rect.size * scale;
    c.rotation = -e.CanvasRotation();
    c.flipX = e.flippedX();
    c.flipY = e.flippedY();
    keyed.push_back({e.DrawKey(), std::move(c)});
  });
  std::stable_sort(keyed.begin(), keyed.end(), [](auto& a, auto& b) { return a.key < b.key; });
  for (auto& item : keyed) frame_.ui.push_back(std::move(item.command));
}
