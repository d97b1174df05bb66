#pragma once
#include "engine/core/ComponentList.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"
#include "engine/core/Vec.h"

class UIButton;

// Routes pointer clicks to UI buttons. The pointer's position arrives with each input
// frame as the values "PointerX" and "PointerY", in screen pixels from the top-left;
// pointer button 0 is "Mouse0". Runs on real frames, so menus work at time scale 0.
class UIEventSystem : public EngineSystem {
 public:
  static constexpr const char* kPointerX = "PointerX";
  static constexpr const char* kPointerY = "PointerY";

  int order() const override { return 50; }
  void Add(UIButton* button);
  void LateFrame(float gameDt) override;

  // The topmost interactable button under a screen point, or none.
  UIButton* ButtonAt(Vec2 screenPoint);

 private:
  ComponentList<UIButton> buttons_;
  Ref<UIButton> pressed_;
};
