#include <gtest/gtest.h>

#include "dialogue/DialogueBox.h"
#include "dialogue/DialogueTrigger.h"
#include "engine/render/SpriteRenderer.h"
#include "player_test_world.h"

namespace {

// The game's own box and villagers on the game's content, with the hero walking up to them.
struct VillageWorld : HeroWorld {
  DialogueBox* box = nullptr;

  VillageWorld() {
    Ground({0, -0.5f}, {60, 1});
    box = Instantiate("templates/DialogueBox.json", {0, 0})->GetComponent<DialogueBox>();
    PlayingHero({-10, 0});
    hero->frozen = false;
  }
  DialogueTrigger* Villager(const std::string& name, Vec2 at) {
    return Instantiate("templates/" + name + ".json", at)->GetComponent<DialogueTrigger>();
  }
  bool PromptShown(DialogueTrigger* t) { return t->icon->GetComponent<SpriteRenderer>()->enabled(); }
  void TalkToTheEnd() {
    for (int page = 0; page < 30 && box->activated; ++page) {
      for (int i = 0; i < 300 && box->typing; ++i) Frames(1);
      Frames(2);
      Hold("Submit=1", 1);
      Frames(1);
    }
    ASSERT_FALSE(box->activated);
    Frames(60);
  }
};

TEST(DialogueContent, TheFarmerTalksToTheGroundedHeroAndSellsTheChairForTenGems) {
  VillageWorld w;
  DialogueTrigger* farmer = w.Villager("Farmer", {-10, 0});
  w.Frames(5);
  EXPECT_EQ(w.manager->dialogueBox.get(), w.box) << "the box joins the game manager by itself";
  EXPECT_TRUE(w.PromptShown(farmer));
  w.Hold("Jump=1", 4);
  EXPECT_FALSE(w.hero->grounded);
  EXPECT_FALSE(w.PromptShown(farmer));
  w.Hold("Submit=1", 2);
  EXPECT_FALSE(w.box->activated) << "no conversation from the air";
  w.Frames(80);
  ASSERT_TRUE(w.hero->grounded);

  w.manager->gemAmount = 12;
  w.Hold("Submit=1", 2);
  ASSERT_TRUE(w.box->activated);
  EXPECT_EQ(w.box->fileName, "brixo2");
  EXPECT_EQ(w.box->nameMesh->text, "Farmer");
  EXPECT_TRUE(w.hero->frozen);
  w.TalkToTheEnd();
  EXPECT_TRUE(w.manager->HasItem("chair"));
  EXPECT_EQ(w.manager->gemAmount, 2);
  EXPECT_TRUE(farmer->completed);
  EXPECT_FALSE(w.hero->frozen);
  EXPECT_EQ(w.SharedShots("sounds/trade.ogg"), 1);
}

TEST(DialogueContent, TheElderTradesTheFlamethrowerForHisKeyAfterAskingForIt) {
  VillageWorld w;
  DialogueTrigger* elder = w.Villager("Elder", {-10, 0});
  w.Frames(5);
  w.Hold("Submit=1", 2);
  ASSERT_TRUE(w.box->activated);
  EXPECT_EQ(w.box->fileName, "vantrel1a");
  w.TalkToTheEnd();
  EXPECT_FALSE(elder->completed) << "he can be asked again";
  w.manager->GetInventoryItem("key", nullptr);
  elder->OnTriggerExit(w.hero->GetComponent<Collider>());
  w.Hold("Submit=1", 2);
  ASSERT_TRUE(w.box->activated);
  EXPECT_EQ(w.box->fileName, "vantrel1b");
  w.TalkToTheEnd();
  EXPECT_TRUE(w.manager->HasItem("flamethrower"));
  EXPECT_FALSE(w.manager->HasItem("key"));
  EXPECT_TRUE(elder->completed);
}

TEST(DialogueContent, EveryVillagerOpensAConversationOfTheTable) {
  for (const char* name : {"Elder", "Farmer", "Miner"}) {
    SCOPED_TRACE(name);
    VillageWorld w;
    DialogueTrigger* villager = w.Villager(name, {-10, 0});
    w.Frames(5);
    w.Hold("Submit=1", 2);
    EXPECT_TRUE(w.box->activated);
    EXPECT_EQ(w.box->fileName, villager->fileName);
    EXPECT_EQ(w.box->nameMesh->text, name);
  }
}

}  // namespace
