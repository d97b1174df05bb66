/*
 * Checks the inventory kept by the game manager together with the HUD picture that follows it, and
 * how the shared instance is found. InventoryWorld builds both objects by hand, links them and
 * runs one frame. The inventory tests then call the manager directly and compare without running
 * more frames, so each change has to reach the map and the picture at once.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/UIImage.h"
#include "player/GameManager.h"
#include "player/PlayerUI.h"

namespace {

EngineOptions Options() {
  EngineOptions o;
  o.contentRoot = TEST_CONTENT_DIR;
  o.storeInMemory = true;
  return o;
}

// Only the name is filled in, which is enough for Shown() to tell pictures apart.
std::shared_ptr<Sprite> Picture(const std::string& name) {
  auto s = std::make_shared<Sprite>();
  s->name = name;
  return s;
}

// A game manager wired to a HUD whose image starts out blank.
struct InventoryWorld {
  Engine engine{Options()};
  GameManager* manager = nullptr;
  PlayerUI* hud = nullptr;
  UIImage* image = nullptr;
  std::shared_ptr<Sprite> blank = Picture("blank");

  InventoryWorld() {
    GameObject* hudObject = engine.CreateObject("HUD");
    image = hudObject->AddComponent<UIImage>();
    hud = hudObject->AddComponent<PlayerUI>();
    hud->inventoryItemGraphic = image;
    hud->blankUI = blank;
    GameObject* managerObject = engine.CreateObject("GameManager");
    managerObject->AddComponent<AudioSource>();
    manager = managerObject->AddComponent<GameManager>();
    manager->playerUI = hud;
    engine.Frame(1.0f / 60);
  }
  // "(none)" means the image holds no sprite at all, while "blank" is the picture a removal or a
  // clear puts there.
  std::string Shown() const { return image->sprite ? image->sprite->name : "(none)"; }
};

}  // namespace

TEST(GameManagerInventory, HudShowsLastPictureAddedUntilARemovalOrClearBlanksIt) {
  InventoryWorld w;
  auto sword = Picture("sword"), map = Picture("map");
  struct Step {
    const char* what;
    std::function<void()> run;
    const char* shown;
  };
  // The steps share one world and run in order, each starting from what the last one left. After
  // "map", removing "note" blanks the HUD although sword and map are still held: it does not fall
  // back to a remaining item's picture.
  const Step steps[] = {
      {"add with a picture", [&] { w.manager->GetInventoryItem("sword", sword); }, "sword"},
      {"add without a picture keeps it", [&] { w.manager->GetInventoryItem("note", nullptr); }, "sword"},
      {"a newer picture replaces it", [&] { w.manager->GetInventoryItem("map", map); }, "map"},
      {"removing another item blanks it", [&] { w.manager->RemoveInventoryItem("note"); }, "blank"},
      {"adding again shows the new one", [&] { w.manager->GetInventoryItem("key", sword); }, "sword"},
      {"removing a key not held still blanks", [&] { w.manager->RemoveInventoryItem("ghost"); }, "blank"},
      {"emptying in place leaves the HUD alone",
       [&] {
         // The step before left the HUD blank, so a picture is added first; otherwise an untouched
         // HUD would look the same as a blanked one.
         w.manager->GetInventoryItem("gem", map);
         w.manager->inventory.clear();
       },
       "map"},
      {"clearing blanks it", [&] { w.manager->ClearInventory(); }, "blank"},
  };
  for (const Step& s : steps) {
    s.run();
    EXPECT_EQ(w.Shown(), s.shown) << s.what;
  }
  EXPECT_TRUE(w.manager->inventory.empty());
}

TEST(GameManagerInventory, RemovingAKeyNotHeldLeavesTheOthers) {
  InventoryWorld w;
  w.manager->GetInventoryItem("sword", nullptr);
  // Differs from the held key only in its capital letter, so it must not match.
  w.manager->RemoveInventoryItem("Sword");
  EXPECT_TRUE(w.manager->HasItem("sword"));
  EXPECT_EQ(w.manager->inventory.size(), 1u);
}

TEST(GameManagerInventory, KeysAreExactTextAndTheEmptyTextIsAKey) {
  InventoryWorld w;
  w.manager->GetInventoryItem("Chair", nullptr);
  EXPECT_FALSE(w.manager->HasItem("chair"));
  w.manager->GetInventoryItem("chair", nullptr);
  w.manager->GetInventoryItem("", nullptr);
  EXPECT_EQ(w.manager->inventory.size(), 3u);
  EXPECT_TRUE(w.manager->HasItem(""));
}

TEST(GameManagerInventory, AKeyAddedTwiceKeepsItsFirstPictureAndTheHudAndIsLogged) {
  InventoryWorld w;
  auto first = Picture("first"), second = Picture("second"), other = Picture("other");
  w.manager->GetInventoryItem("key", first);
  w.manager->GetInventoryItem("lamp", other);
  // Capturing starts after the first two additions, so the single line expected below belongs to
  // the repeated key.
  LogCapture log;
  w.manager->GetInventoryItem("key", second);
  EXPECT_EQ(w.manager->inventory.at("key"), first);
  // The lamp was added in between so that this can tell an untouched HUD from one that shows the
  // key's first picture again.
  EXPECT_EQ(w.Shown(), "other");
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find("\"key\""), std::string::npos);
}

TEST(GameManagerInventory, WithoutAHudTheInventoryStillWorks) {
  InventoryWorld w;
  w.manager->playerUI.reset();
  w.manager->GetInventoryItem("sword", Picture("sword"));
  w.manager->RemoveInventoryItem("sword");
  EXPECT_TRUE(w.manager->inventory.empty());
  // The image is still as it was built, so neither call reached the HUD once the link was gone.
  EXPECT_EQ(w.Shown(), "(none)");
}

TEST(GameManagerInstance, FindsTheFirstActiveOneAndFindsAgainOnceItIsGone) {
  InventoryWorld w;
  GameObject* idle = w.engine.CreateObject("Idle");
  // Switched off before the manager is added, and created ahead of the spare one, so the search
  // has an inactive candidate to pass over.
  idle->SetActive(false);
  idle->AddComponent<GameManager>();
  GameObject* spare = w.engine.CreateObject("Spare");
  auto* second = spare->AddComponent<GameManager>();
  EXPECT_EQ(GameManager::Instance(), w.manager);
  EXPECT_EQ(w.manager->audioSource.get(), w.manager->GetComponent<AudioSource>());

  w.engine.Destroy(w.manager->gameObject());
  w.engine.Frame(1.0f / 60);
  EXPECT_EQ(GameManager::Instance(), second);
}
