#pragma once
#include <memory>

#include "platform/Behaviour.h"
#include "platform/ComponentRegistry.h"
#include "platform/Sprite.h"
#include "platform/UIImage.h"

// The heads-up display. So far it shows the picture of the inventory item last picked
// up; the bars, the gem counter and the screen cover join it with the HUD's own work.
class PlayerUI : public Behaviour {
 public:
  Ref<UIImage> inventoryItemGraphic;
  std::shared_ptr<Sprite> blankUI;

  static void Describe(TypeBuilder<PlayerUI>& t);

  void SetInventoryImage(std::shared_ptr<Sprite> image);
};
