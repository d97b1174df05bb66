/*
 * Opens and closes the options screen, lays out its rows and keeps the hint in step with the input
 * in use. Open stores the menu it hides in hidden_, and Close takes it from there to show it
 * again. Each Open runs ArrangeRows before the screen is switched on.
 */
#include "flow/OptionsMenu.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/UIButton.h"
#include "flow/OptionItem.h"

REGISTER_COMPONENT(OptionsMenu);

void OptionsMenu::Describe(TypeBuilder<OptionsMenu>& t) {
  FIELD(t, rows);
  FIELD(t, hint);
  FIELD(t, keysHint);
  FIELD(t, touchHint);
  t.Operation("Open", &OptionsMenu::Open);
  t.Operation("Close", &OptionsMenu::Close);
}

void OptionsMenu::OnTick() {
  if (!hint) return;
  const std::string& fitting = Input::TouchInUse() ? touchHint : keysHint;
  if (!fitting.empty()) hint->text = fitting;
}

void OptionsMenu::Open(GameObject* hide) {
  hidden_ = hide;
  ArrangeRows();
  gameObject()->SetActive(true);
  if (hide) hide->SetActive(false);
}

void OptionsMenu::Close() {
  gameObject()->SetActive(false);
  if (GameObject* shown = hidden_.get()) shown->SetActive(true);
  hidden_.reset();
}

// The rows below one left out move up by its step, so the gaps the content drew between
// the rest stay as they were.
void OptionsMenu::ArrangeRows() {
  if (!rows) return;
  std::vector<Transform*> buttons;
  for (Transform* child : rows->transform().children())
    if (child->gameObject()->GetComponent<UIButton>()) buttons.push_back(child);
  // Heights are recorded before a row has been moved and then reused: reading them back after a
  // lift would add that lift a second time on the next Open. Only a changed number of button rows
  // makes them be read again.
  if (rowHeights_.size() != buttons.size()) {
    rowHeights_.clear();
    for (const Transform* row : buttons) rowHeights_.push_back(row->localPosition().y);
  }
  float lift = 0;
  for (size_t i = 0; i < buttons.size(); ++i) {
    const auto* item = buttons[i]->gameObject()->GetComponent<OptionItem>();
    // A button without an OptionItem always stays, and moves up with the others.
    const bool applies = !item || item->Applies();
    buttons[i]->gameObject()->SetActive(applies);
    if (!applies) {
      // With rows at 100, 60 and 20 and the middle one left out, lift becomes 40 and the last row
      // lands at 60.
      if (i + 1 < buttons.size()) lift += rowHeights_[i] - rowHeights_[i + 1];
      continue;
    }
    Vec3 at = buttons[i]->localPosition();
    at.y = rowHeights_[i] + lift;
    buttons[i]->SetLocalPosition(at);
  }
}
