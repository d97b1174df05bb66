#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SpareNodes.h"
#include "engine/render/Sprite.h"
#include "player/ConversationBox.h"
#include "player/PlayerUI.h"

// The scene's global game state: the inventory of item keys with their pictures, the
// gem count, the shared audio source on which most one-shot effects play and the one
// conversation box that dialogue triggers open.
class GameManager : public Behaviour {
 public:
  // Keys are exact, case-sensitive text; the picture may be none.
  using Inventory = std::map<std::string, std::shared_ptr<Sprite>>;

  Ref<AudioSource> audioSource;
  Ref<ConversationBox> dialogueBox;
  Ref<PlayerUI> playerUI;
  int gemAmount = 0;
  Inventory inventory;

  static void Describe(TypeBuilder<GameManager>& t);

  // The remembered game manager; once it is gone, the first active one in the scene.
  static GameManager* Instance();

  void OnCreate() override;

  // Adds name -> image. A key already held keeps its first picture and is refused
  // with a log line.
  void GetInventoryItem(const std::string& name, std::shared_ptr<Sprite> image);
  void RemoveInventoryItem(const std::string& name);
  void ClearInventory();
  bool HasItem(const std::string& name) const { return inventory.count(name) != 0; }

 private:
  void ShowOnHud(const std::shared_ptr<Sprite>& image);
  void ShowBlankOnHud();

  static Ref<GameManager> instance;
  // Room for the items of a whole game made as the scene loads: a pick-up allocates nothing.
  SpareNodes<Inventory> spareItems_{16, 32};
};
