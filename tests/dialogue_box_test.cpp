/*
 * Drives a DialogueBox through whole conversations: opening, typing, arming, moving on, choosing
 * and closing, with the voices, hero freeze and payouts that go with them. The tests open a
 * conversation by its key, let the line type out, then press keys or call the box's tap methods
 * and look at its index, animator and sounds. A press counts only once the line is typed and
 * armed, so the order of TypeOut, Frames and Tap matters. Waits are checked from both sides with
 * frame counts that fit 0.02 s a frame.
 */
#include <gtest/gtest.h>

#include "dialogue_test_world.h"
#include "engine/core/Log.h"

namespace {

struct DialogueBoxTest : testing::Test {
  DialogueWorld w;
  DialogueBox* box = w.box;
  // Expected text comes from the box's own table, so the tests follow changes of wording. A key
  // the table lacks throws here instead of giving an empty line.
  const Dialogue::Lines& Lines(const std::string& key) { return box->dialogue->dialogue.at(key); }
  // Runs a one-line conversation to its end, so the box has been used once.
  void EarlierConversation() {
    w.Open("orvik1b");
    w.TypeOut();
    w.Tap("Submit");
    // Sixty frames outlast the second for which the hero stays frozen after a close.
    w.Frames(60);
    ASSERT_FALSE(box->activated);
    ASSERT_FALSE(w.hero->frozen);
  }
};

TEST_F(DialogueBoxTest, AKeyTheTableLacksOpensNothing) {
  LogCapture log;
  w.Open("nobody");
  EXPECT_TRUE(log.Contains("no conversation \"nobody\""));
  EXPECT_FALSE(box->activated);
  // An index of -1 means that no line is open; a close goes back to it too.
  EXPECT_EQ(box->index, -1);
  EXPECT_FALSE(w.hero->frozen);
  EXPECT_FALSE(box->animator->GetBool("active"));
}

TEST_F(DialogueBoxTest, OpeningShowsTheNameFreezesTheHeroAndTypesLineZeroOneCharacterAFrameWithClicks) {
  w.Open("orvik1b");
  EXPECT_TRUE(box->activated);
  EXPECT_TRUE(box->animator->GetBool("active"));
  EXPECT_TRUE(w.hero->frozen);
  EXPECT_EQ(box->nameMesh->text, "Elder");
  EXPECT_EQ(box->index, 0);
  const std::string& line = Lines("orvik1b")[0];
  w.Frames(4);
  // Five characters after four frames: one is there once the box has opened, and each frame adds
  // another.
  EXPECT_EQ(w.Shown(), line.substr(0, 5));
  EXPECT_TRUE(box->typing);
  w.TypeOut();
  EXPECT_EQ(w.Shown(), line);
  EXPECT_EQ(box->cPos, 0);
  const auto clicks = w.OneShots("sounds/type_a.wav").size() + w.OneShots("sounds/type_b.wav").size();
  // One click for each character, spaces included, shared between the two sounds.
  EXPECT_EQ(clicks, line.size());
  for (auto& c : w.OneShots("sounds/type_a.wav")) {
    EXPECT_GE(c.volume, 0.3f);
    EXPECT_LE(c.volume, 0.5f);
    EXPECT_EQ(c.sourceName, "BoxClicks");
  }
}

TEST_F(DialogueBoxTest, OneLineClosesOnTheFirstPressAfterTypingNotOnTheOpeningPress) {
  // The conversation opens while the confirm key that opened it is still held.
  w.SetInput("Submit=1");
  w.Open("orvik1b");
  // Hold keeps the key down while the line types, so no release can arm it. The limit of 300
  // frames makes a box that never finishes fail instead of hanging the test.
  for (int i = 0; i < 300 && box->typing; ++i) w.Hold("Submit=1", 1);
  w.Hold("Submit=1", 5);
  EXPECT_TRUE(box->activated);
  // One frame without the key is the release that arms the line; the next press may then close it.
  w.Frames(1);
  w.Tap("Jump");
  EXPECT_FALSE(box->activated);
  EXPECT_EQ(box->index, -1);
  EXPECT_FALSE(box->animator->GetBool("active"));
}

TEST_F(DialogueBoxTest, PressesWhileTypingDoNothing) {
  w.Open("gramble2a");
  w.Frames(2);
  for (int i = 0; i < 3; ++i) {
    w.Tap("Submit");
    w.Tap("Jump");
  }
  EXPECT_EQ(box->index, 0);
  EXPECT_TRUE(box->typing);
  // The typing is not hurried either: 1 character at the opening, 2 for the two frames and 12 for
  // six taps of two frames each make 15.
  EXPECT_EQ(w.Shown(), Lines("gramble2a")[0].substr(0, 15));
}

TEST_F(DialogueBoxTest, AfterAnEarlierConversationLineZeroNeedsOnePressToArmAndOneToMoveOn) {
  EarlierConversation();
  // A trigger that starts on contact opens without any key press.
  w.Open("rover1");
  w.TypeOut();
  w.Frames(3);
  EXPECT_FALSE(box->ableToAdvance);
  w.Tap("Submit");
  EXPECT_EQ(box->index, 0);
  EXPECT_TRUE(box->ableToAdvance);
  // The arming press is not counted; only the one that moves the talk on is.
  EXPECT_EQ(w.Presses(), 0);
  w.Tap("Submit");
  EXPECT_EQ(box->index, 1);
  EXPECT_EQ(w.Presses(), 1);
  w.TypeOut();
  w.Tap("Submit");
  EXPECT_EQ(box->index, 2);
  w.TypeOut();
  w.Tap("Submit");
  EXPECT_FALSE(box->activated);
}

TEST_F(DialogueBoxTest, HoldingConfirmMovesOnOnlyOnce) {
  w.Open("rover1");
  w.TypeOut();
  w.Frames(1);  // the release arms line 0
  w.Hold("Submit=1 Jump=1", 200);
  EXPECT_EQ(box->index, 1);
}

TEST_F(DialogueBoxTest, ChoiceOnLineZeroConfirmTakesOptionOneAndClosesWithItsVoice) {
  const auto option1 = DialogueWorld::Clip("voices/yes.wav"), option2 = DialogueWorld::Clip("voices/no.wav");
  // The last two lists are voices: the first goes by line, the second by option.
  w.Open("signPost1", nullptr, false, {}, {option1, option2});
  w.TypeOut();
  // The options come up a little after the line is typed, so the test waits before looking for
  // them.
  w.Frames(25);
  EXPECT_TRUE(box->animator->GetBool("hasChoices"));
  EXPECT_EQ(box->choice1Mesh->text, Lines("signPost1Choice1")[0]);
  EXPECT_EQ(box->choice2Mesh->text, Lines("signPost1Choice2")[0]);
  w.Tap("Submit");
  w.Frames(3);
  EXPECT_EQ(w.Shots("voices/yes.wav"), 0) << "the voice waits 0.1 s";
  w.Frames(4);
  EXPECT_EQ(w.Shots("voices/yes.wav"), 1);
  EXPECT_EQ(w.Shots("voices/no.wav"), 0);
  EXPECT_FALSE(box->activated);
  EXPECT_FALSE(box->animator->GetBool("hasChoices"));
}

TEST_F(DialogueBoxTest, ChoiceOnLineZeroOptionTwoShowsTheNextLineThenConfirmCloses) {
  w.Open("signPost1");
  w.TypeOut();
  w.Frames(25);
  w.Tap("Fire1");
  // With no voice for option 2, the next line starts at once; the test below shows the wait when
  // there is one.
  EXPECT_EQ(box->index, 1);
  EXPECT_EQ(w.Shots("sounds/select.wav"), 1);
  EXPECT_EQ(box->animator->GetInteger("choiceSelection"), 2);
  EXPECT_FALSE(box->animator->GetBool("hasChoices"));
  w.TypeOut();
  EXPECT_EQ(w.Shown(), Lines("signPost1")[1]);
  w.Tap("Submit");
  EXPECT_FALSE(box->activated);
  w.Frames(60);
  EXPECT_EQ(box->animator->GetInteger("choiceSelection"), 1) << "back at rest after the close";
}

TEST_F(DialogueBoxTest, OptionTwoVoicePlaysAfterATenthAndTheNextLineWaitsForIt) {
  const auto option1 = DialogueWorld::Clip("voices/yes.wav"),
             option2 = DialogueWorld::Clip("voices/no.wav", 0.5f);
  EarlierConversation();
  w.Open("character2a", nullptr, false, {}, {option1, option2});
  w.TypeOut();
  w.Tap("Submit");  // arms line 0
  w.Tap("Submit");
  ASSERT_EQ(box->index, 1);
  w.TypeOut();
  w.Frames(25);
  ASSERT_TRUE(box->animator->GetBool("hasChoices"));
  // Play runs a single frame here, where a Tap would run two and shift the counts below.
  w.Play("Fire1=1\n");
  // The index moves on at the press, ahead of the text on show.
  EXPECT_EQ(box->index, 2);
  EXPECT_EQ(w.Shown(), Lines("character2a")[1]) << "the old page stays until the voice is over";
  w.Frames(4);
  EXPECT_EQ(w.Shots("voices/no.wav"), 0);
  w.Frames(2);
  EXPECT_EQ(w.Shots("voices/no.wav"), 1);
  EXPECT_EQ(w.Shots("voices/yes.wav"), 0);
  w.Frames(20);
  EXPECT_EQ(w.Shown(), Lines("character2a")[1]);
  // The voice starts after 0.1 s and lasts 0.5 s, so the next line is due about 30 frames after
  // the press. The page is still the old one after 4 + 2 + 20 = 26 frames and the new one after
  // 34.
  w.Frames(8);
  EXPECT_EQ(w.Shown().substr(0, 1), Lines("character2a")[2].substr(0, 1));
  // Option 2 goes on to the end: a confirm on the last line closes without an option voice.
  w.TypeOut();
  w.Tap("Submit");
  ASSERT_EQ(box->index, 3);
  w.TypeOut();
  w.Tap("Submit");
  EXPECT_FALSE(box->activated);
  EXPECT_EQ(w.Shots("voices/no.wav"), 1);
}

TEST_F(DialogueBoxTest, AnOptionPressWhileTypingOnlySelectsAndTheNextTogglesBack) {
  w.Open("signPost1");
  w.TypeOut();
  w.Frames(25);
  box->typing = true;  // as if the choice line were still being typed
  w.Tap("Fire1");
  EXPECT_EQ(box->index, 0);
  // extendConvo is set while option 2 is selected and cleared when the selection goes back to
  // option 1.
  EXPECT_TRUE(box->extendConvo);
  w.Tap("Fire1");
  EXPECT_EQ(box->animator->GetInteger("choiceSelection"), 1);
  EXPECT_FALSE(box->extendConvo);
  // Both presses sound, the one that selects and the one that toggles back.
  EXPECT_EQ(w.Shots("sounds/select.wav"), 2);
}

// Taps on the box (Confirm) and on its options (ChooseOption) on signPost1, whose two
// lines carry the options on line 0: each row is what the player taps once the options
// show, while the choice line still types or not, and where that leaves the box.
TEST_F(DialogueBoxTest, TapsOnTheBoxAndItsOptionsTakeWhatTheyShow) {
  enum Tap { Box, Option1, Option2 };
  struct Case {
    const char* what;
    std::vector<std::pair<Tap, bool>> taps;  // what, while the line still types
    bool open;
    // The selection is compared only where the box stays open; rows that close check extendConvo
    // instead.
    int index, selection;
  };
  const Case cases[] = {
      {"option 1 closes", {{Option1, false}}, false, -1, 1},
      {"option 2 goes on past the choice", {{Option2, false}}, true, 1, 2},
      {"the box confirms the highlighted option 1", {{Box, false}}, false, -1, 1},
      {"option 2 while typing only selects; tapped again it goes on",
       {{Option2, true}, {Option2, false}},
       true,
       1,
       2},
      {"option 1 after option 2 was selected takes option 1",
       {{Option2, true}, {Option1, false}},
       false,
       -1,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row gets a world of its own, so a tap in one row cannot leave the box used or armed for
    // the next.
    DialogueWorld world;
    DialogueBox* b = world.box;
    world.Open("signPost1");
    world.TypeOut();
    world.Frames(25);
    ASSERT_TRUE(b->animator->GetBool("hasChoices"));
    for (auto [tap, typing] : c.taps) {
      // The line is already typed out; setting the flag by hand puts the box in either state
      // without timing the tap to the typing.
      b->typing = typing;
      world.Frames(1);
      if (tap == Box) b->Confirm();
      if (tap == Option1) b->ChooseOption(1);
      if (tap == Option2) b->ChooseOption(2);
      world.Frames(2);
    }
    EXPECT_EQ(b->activated, c.open);
    EXPECT_EQ(b->index, c.index);
    if (c.open) {
      EXPECT_EQ(b->animator->GetInteger("choiceSelection"), c.selection);
    } else {
      EXPECT_FALSE(b->extendConvo);
    }
  }
}

TEST_F(DialogueBoxTest, ATapOnTheBoxReadsOnLikeAConfirmButNotWhilePausedOrWithoutOptions) {
  w.Open("rover1");
  w.TypeOut();
  w.Frames(1);           // the release arms line 0
  box->ChooseOption(2);  // no options on this page
  w.Frames(2);
  EXPECT_EQ(box->index, 0);
  // Frames still run at a time scale of 0, so the confirm below has its chance to act and must be
  // turned down.
  Time::SetTimeScale(0);
  box->Confirm();
  w.Frames(2);
  EXPECT_EQ(box->index, 0) << "a tap on a menu over the paused game moved the talk on";
  Time::SetTimeScale(1);
  box->Confirm();
  w.Frames(2);
  EXPECT_EQ(box->index, 1);
}

TEST_F(DialogueBoxTest, VoiceLinesPlayFourTenthsAfterEachLineStartsAndMissingOnesAreSilent) {
  const auto first = DialogueWorld::Clip("voices/first.wav");
  w.Open("rover1", nullptr, false, {first, nullptr});
  // The voice is due after 0.4 s, or 20 frames, and is looked for after 19 and again after 21.
  w.Frames(19);
  EXPECT_EQ(w.Shots("voices/first.wav"), 0);
  w.Frames(2);
  EXPECT_EQ(w.Shots("voices/first.wav"), 1);
  EXPECT_EQ(w.OneShots("voices/first.wav")[0].sourceName, "BoxVoice");
  w.TypeOut();
  w.Tap("Submit");
  w.Tap("Submit");
  ASSERT_EQ(box->index, 1);
  w.TypeOut();
  w.Tap("Submit");
  ASSERT_EQ(box->index, 2);  // beyond the list: no voice, no failure
  w.TypeOut();
  w.Frames(30);
  EXPECT_EQ(w.Shots("voices/first.wav"), 1);
}

TEST_F(DialogueBoxTest, MovingOnQuicklyCutsTheVoiceOfTheLineBefore) {
  // Clips of 5 s would both still be sounding at the last check, so a count of one shows that the
  // first was cut and did not simply end.
  const auto first = DialogueWorld::Clip("voices/first.wav", 5),
             second = DialogueWorld::Clip("voices/second.wav", 5);
  w.Open("rover1", nullptr, false, {first, second});
  const AudioSourceId voice = box->dialogueAudioSource->id();
  w.Frames(21);
  ASSERT_EQ(w.audio().OneShotsSounding(voice), 1);
  w.TypeOut();
  w.Tap("Submit");
  w.Tap("Submit");
  ASSERT_EQ(box->index, 1);
  w.Frames(21);
  ASSERT_EQ(w.Shots("voices/second.wav"), 1);
  EXPECT_EQ(w.audio().OneShotsSounding(voice), 1) << "two voices speak at once";
}

TEST_F(DialogueBoxTest, TheHeroStaysFrozenForASecondAfterTheClose) {
  w.Open("orvik1b");
  w.TypeOut();
  w.Tap("Submit");
  ASSERT_FALSE(box->activated);
  // A second is 50 frames: the hero is still frozen just short of that and free just after it.
  w.Frames(47);
  EXPECT_TRUE(w.hero->frozen);
  w.Frames(4);
  EXPECT_FALSE(w.hero->frozen);
  EXPECT_FALSE(w.hero->shooting);
  EXPECT_EQ(w.hero->launch, 0);
}

TEST_F(DialogueBoxTest, TypingAndClosingStandStillWhilePaused) {
  w.Open("orvik1b");
  w.Frames(3);
  const std::string shown = w.Shown();
  w.engine.time.timeScale = 0;
  w.Frames(20);
  EXPECT_EQ(w.Shown(), shown);
  w.engine.time.timeScale = 1;
  w.TypeOut();
  w.Tap("Submit");
  w.engine.time.timeScale = 0;
  // A hundred frames are twice the wait that frees the hero in running time, so he stays frozen
  // only because the wait stands still too.
  w.Frames(100);
  EXPECT_TRUE(w.hero->frozen);
}

TEST_F(DialogueBoxTest, ASecondOpeningWhileOpenIsIgnored) {
  w.Open("rover1");
  w.Frames(3);
  LogCapture log;
  // The refused conversation must leave the open one's name and line as they are, and say so in
  // the log.
  w.Open("dog5");
  EXPECT_EQ(box->fileName, "rover1");
  EXPECT_EQ(box->index, 0);
  EXPECT_TRUE(log.Contains("ignored"));
}

TEST_F(DialogueBoxTest, TheExchangeTriggerIsCalledAgainAtLaterClosesUntilItIsCompleted) {
  DialogueTrigger* trader = w.Trigger("brixo2");
  trader->getGemAmount = 5;
  // The box keeps this trigger as its current one and calls it when a conversation closes.
  w.Open("orvik1b", trader, true);
  w.TypeOut();
  w.Tap("Submit");
  EXPECT_EQ(w.manager->gemAmount, 5);
  EXPECT_TRUE(trader->completed);
  w.Frames(60);
  trader->completed = false;  // it would pay out again at any later close
  // This conversation comes with a trigger of its own, yet the trader stays the current one. Its
  // close therefore pays the trader's 5 gems again, from 5 to 10.
  w.Open("dog5", w.Trigger("dog5", "Dog"));
  w.TypeOut();
  w.Tap("Submit");
  w.Tap("Submit");
  w.TypeOut();
  w.Tap("Submit");
  EXPECT_FALSE(box->activated);
  EXPECT_EQ(box->currentDialogueTrigger.get(), trader);
  EXPECT_EQ(w.manager->gemAmount, 10);
  w.Frames(60);
  w.Open("orvik1b");
  w.TypeOut();
  w.Tap("Submit");
  // The second payout set completed again, so this third close adds nothing.
  EXPECT_EQ(w.manager->gemAmount, 10) << "a completed trader gives nothing more";
}

}  // namespace
