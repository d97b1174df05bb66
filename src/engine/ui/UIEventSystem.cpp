/*
 * Turns pointer presses and releases into button clicks. In the input phase a press stores the
 * button under the pointer in pressed_, and a release looks again and clicks if it finds the same
 * one.
 */
#include "engine/ui/UIEventSystem.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIElement.h"

void UIEventSystem::Add(UIButton* button) { buttons_.Add(button); }

UIButton* UIEventSystem::ButtonAt(Vec2 screenPoint) {
  auto* render = Engine::Get().FindSystem<RenderSystem>();
  const Vec2 screen = render ? render->screenSize() : Vec2{1920, 1080};
  UIButton* best = nullptr;
  const std::vector<long>* bestKey = nullptr;
  buttons_.ForEach([&](UIButton& b) {
    const UIElement* graphic = b.GetComponent<UIElement>();
    if (!b.interactable || !b.isActiveAndEnabled() || !graphic || !graphic->isActiveAndEnabled()) return;
    const Canvas* canvas = graphic->canvas();
    if (!canvas || !canvas->isActiveAndEnabled()) return;
    if (!graphic->CanvasRect(screen).Contains(canvas->FromScreen(screenPoint, screen))) return;
    const std::vector<long>& key = graphic->DrawKey();
    // Keys compare element by element: {0, 2, 1} beats {0, 2}, so a child wins over its parent.
    // bestKey points at the graphic's own key, not a copy.
    if (!best || *bestKey <= key) {  // the one drawn last is on top
      best = &b;
      bestKey = &key;
    }
  });
  return best;
}

void UIEventSystem::RunPhase(FramePhase phase, float) {
  if (phase != FramePhase::Input) return;
  const Input& input = Engine::Get().input;
  const Vec2 pointer{input.current().Get(kPointerX), input.current().Get(kPointerY)};
  // Handled before the release, so a press and release within one frame still click. A press on
  // empty space stores none.
  if (input.ButtonDown("Mouse0")) pressed_ = ButtonAt(pointer);
  if (!input.ButtonUp("Mouse0")) return;
  UIButton* released = ButtonAt(pointer);
  // The null test matters: pressing and releasing on empty space would otherwise compare equal.
  if (released && released == pressed_.get()) released->Click();
  pressed_.reset();
}
