/*
 * Drives a DialogueTrigger by calling its stay and exit handlers directly, then pages the
 * conversation box with Submit until it closes. A stay with Submit picks the first or second
 * conversation from the trigger's item and gem requirement; the exchange or the finish actions
 * follow when the box closes. The trigger's sleeping and completed flags then decide whether it
 * can be used again. Most tests share one farmer trigger, while the table of requirements builds a
 * new world for each case.
 */
#include <gtest/gtest.h>

#include "dialogue_test_world.h"
#include "engine/core/Log.h"
#include "engine/ui/UIImage.h"
#include "player/PlayerUI.h"

namespace {

// box and trigger are initialized from w, so w has to come first. The trigger starts with only a
// first conversation and no requirement; Trade adds the rest.
struct DialogueTriggerTest : testing::Test {
  DialogueWorld w;
  DialogueBox* box = w.box;
  DialogueTrigger* trigger = w.Trigger("brixo1", "Farmer");
  bool Prompt() const { return trigger->icon->GetBool("active"); }
  void Leave() { trigger->OnTriggerExit(w.HeroCollider()); }
  // Talks through whatever conversation is open, taking option 1 where there is one.
  void TalkToTheEnd() {
    // The cap of 20 pages ends the loop if the box never closes; the longest conversation used
    // here, brixo2, has 14 lines. TypeOut comes before each tap so that the line is complete and
    // the box has seen the key up.
    for (int page = 0; page < 20 && box->activated; ++page) {
      w.TypeOut();
      w.Tap("Submit");
    }
    // A failed ASSERT in a helper leaves only the helper, so the calling test goes on with its own
    // checks.
    ASSERT_FALSE(box->activated);
    // 55 frames of 0.02 s let 1.1 s pass after the close before the caller looks at the results.
    w.Frames(55);
  }
  // The farmer sells the chair for a price or an item.
  void Trade(const std::string& item, int gems) {
    // Call this before changing single trade fields, since it overwrites all of them. A price of 0
    // leaves the choice of conversation to the item.
    trigger->fileNamePhase2 = "brixo2";
    trigger->requiredItem = item;
    trigger->requiredGems = gems;
    trigger->getWhichItem = "chair";
    trigger->getItemSprite = std::make_shared<Sprite>();
  }
};

TEST_F(DialogueTriggerTest, ThePromptShowsOnlyForTheGroundedHeroOfAnAwakeTrigger) {
  auto talkOffered = [&] { return w.engine.input.offered().count("touch:talk") > 0; };
  w.Stay(trigger);
  EXPECT_TRUE(Prompt());
  EXPECT_TRUE(talkOffered()) << "touch screens get their talk button";
  // In the air both the icon and the touch button go away, so the player is not offered a talk
  // that a press would not open.
  w.Stay(trigger, "", /*grounded=*/false);
  EXPECT_FALSE(Prompt());
  EXPECT_FALSE(talkOffered());
  w.Stay(trigger);
  GameObject* bug = w.engine.CreateObject("Bug");
  // This calls the handler without SetInput, so no new input frame begins between the hero's stay
  // and the bug's. That is why the hero's offer can outlast the prompt.
  trigger->OnTriggerStay(bug->AddComponent<BoxCollider2D>());
  EXPECT_FALSE(Prompt()) << "another body clears it";
  EXPECT_TRUE(talkOffered()) << "but the hero can still talk";
  trigger->completed = true;
  w.Stay(trigger);
  EXPECT_FALSE(Prompt());
  EXPECT_FALSE(box->activated);
}

TEST_F(DialogueTriggerTest, SubmitWhileGroundedOpensTheFirstPhaseOnceUntilTheHeroLeaves) {
  // Set before the press, so that the close leaves the trigger uncompleted and the exit can wake
  // it again.
  trigger->repeat = true;
  w.Stay(trigger, "Submit=1", /*grounded=*/false);
  EXPECT_FALSE(box->activated);
  w.Stay(trigger, "Submit=1");
  EXPECT_TRUE(box->activated);
  EXPECT_FALSE(Prompt());
  EXPECT_TRUE(trigger->sleeping);
  EXPECT_EQ(box->fileName, "brixo1");
  EXPECT_EQ(box->nameMesh->text, "Farmer");
  EXPECT_TRUE(w.hero->frozen);
  TalkToTheEnd();
  EXPECT_FALSE(trigger->completed) << "a repeating trigger";
  // The hero has not left the zone yet. Without the sleeping flag, the Submit that ends a
  // conversation could open the next one at once.
  w.Stay(trigger, "Submit=1");
  EXPECT_FALSE(box->activated) << "asleep while the hero stays";
  Leave();
  EXPECT_FALSE(trigger->sleeping);
  w.Stay(trigger, "Submit=1");
  EXPECT_TRUE(box->activated);
}

TEST_F(DialogueTriggerTest, WithoutRepeatItCanBeTalkedToOnce) {
  w.Stay(trigger, "Submit=1");
  TalkToTheEnd();
  EXPECT_TRUE(trigger->completed);
  // Leaving wakes a repeating trigger, but a completed one stays asleep.
  Leave();
  EXPECT_TRUE(trigger->sleeping);
  w.Stay(trigger, "Submit=1");
  EXPECT_FALSE(box->activated);
  EXPECT_FALSE(Prompt());
}

TEST_F(DialogueTriggerTest, AutoHitOpensWithoutAPress) {
  trigger->autoHit = true;
  w.Stay(trigger);
  EXPECT_TRUE(box->activated);
}

// Covers how price and item combine. With a price set, the gems alone choose the conversation: 3
// gems against 10 open brixo1 even with the shovel in hand. Once the second conversation is
// earned, a held item is taken and the gems are spared: 12 gems stay 12. Without an item the price
// is subtracted, so 15 gems become 5.
TEST(DialogueTrigger, ThePhaseAndTheExchangeFollowTheRequirement) {
  struct Case {
    const char* what;
    std::string item;
    int price;
    int gems;
    bool holdsItem;
    const char* opens;
    int gemsAfter;
    bool itemAfter;
  };
  const Case cases[] = {
      {"one gem short", "", 10, 9, false, "brixo1", 9, false},
      {"exactly the price", "", 10, 10, false, "brixo2", 0, false},
      {"more than the price", "", 10, 15, false, "brixo2", 5, false},
      {"the item missing", "shovel", 0, 3, false, "brixo1", 3, false},
      {"the item held", "shovel", 0, 3, true, "brixo2", 3, false},
      {"a price decides alone", "shovel", 10, 3, true, "brixo1", 3, true},
      {"the item pays instead of the price", "shovel", 10, 12, true, "brixo2", 12, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new world per case, so gems, items and the completed flag cannot leak from one row into
    // the next.
    DialogueWorld w;
    DialogueTrigger* farmer = w.Trigger("brixo1", "Farmer");
    farmer->fileNamePhase2 = "brixo2";
    farmer->requiredItem = c.item;
    farmer->requiredGems = c.price;
    farmer->getWhichItem = "chair";
    w.manager->gemAmount = c.gems;
    if (c.holdsItem) w.manager->GetInventoryItem("shovel", nullptr);
    w.Stay(farmer, "Submit=1");
    EXPECT_EQ(w.box->fileName, c.opens);
    // These checks run while the box is still open. Both payment and reward must wait for the
    // close.
    EXPECT_FALSE(w.manager->HasItem("chair")) << "nothing is exchanged before the close";
    EXPECT_EQ(w.manager->gemAmount, c.gems);
    for (int page = 0; page < 20 && w.box->activated; ++page) {
      w.TypeOut();
      w.Tap("Submit");
    }
    ASSERT_FALSE(w.box->activated);
    // The chair changes hands exactly when the second conversation was the one opened; the first
    // gives and takes nothing.
    EXPECT_EQ(w.manager->HasItem("chair"), std::string(c.opens) == "brixo2");
    EXPECT_EQ(w.manager->gemAmount, c.gemsAfter);
    EXPECT_EQ(w.manager->HasItem("shovel"), c.itemAfter);
    EXPECT_TRUE(farmer->completed);
  }
}

TEST_F(DialogueTriggerTest, AnItemTradeEndsWithABlankHudImage) {
  GameObject* hud = w.engine.CreateObject("HUD");
  auto* ui = hud->AddComponent<PlayerUI>();
  ui->inventoryItemGraphic = hud->AddComponent<UIImage>();
  ui->blankUI = std::make_shared<Sprite>();
  // The HUD is connected before the shovel is picked up. Shovel and chair both carry sprites, so
  // the blank image at the end cannot come from an item without a picture.
  w.manager->playerUI = ui;
  Trade("shovel", 0);
  w.manager->GetInventoryItem("shovel", std::make_shared<Sprite>());
  w.Stay(trigger, "Submit=1");
  TalkToTheEnd();
  EXPECT_TRUE(w.manager->HasItem("chair"));
  EXPECT_FALSE(w.manager->HasItem("shovel"));
  EXPECT_EQ(ui->inventoryItemGraphic->sprite, ui->blankUI);
}

// The farmer takes the 4 gems and hands back 2, so the balance goes 4 - 4 + 2 = 2.
TEST_F(DialogueTriggerTest, AnExchangeSignalsRemovesRewardsAndSoundsOnce) {
  Trade("", 4);
  trigger->getGemAmount = 2;
  trigger->getSound = DialogueWorld::Clip("sounds/trade.wav");
  GameObject* gate = w.engine.CreateObject("Gate");
  trigger->deleteGameObject = gate;
  trigger->useItemAnimator = w.engine.CreateObject("Shop")->AddComponent<Animator>();
  trigger->useItemAnimator->controller = DialogueWorld::Controller({{"open", "bool"}, {"talked", "bool"}});
  trigger->useItemAnimatorBool = "open";
  trigger->finishTalkingAnimatorBool = "talked";
  trigger->repeat = true;
  w.manager->gemAmount = 4;
  w.Stay(trigger, "Submit=1");
  TalkToTheEnd();
  // Looked up again: the gate may be gone already, and its old pointer with it.
  GameObject* left = w.engine.Find("Gate");
  EXPECT_TRUE(!left || left->destroyPending());
  EXPECT_EQ(w.manager->gemAmount, 2);
  EXPECT_EQ(w.Shots("sounds/trade.wav"), 1);
  EXPECT_TRUE(trigger->useItemAnimator->GetBool("open"));
  EXPECT_FALSE(trigger->useItemAnimator->GetBool("talked")) << "first-phase finish actions do not apply";
  // An exchange ends the repetition: repeat was switched on above and has to be off after the
  // trade.
  EXPECT_FALSE(trigger->repeat);
  EXPECT_TRUE(trigger->completed);
  // Both steps are called again by hand. A second payment, reward or sound would show in the two
  // checks below.
  trigger->UseItem();
  trigger->Collect();
  EXPECT_EQ(w.manager->gemAmount, 2);
  EXPECT_EQ(w.Shots("sounds/trade.wav"), 1);
}

TEST_F(DialogueTriggerTest, WithoutASecondConversationTheExchangeHappensAtThePress) {
  Trade("", 3);
  // Cleared after Trade, which fills it in. With the price met and nothing to say, the exchange
  // runs within the stay call itself, and the hero is never frozen.
  trigger->fileNamePhase2.clear();
  w.manager->gemAmount = 3;
  w.Stay(trigger, "Submit=1");
  EXPECT_FALSE(box->activated);
  EXPECT_FALSE(w.hero->frozen);
  EXPECT_TRUE(w.manager->HasItem("chair"));
  EXPECT_EQ(w.manager->gemAmount, 0);
  EXPECT_TRUE(trigger->sleeping);
}

TEST_F(DialogueTriggerTest, FirstPhaseCloseRunsTheFinishActions) {
  GameObject* door = w.engine.CreateObject("Door");
  trigger->useItemAnimator = door->AddComponent<Animator>();
  trigger->useItemAnimator->controller = DialogueWorld::Controller({{"talked", "bool"}});
  trigger->finishTalkingAnimatorBool = "talked";
  GameObject* bridge = w.engine.CreateObject("Bridge");
  bridge->SetActive(false);
  trigger->finishTalkingActivateObject = bridge;
  w.Stay(trigger, "Submit=1");
  TalkToTheEnd();
  EXPECT_TRUE(trigger->useItemAnimator->GetBool("talked"));
  EXPECT_TRUE(bridge->activeSelf());
  // The box must forget its finish actions and its trigger on closing, or the next conversation
  // could run them again.
  EXPECT_TRUE(box->finishTalkingAnimatorBool.empty());
  EXPECT_FALSE(box->dialogueTrigger);
}

TEST_F(DialogueTriggerTest, FirstPhaseCloseCanEnableACollidersByName) {
  GameObject* wall = w.engine.CreateObject("SecretWall");
  auto* collider = wall->AddComponent<BoxCollider2D>();
  collider->SetEnabled(false);
  // The target is found by its object name and only its collider was off; the wall object itself
  // is active throughout.
  trigger->finishTalkingActivateObjectString = "SecretWall";
  w.Stay(trigger, "Submit=1");
  TalkToTheEnd();
  EXPECT_TRUE(collider->enabled());
}

TEST_F(DialogueTriggerTest, InstantGetGivesItsKeyOnceToAnyBody) {
  trigger->instantGet = true;
  trigger->getWhichItem = "reachedCheckpoint";
  // Completed is set to show that it does not block an instant gift, which also needs neither the
  // hero nor a press.
  trigger->completed = true;
  GameObject* crate = w.engine.CreateObject("Crate");
  Collider* body = crate->AddComponent<BoxCollider2D>();
  // Capturing starts before the first stay, so a second attempt to give the key would leave its
  // message in the log.
  LogCapture log;
  trigger->OnTriggerStay(body);
  trigger->OnTriggerStay(body);
  EXPECT_TRUE(w.manager->HasItem("reachedCheckpoint"));
  EXPECT_FALSE(trigger->instantGet);
  EXPECT_FALSE(log.Contains("already holds")) << "given once";
}

TEST_F(DialogueTriggerTest, TheEmptyKeyOfAnInstantGetDoesNotPayForAGemTrade) {
  // This key is held before the trade and must survive it: the farmer takes gems instead, 7 - 5 =
  // 2.
  w.manager->GetInventoryItem("", nullptr);
  Trade("", 5);
  w.manager->gemAmount = 7;
  w.Stay(trigger, "Submit=1");
  TalkToTheEnd();
  EXPECT_EQ(w.manager->gemAmount, 2);
  EXPECT_TRUE(w.manager->HasItem(""));
}

// The key is not in the table, so the box stays closed. The trigger must still go to sleep, and
// the hero must not be left frozen with no conversation to end.
TEST_F(DialogueTriggerTest, AMissingConversationStillSendsTheTriggerToSleep) {
  trigger->fileName = "nobody";
  w.Stay(trigger, "Submit=1");
  EXPECT_FALSE(box->activated);
  EXPECT_TRUE(trigger->sleeping);
  EXPECT_FALSE(w.hero->frozen);
}

}  // namespace
