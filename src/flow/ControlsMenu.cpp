/*
 * Runs the wait for a new control as a small state machine driven by OnTick. Capture starts it for
 * a row, Wait watches the input, and the wait ends in Assign or CancelCapture. While a row is
 * waiting, or the control that ended the wait is still held, the input stays marked as capturing,
 * which keeps MenuFocus from answering. said_ carries the result to ShowPrompt, which shows it
 * once no row is waiting.
 */
#include "flow/ControlsMenu.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/PlayerBindings.h"
#include "flow/ControlItem.h"

REGISTER_COMPONENT(ControlsMenu);

namespace {
constexpr const char* kCancelInput = "Cancel";

std::vector<ControlItem*> Rows(const GameObject& screen) {
  std::vector<ControlItem*> rows;
  screen.GetComponentsInChildren<ControlItem>(rows);
  return rows;
}

PlayerBindings::Action ActionOf(const ControlItem& row) {
  PlayerBindings::Action action;
  for (const std::string& slot : row.slots) action.push_back(InputBindings::Slot::Parse(slot));
  return action;
}
}  // namespace

void ControlsMenu::Describe(TypeBuilder<ControlsMenu>& t) {
  FIELD(t, prompt);
  FIELD(t, idleText);
  FIELD(t, waitSeconds);
  t.Operation("ResetDefaults", &ControlsMenu::ResetDefaults);
  t.Operation("CancelCapture", &ControlsMenu::CancelCapture);
}

void ControlsMenu::Capture(ControlItem* item) {
  capturing_ = item;
  waited_ = 0;
  // The press that chose the row may still be down: only a new one ends the wait.
  pointerHeld_ = true;
  // Even with a null item, capturing stays on while the control that ended an earlier wait is
  // held.
  Engine::Get().input.SetCapturing(item != nullptr || !releaseOf_.empty());
  ShowPrompt();
}

void ControlsMenu::CancelCapture() {
  capturing_.reset();
  Engine::Get().input.SetCapturing(!releaseOf_.empty());
}

// Unlike CancelCapture, this also forgets a control that is still held, so the capturing mark does
// not outlive the screen and leave other menus deaf.
void ControlsMenu::OnDisable() {
  capturing_.reset();
  releaseOf_.clear();
  Engine::Get().input.SetCapturing(false);
  said_.clear();
}

void ControlsMenu::OnTick() {
  Input& input = Engine::Get().input;
  // The menus stay deaf until the key that ended the wait is let go, so that its press
  // and release are no menu's.
  if (!releaseOf_.empty() && !input.Button(releaseOf_)) {
    releaseOf_.clear();
    input.SetCapturing(capturing_.get() != nullptr);
  }
  if (capturing_) Wait(input);
  ShowPrompt();
}

void ControlsMenu::ShowPrompt() {
  if (!prompt) return;
  const ControlItem* row = capturing_.get();
  if (!row) {
    prompt->text = said_.empty() ? idleText : said_;
    return;
  }
  // Rounded up, so with waitSeconds at 8 and 0.3 seconds waited the prompt still says 8, and it
  // says 1 until the time is used up.
  const int left = static_cast<int>(std::ceil(std::max(0.0f, waitSeconds - waited_)));
  prompt->text =
      "Press a key or button for " + row->title + " (Escape or B: cancel, " + std::to_string(left) + ")";
}

void ControlsMenu::Wait(const Input& input) {
  const std::string control = input.PressedControl();
  const bool pointer = input.Button("Mouse0");
  const bool pointerPressed = pointer && !pointerHeld_;
  pointerHeld_ = pointer;
  // Menus wait on real time: the pause menu stops the game's clock.
  waited_ += Time::unscaledDeltaTime();
  // Set before Assign or CancelCapture runs, because CancelCapture reads releaseOf_ to decide
  // whether the input stays capturing.
  if (!control.empty()) releaseOf_ = control;
  if (!control.empty() && !IsCancel(control)) {
    Assign(control);
  } else if (!control.empty() || pointerPressed || waited_ >= waitSeconds) {
    said_.clear();
    CancelCapture();
  }
}

// The control's own name gives the device whose "Cancel" controls are searched. Because Wait asks
// this before assigning, a control bound to Cancel ends the wait and cannot be given to a row.
bool ControlsMenu::IsCancel(const std::string& control) const {
  InputBindings::Device device{};
  InputBindings::DeviceOf(control, device);
  const auto cancel = Engine::Get().bindings.Controls(InputBindings::Slot{kCancelInput}, device);
  return std::find(cancel.begin(), cancel.end(), control) != cancel.end();
}

void ControlsMenu::Assign(const std::string& control) {
  ControlItem* row = capturing_.get();
  const auto rows = Rows(*gameObject());
  std::vector<PlayerBindings::Action> actions;
  for (const ControlItem* r : rows) actions.push_back(ActionOf(*r));
  // actions is built in the order of rows, so this index picks the row's action in Rebind, and
  // change.lostBy can be used as an index into rows.
  const size_t index = static_cast<size_t>(std::find(rows.begin(), rows.end(), row) - rows.begin());
  Engine& engine = Engine::Get();
  const auto change = PlayerBindings::Rebind(engine.bindings, actions, index, control);
  PlayerBindings::Write(engine.bindings, engine.store);
  std::string text = row->title + ": " + ControlItem::ShownName(control);
  if (change.lostBy >= 0) {
    const ControlItem& other = *rows[static_cast<size_t>(change.lostBy)];
    InputBindings::Device device{};
    InputBindings::DeviceOf(control, device);
    // Read after Rebind, so it names what the other row holds now, as in "Jump: Space; swapped
    // with Fire, now J".
    const std::string now =
        device == InputBindings::Device::Keyboard ? other.KeysText() : other.ButtonsText();
    text += change.swapped ? "; swapped with " + other.title + ", now " + now
                           : "; taken from " + other.title + ", which keeps " + now;
  }
  said_ = text;
  CancelCapture();
}

void ControlsMenu::ResetDefaults() {
  Engine& engine = Engine::Get();
  // The wait ends first, so the next key pressed cannot change a binding that was just reset.
  CancelCapture();
  PlayerBindings::Reset(engine.bindings, engine.store);
  said_ = "Every key and button is back to its default";
  ShowPrompt();
}
