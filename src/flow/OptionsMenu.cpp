#include "flow/OptionsMenu.h"

#include "engine/core/GameObject.h"

REGISTER_COMPONENT(OptionsMenu);

void OptionsMenu::Describe(TypeBuilder<OptionsMenu>& t) {
  t.Operation("Open", &OptionsMenu::Open);
  t.Operation("Close", &OptionsMenu::Close);
}

void OptionsMenu::Open(GameObject* hide) {
  hidden_ = hide;
  gameObject()->SetActive(true);
  if (hide) hide->SetActive(false);
}

void OptionsMenu::Close() {
  gameObject()->SetActive(false);
  if (GameObject* shown = hidden_.get()) shown->SetActive(true);
  hidden_.reset();
}
