#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIText.h"

// A second press before a step that cannot be undone ("Clear progress"): the first press
// puts the question on the item's label, a second one within `window` seconds takes the
// step (its onConfirm calls) and says so; the label reads as before once the window has
// passed. Time runs unscaled, so it works in a paused game too.
class ConfirmStep : public Behaviour {
 public:
  Ref<UIText> label;
  std::string question = "Press again to confirm";
  std::string done = "Done";
  float window = 3;
  std::vector<UICall> onConfirm;

  static void Describe(TypeBuilder<ConfirmStep>& t);

  void OnCreate() override;
  void OnTick() override;
  void Press();
  bool asking() const { return asking_; }

 private:
  void Show(const std::string& text);
  std::string restingText_;
  bool asking_ = false;
  float shownFor_ = -1;  // seconds the question or the answer has shown; below 0 when resting
};
