/*
 * Keeps the inventory map and the HUD's item picture in step. Items enter and leave the map
 * through the spare node pool, and the HUD is updated afterwards if there is a player UI.
 */
#include "player/GameManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

REGISTER_COMPONENT(GameManager);

Ref<GameManager> GameManager::instance;

void GameManager::Describe(TypeBuilder<GameManager>& t) {
  FIELD(t, dialogueBox);
  FIELD(t, playerUI);
  FIELD(t, gemAmount);
  t.Operation("RemoveInventoryItem", &GameManager::RemoveInventoryItem);
  t.Operation("ClearInventory", &GameManager::ClearInventory);
}

GameManager* GameManager::Instance() {
  // The scene is searched only while no manager is remembered.
  if (!instance) instance = Engine::Get().FindObjectOfType<GameManager>();
  return instance.get();
}

void GameManager::OnCreate() { audioSource = GetComponent<AudioSource>(); }

void GameManager::GetInventoryItem(const std::string& name, std::shared_ptr<Sprite> image) {
  if (!spareItems_.Insert(inventory, name, image)) {
    Log::Write("Inventory already holds \"" + name + "\"; not added again");
    return;
  }
  // An item without a picture, such as the hero's cheat items, leaves the HUD as it was.
  if (image) ShowOnHud(image);
}

void GameManager::RemoveInventoryItem(const std::string& name) {
  spareItems_.Erase(inventory, name);
  ShowBlankOnHud();
}

void GameManager::ClearInventory() {
  spareItems_.Clear(inventory);
  ShowBlankOnHud();
}

void GameManager::ShowOnHud(const std::shared_ptr<Sprite>& image) {
  if (playerUI) playerUI->SetInventoryImage(image);
}

void GameManager::ShowBlankOnHud() {
  // The blank picture belongs to the player UI itself, so the check guards both uses.
  if (playerUI) playerUI->SetInventoryImage(playerUI->blankUI);
}
