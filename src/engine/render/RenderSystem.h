#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ComponentList.h"
#include "engine/core/EngineSystem.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/TextLayout.h"

class SpriteRenderer;
class SkeletonRenderer;
class ParticleEmitter;
class UIElement;
class UIText;
class Font;
class Camera;

// Collects every frame's picture for the backend: the main camera's view of the sprite
// renderers, cut-out skeletons and particles, then the UI canvases. It also simulates
// the particles (on game time) and tells behaviours when their object's renderers enter
// or leave the view. The backend is headless until the game sets a real one.
class RenderSystem : public EngineSystem {
 public:
  RenderSystem();
  ~RenderSystem() override;

  void SetBackend(std::unique_ptr<RenderBackend> backend);
  RenderBackend& backend() { return *backend_; }
  Vec2 screenSize() const;

  // How much of each screen edge a notch or rounded corners may hide, as a share of the
  // screen's width (left, right) or height (top, bottom); the UI keeps inside the rest.
  struct SafeInsets {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const SafeInsets&) const = default;
  };
  // Clamped so that at least half the screen stays usable.
  void SetSafeInsets(SafeInsets insets);
  SafeInsets safeInsets() const { return safeInsets_; }

  void Add(SpriteRenderer* r);
  void Add(SkeletonRenderer* r);
  void Add(ParticleEmitter* e);
  void Add(UIElement* e);
  // The film to draw over the next frame; asked for anew every frame.
  void ShowVideo(const VideoPicture* picture) { video_ = picture; }

  void RunPhase(FramePhase phase, float gameDt) override;
  void SetAsideRoom(const TemplatePool& copies) override;

  const DrawList& lastFrame() const { return frame_; }
  // The images of every sprite, particle and UI picture there is, shown or not, each
  // once in the order first met: what the coming frames draw, for a front end to read
  // before it can draw.
  std::vector<std::string> ImagesInUse();

 private:
  void SimulateParticles(float gameDt);
  void TrackVisibility();
  void Render();
  void CollectWorld(const Camera& camera);
  void CollectUI();
  // Lines, size and font of a text on the screen (c's rectangle is already placed); the
  // lines go to the end of lineStore_.
  void LayOutText(const UIText& text, float pixelsPerUnit, DrawCommand& c);
  std::shared_ptr<const Font> DefaultFont();

  std::unique_ptr<RenderBackend> backend_;
  ComponentList<SpriteRenderer> sprites_;
  ComponentList<SkeletonRenderer> skeletons_;
  ComponentList<ParticleEmitter> emitters_;
  ComponentList<UIElement> elements_;
  DrawList frame_;
  const VideoPicture* video_ = nullptr;
  std::shared_ptr<const Font> defaultFont_;
  bool defaultFontTried_ = false;
  SafeInsets safeInsets_;
  // Reused every frame: commands with their sort keys before sorting.
  struct WorldItem;
  struct UIItem;
  std::vector<WorldItem> worldItems_;
  std::vector<UIItem> uiItems_;
  std::vector<DrawCommand> pending_;
  // A pending command's text and its laid-out lines (their place in lineStore_).
  struct PendingText {
    const std::string* words = nullptr;
    size_t linesAt = 0, linesLength = 0;
  };
  std::vector<PendingText> pendingTexts_;
  std::vector<FontMetrics::Line> wrapped_;
  std::string lineStore_;
};
