#pragma once
#include <array>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/FramePhase.h"
#include "engine/core/FrameProfiler.h"
#include "engine/render/RenderBackend.h"

class Camera;
class Collider;
class Engine;
class Font;
class FontMetrics;

// The developer's view over the game (F3, --debug), drawn at the window's own resolution:
// every collider in the colour of its kind (level solid, one-way plank, trigger zone,
// moving body), the frame's rays and shape casts with the normals they met, the kinematic
// bodies' ground normals, the names of objects with behaviours, the designer fields of the
// behaviours under the pointer, and the last frames' time by phase over the profile of
// every frame since it was shown. Hidden, it records nothing and keeps no storage.
class DebugOverlay {
 public:
  static constexpr size_t kGraphFrames = 120;

  // Where the game's virtual screen lands in the window: window = origin + virtual * scale.
  struct Placement {
    Vec2 origin;
    float scale = 1;
    Vec2 window;  // the window's size in pixels
  };

  DebugOverlay();
  ~DebugOverlay();

  bool shown() const { return recording_ != nullptr; }
  // Also switches the engine's line recording (DebugDraw) on or off.
  void SetShown(Engine& engine, bool shown);
  // After every frame: keeps the frame's phase timings while shown.
  void AfterFrame(const Engine& engine);
  // The picture for the frame just run, in window pixels; empty while hidden.
  // pointer: in window pixels, when there is one.
  const std::vector<DrawCommand>& Build(Engine& engine, const Placement& placement,
                                        std::optional<Vec2> pointer);

  // Where the last picture outlined the object's colliders, and where its frame graph
  // went, in window pixels (screenshot checks).
  std::optional<Rect> OutlineBounds(const GameObject& object) const;
  Rect graphRect() const { return graphRect_; }
  // The object whose fields the last picture listed, if any.
  const GameObject* inspected() const { return inspected_.get(); }
  const FrameProfiler* profile() const;

 private:
  struct Recording;
  void AddColliders(Engine& engine, const Camera& camera, bool bodies);
  void AddLines(Engine& engine, const Camera& camera);
  void AddNames(Engine& engine, const Camera& camera);
  void AddFields(Engine& engine, const Camera& camera, Vec2 pointer);
  void AddGraph();
  void AddKey();
  void AddProfile(Vec2 bottomRight);
  Vec2 ToWindow(const Camera& camera, Vec2 world) const;
  void Line(Vec2 a, Vec2 b, Color color, const GameObject* source = nullptr);
  void Box(const Rect& r, Color color);
  float TextWidth(const std::string& text) const;
  float LineHeight() const;
  void Text(std::string text, Vec2 topLeft, Color color);
  size_t PanelRows(size_t lines) const;
  Vec2 PanelSize(const std::vector<std::pair<std::string, Color>>& lines) const;
  // Lines of text on a dark box, kept inside the window.
  void Panel(std::vector<std::pair<std::string, Color>> lines, Vec2 topLeft);

  std::unique_ptr<Recording> recording_;
  std::vector<DrawCommand> commands_;
  std::deque<std::string> texts_;  // the commands' lines: a deque's strings stay where they are
  std::shared_ptr<const Font> font_;
  const FontMetrics* metrics_ = nullptr;
  Placement placement_;
  float thickness_ = 1;  // of lines, in window pixels
  float uiScale_ = 1;    // panels grow with the window
  Rect graphRect_;
  Ref<GameObject> inspected_;
};
