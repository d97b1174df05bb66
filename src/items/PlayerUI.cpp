/*
 * Opens the HUD's picture fields to content and swaps the item picture; without
 * inventoryItemGraphic the call does nothing.
 */
#include "items/PlayerUI.h"

REGISTER_COMPONENT(PlayerUI);

void PlayerUI::Describe(TypeBuilder<PlayerUI>& t) {
  t.Field("inventoryItemGraphic", &PlayerUI::inventoryItemGraphic);
  t.Field("blankUI", &PlayerUI::blankUI);
}

void PlayerUI::SetInventoryImage(std::shared_ptr<Sprite> image) {
  if (inventoryItemGraphic) inventoryItemGraphic->sprite = std::move(image);
}
