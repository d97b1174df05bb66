#pragma once
#include "engine/core/ComponentList.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"
#include "engine/core/Vec.h"

class UIButton;

// Routes pointer clicks to UI buttons. The pointer's position arrives with each input
// frame as the values "PointerX" and "PointerY", in screen pixels from the top-left;
// pointer button 0 is "Mouse0". Runs in the input phase, before the ticks, on real
// frames, so menus work at time scale 0.
class UIEventSystem : public EngineSystem {
 public:
  static constexpr const char* kPointerX = "PointerX";
  static constexpr const char* kPointerY = "PointerY";

  void Add(UIButton* button);
  void RunPhase(FramePhase phase, float gameDt) override;

  // The topmost interactable button under a screen point, or none.
  UIButton* ButtonAt(Vec2 screenPoint);

 private:
  ComponentList<UIButton> buttons_;
  Ref<UIButton> pressed_;
};
