#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/render/Sprite.h"

class NewPlayer;

// A pickup: a story item, gems, health or fuel. The hero, or any body on the collector
// layer, takes it by touching its trigger zone; a bouncing loot parent goes with it.
class Collectable : public Behaviour {
 public:
  enum class ItemType { InventoryItem = 0, Gem = 1, Health = 2, Ammo = 3 };

  ItemType itemType = ItemType::InventoryItem;
  std::vector<std::shared_ptr<AudioClip>> collectSounds;
  std::string itemName;
  int itemAmount = 0;
  std::shared_ptr<Sprite> image;

  static void Describe(TypeBuilder<Collectable>& t);

  void OnTriggerEnter(Collider* other) override;

  void Collect();

 private:
  void GiveEffect(NewPlayer* hero);
  void PulseHud();
  void PlayCollectSound();
  void Remove();
};

template <>
struct EnumNames<Collectable::ItemType> {
  static const std::vector<std::pair<std::string, Collectable::ItemType>>& Get() {
    static const std::vector<std::pair<std::string, Collectable::ItemType>> names = {
        {"InventoryItem", Collectable::ItemType::InventoryItem},
        {"Gem", Collectable::ItemType::Gem},
        {"Health", Collectable::ItemType::Health},
        {"Ammo", Collectable::ItemType::Ammo}};
    return names;
  }
};
