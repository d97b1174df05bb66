/*
 * Plays the game's own dialogue box and villager templates with a hero standing beside them, from
 * the prompt over a villager to the trade at the end of the talk. VillageWorld supplies the steps:
 * Villager places one, then TalkToTheEnd reads on with the keyboard or TapToTheOptions and TapOn
 * do so by touch. The tests then look at the box, the inventory and the gems. A villager needs a
 * few frames after being placed before the hero can talk to him.
 */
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
  // A tap (pointer button 0 down and up) on the middle of a UI element of the box, at
  // the headless screen's size.
  void TapOn(const UIElement* element) {
    // A failed assertion leaves only this helper, not the test that called it. It also catches the
    // null that Shown returns for an element that is not on screen.
    ASSERT_TRUE(element && element->isActiveAndEnabled());
    const Vec2 screen{1920, 1080};
    const Vec2 at = element->canvas()->ToScreen(element->CanvasRect(screen).center(), screen);
    const std::string pointer = "PointerX=" + std::to_string(at.x) + " PointerY=" + std::to_string(at.y);
    // Two frames of script: the button goes down in the first and up in the second, with the
    // pointer kept in place so that press and release hit the same element.
    Play(pointer + " Mouse0=1\n" + pointer + "\n");
  }
  // The shown element of that name under an object named `under` (the box has two fills).
  const UIElement* Shown(const std::string& name, const std::string& under = "Options") const {
    // The name alone is not enough, since "Fill" exists under both "Panel" and "Options"; inactive
    // objects are passed over.
    for (const auto& o : engine.objects())
      if (o->name == name && o->parent() && o->parent()->name == under && o->activeInHierarchy())
        return o->GetComponent<UIElement>();
    return nullptr;
  }
  // Taps the box through the pages until the options show.
  void TapToTheOptions() {
    for (int page = 0; page < 30 && !box->animator->GetBool("hasChoices"); ++page) {
      for (int i = 0; i < 300 && box->typing; ++i) Frames(1);
      // The options appear a little after the typing ends. Checking sooner could miss them, and
      // the tap on the box would then confirm option 1 and close the talk.
      Frames(25);
      if (!box->animator->GetBool("hasChoices")) TapOn(Shown("Fill", "Panel"));
    }
    ASSERT_TRUE(box->animator->GetBool("hasChoices"));
  }
  bool PromptShown(DialogueTrigger* t) { return t->icon->GetComponent<SpriteRenderer>()->enabled(); }
  // Reads on with Submit until the box closes. Where a page has options this confirms the
  // highlighted one, which is option 1 unless the selection was changed.
  void TalkToTheEnd() {
    for (int page = 0; page < 30 && box->activated; ++page) {
      for (int i = 0; i < 300 && box->typing; ++i) Frames(1);
      Frames(2);
      Hold("Submit=1", 1);
      // The frame without the key ends the press, so the next page gets a fresh one. A press that
      // merely arms a line uses up one of the 30 rounds.
      Frames(1);
    }
    ASSERT_FALSE(box->activated);
    // Long enough for the hero to be freed after the close, so a test can go straight on to
    // another talk.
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
  // Gives the hero time to land, which the next talk depends on.
  w.Frames(80);
  ASSERT_TRUE(w.hero->grounded);

  // Two gems more than the price, so the 2 left over show that exactly ten were taken.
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
  // The elder picks his conversation by what the hero carries: without the key it was vantrel1a,
  // with it vantrel1b.
  w.manager->GetInventoryItem("key", nullptr);
  // The hero has not moved, so his leaving is reported by hand before he asks again.
  elder->OnTriggerExit(w.hero->GetComponent<Collider>());
  w.Hold("Submit=1", 2);
  ASSERT_TRUE(w.box->activated);
  EXPECT_EQ(w.box->fileName, "vantrel1b");
  w.TalkToTheEnd();
  EXPECT_TRUE(w.manager->HasItem("flamethrower"));
  EXPECT_FALSE(w.manager->HasItem("key"));
  EXPECT_TRUE(elder->completed);
}

TEST(DialogueContent, ATouchPlayerTapsTheBoxToReadOnAndTapsTheOptionItTakes) {
  for (const int option : {1, 2}) {
    SCOPED_TRACE(option);
    VillageWorld w;
    w.Villager("Elder", {-10, 0});
    w.Frames(5);
    w.Hold("Submit=1", 2);
    ASSERT_TRUE(w.box->activated);
    w.TapToTheOptions();
    // Kept before the tap, because a close resets the index and option 2 moves it on.
    const int choiceLine = w.box->index;
    w.TapOn(w.Shown(option == 1 ? "Choice1" : "Choice2"));
    w.Frames(10);  // the option's voice starts before the box closes
    if (option == 1) {
      EXPECT_FALSE(w.box->activated) << "option 1 ends the talk";
    } else {
      EXPECT_EQ(w.box->index, choiceLine + 1) << "option 2 goes on";
      EXPECT_TRUE(w.box->activated);
    }
  }
}

TEST(DialogueContent, TheOptionsSayWhichKeyAndButtonTakeTheOtherAnswerAndTheyDo) {
  VillageWorld w;
  // The other tests set named buttons directly. Here the bindings must be loaded, since the hint
  // names real keys and the press below is a raw "key:J".
  ASSERT_EQ(w.engine.LoadBindings(), "");
  w.Villager("Elder", {-10, 0});
  w.Frames(5);
  w.Hold("Submit=1", 2);
  ASSERT_TRUE(w.box->activated);
  w.TapToTheOptions();
  const UIElement* hint = w.Shown("Hint");
  ASSERT_TRUE(hint);
  EXPECT_EQ(hint->GetComponent<UIText>()->text, "J or X: the other answer");
  // On the options' panel, below the second option.
  const Vec2 screen{1920, 1080};
  const Rect line = hint->CanvasRect(screen), fill = w.Shown("Fill")->CanvasRect(screen);
  const Rect second = w.Shown("Choice2")->CanvasRect(screen);
  // Canvas y grows upwards, so the hint lies below the second option when its top is no higher
  // than that option's bottom.
  EXPECT_TRUE(fill.min.x <= line.min.x && line.max().x <= fill.max().x && fill.min.y <= line.min.y &&
              line.max().y <= second.min.y);
  const int choiceLine = w.box->index;
  w.Hold("key:J=1", 1);
  w.Frames(10);
  EXPECT_EQ(w.box->index, choiceLine + 1) << "the hint's key takes option 2, which goes on";
}

TEST(DialogueContent, EveryVillagerOpensAConversationOfTheTable) {
  for (const char* name : {"Elder", "Farmer", "Miner"}) {
    SCOPED_TRACE(name);
    VillageWorld w;
    DialogueTrigger* villager = w.Villager(name, {-10, 0});
    w.Frames(5);
    w.Hold("Submit=1", 2);
    EXPECT_TRUE(w.box->activated);
    // The villager chooses the conversation, so the expected key is read from him after the
    // opening and not written out here.
    EXPECT_EQ(w.box->fileName, villager->fileName);
    EXPECT_EQ(w.box->nameMesh->text, name);
  }
}

}  // namespace
