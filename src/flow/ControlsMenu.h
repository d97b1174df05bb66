#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "engine/ui/UIText.h"

class ControlItem;

// The controls screen's rebinding: a row's press waits for the next key or gamepad
// button, which becomes that action's only one of its device, kept in the store and in
// use at once. Escape or B (the "Cancel" controls), a pointer press or a few quiet
// seconds give up the wait. The prompt line says what is awaited and what changed.
class ControlsMenu : public Behaviour {
 public:
  Ref<UIText> prompt;
  std::string idleText = "Choose an action, then press its new key or button";
  float waitSeconds = 8;

  static void Describe(TypeBuilder<ControlsMenu>& t);

  void OnTick() override;
  void OnDisable() override;

  void Capture(ControlItem* item);
  void CancelCapture();
  void ResetDefaults();
  const ControlItem* capturing() const { return capturing_.get(); }

 private:
  void Wait(const Input& input);
  void ShowPrompt();
  void Assign(const std::string& control);
  bool IsCancel(const std::string& control) const;

  Ref<ControlItem> capturing_;
  std::string releaseOf_;  // the control that ended the last wait, while it is held
  float waited_ = 0;
  bool pointerHeld_ = false;
  std::string said_;
};
