/*
 * Drives the pause menu through whole engine frames and checks its effect on the time scale, the
 * cursor, the played sounds and the hero. PauseWorld loads the fixture level and takes the menu
 * from the hero; the tests then send button frames or call the menu's methods directly. Two tests
 * run on the game's own content instead, because they click a real button at its place on the
 * screen. The time scale and cursor are read through static calls, so the order of steps within a
 * test matters.
 */
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "flow/PauseMenu.h"
#include "flow_test_world.h"
#include "player/GameManager.h"
#include "player/NewPlayer.h"

namespace {

// The fixture level: a hero holding the inactive pause menu, and the game manager whose
// source plays the menu's sound.
struct PauseWorld : FlowWorld {
  GameObject* menuObject = nullptr;
  PauseMenu* menu = nullptr;

  PauseWorld() {
    EXPECT_TRUE(engine.LoadSceneNow("Level"));
    Frames(1);
    menuObject = NewPlayer::Instance()->pauseMenu.get();
    menu = menuObject->GetComponent<PauseMenu>();
    // 800 zero samples at 8000 a second make 0.1 s of silence, and the name given here is the one
    // Sounds() counts by.
    menu->openSound = AudioClip::FromSamples(std::vector<int16_t>(800), 1, 8000, "sounds/pause.wav");
  }
  int Sounds() { return audio().Count(HeadlessAudio::Kind::OneShot, "sounds/pause.wav", "GameManager"); }
};

}  // namespace

TEST(PauseMenu, PauseOpensItAndStopsTimeAlsoWhileTheHeroIsFrozenAndASecondPressClosesIt) {
  PauseWorld w;
  ASSERT_TRUE(NewPlayer::Instance()->frozen) << "a hero waiting for its cabinet is frozen";
  ASSERT_FALSE(Input::CursorVisible());
  // Press also runs a frame with the button released, so the checks below show that letting go of
  // Pause leaves the menu open.
  w.Press("Pause");
  EXPECT_TRUE(w.menuObject->activeSelf());
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_TRUE(Input::CursorVisible());
  EXPECT_EQ(w.Sounds(), 1);

  w.Press("Pause");
  EXPECT_FALSE(w.menuObject->activeSelf()) << "a gamepad player must be able to leave it";
  EXPECT_EQ(Time::timeScale(), 1);
  // The count is a running total: one sound for opening and one for closing.
  EXPECT_EQ(w.Sounds(), 2);
}

TEST(PauseMenu, BackClosesItOnReleaseAndThePressThatOpenedItDoesNot) {
  PauseWorld w;
  InputFrame held;
  held.values["Pause"] = held.values["Cancel"] = 1;  // Escape is both
  // The frame after these three carries a release of Cancel while the menu is open, the same edge
  // that closes it further down. What differs is that this press began before the menu was open.
  w.Frames(3, held);
  w.Frames(1);
  EXPECT_TRUE(w.menuObject->activeSelf()) << "releasing the key that opened it keeps it open";
  InputFrame b;
  b.values["Cancel"] = 1;
  w.Frames(2, b);
  EXPECT_TRUE(w.menuObject->activeSelf()) << "it closes when the button is let go";
  w.Frames(1);
  EXPECT_FALSE(w.menuObject->activeSelf());
  EXPECT_EQ(Time::timeScale(), 1);
}

TEST(PauseMenu, PressesInsideTheMenuNeverReachTheHero) {
  PauseWorld w;
  NewPlayer* hero = NewPlayer::Instance();
  // The fixture hero starts frozen. Without this, the checks below could pass because of the
  // freeze and not because of the pause.
  hero->frozen = false;
  w.Press("Pause");
  InputFrame jump;
  jump.values["Jump"] = jump.values["Horizontal"] = 1;
  // Press ended on an empty frame, so Jump goes down as a new press in this paused frame.
  w.Frames(1, jump);
  EXPECT_EQ(hero->targetVelocity.x, 0) << "holding a direction in the menu does not steer";
  w.menu->Unpause();
  // Five frames of 0.02 s give a remembered jump 0.1 s of running time in which to show itself.
  w.Frames(5);
  EXPECT_FALSE(hero->jumping) << "the jump pressed while paused is not kept for later";
}

TEST(PauseMenu, ResumingClosesItAndRunsAtFullSpeedWhateverTheSpeedBefore) {
  PauseWorld w;
  // A value other than 1 tells the two outcomes apart: putting back the earlier speed would give
  // 0.3, not the 1 expected below.
  Time::SetTimeScale(0.3f);  // the slowed time of a dying hero
  w.Press("Pause");
  w.menu->Unpause();
  EXPECT_FALSE(w.menuObject->activeSelf());
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_FALSE(Input::CursorVisible());
  w.Frames(1);
  EXPECT_EQ(w.Sounds(), 2) << "once opening, once closing";

  w.Press("Pause");
  EXPECT_TRUE(w.menuObject->activeSelf()) << "and it opens again";
}

TEST(PauseMenu, RestartAndQuitLeaveTheSceneAtFullSpeed) {
  // Pairs a menu method with the scene it must lead to, so that both ways out share one test body.
  struct Action {
    void (PauseMenu::*call)();
    const char* scene;
  };
  for (Action action : {Action{&PauseMenu::RestartLevel, "Level"}, Action{&PauseMenu::Quit, "Menu"}}) {
    SCOPED_TRACE(action.scene);
    PauseWorld w;
    w.Press("Pause");
    // Restarting ends in a scene of the same name, so the name alone proves nothing. A gem count
    // that falls from 5 to 0 shows that the level really was loaded again.
    GameManager::Instance()->gemAmount = 5;
    (w.menu->*action.call)();
    // Checked before another frame runs: the call itself must restore the speed, while the scene
    // is compared only after the next frame.
    EXPECT_EQ(Time::timeScale(), 1);
    w.Frames(1);
    EXPECT_EQ(w.engine.sceneName(), action.scene);
    if (action.scene == std::string("Level")) {
      EXPECT_EQ(GameManager::Instance()->gemAmount, 0) << "the scene starts from scratch";
      // Looked up again through the hero, because w.menuObject was read before the reload.
      EXPECT_FALSE(NewPlayer::Instance()->pauseMenu->activeSelf());
    }
  }
}

TEST(PauseMenu, TheTemplatesButtonsReachTheMenu) {
  FlowWorld w(FlowWorld::Options(TEST_CONTENT_DIR));
  std::string error;
  auto original = Assets::Get<Template>("templates/PauseMenu.json", error);
  ASSERT_TRUE(original) << error;
  GameObject* menu = w.engine.Instantiate(original, {0, 0}, 0);
  EXPECT_FALSE(menu->activeSelf()) << "closed while the game runs";
  // No frame runs between this and the next check, so time has to stop during activation itself.
  menu->SetActive(true);
  EXPECT_EQ(Time::timeScale(), 0);
  w.Click(960, 470);  // Resume
  EXPECT_FALSE(menu->activeSelf());
  EXPECT_EQ(Time::timeScale(), 1);
}

TEST(PauseMenu, TurningAwayFromTheGamePausesItAndNeverClosesTheMenu) {
  PauseWorld w;
  w.Press(kFocusLost);
  EXPECT_TRUE(w.menuObject->activeSelf());
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_EQ(w.log.Count("Paused: the game lost the player's attention"), 1);
  // A second Pause press would close the menu, but a second loss of focus must change nothing, so
  // the log count stays at 1.
  w.Press(kFocusLost);
  EXPECT_TRUE(w.menuObject->activeSelf()) << "coming back finds the menu still open";
  EXPECT_EQ(w.log.Count("Paused: the game lost the player's attention"), 1);
}

// The click that presses Resume is the menu's: the hero, running again in the frame the
// menu closes, must not take the same click as a punch. Quick clicks and slow ones.
TEST(PauseMenu, ClickingResumeDoesNotPunch) {
  // The pointer stays down for one frame or for four before the release frame.
  for (int held : {1, 4}) {
    SCOPED_TRACE(held);
    FlowWorld w(FlowWorld::Options(TEST_CONTENT_DIR));
    ASSERT_TRUE(w.engine.LoadSceneNow("Level1"));
    NewPlayer* hero = NewPlayer::Instance();
    // Out of the start cabinet and through the greeting, to where the hero may punch.
    for (int free = 0, i = 0; i < 1200 && free < 30; ++i) {
      // Counts frames in a row without a freeze and drops to 0 whenever the hero is frozen again.
      // The loop ends at 30, which is 0.6 s of freedom, or gives up after 1200 rounds.
      free = hero->frozen ? 0 : free + 1;
      if (hero->frozen && i % 10 == 0) w.Press("Submit");
      w.Frames(1);
    }
    ASSERT_FALSE(hero->frozen);
    Animator* animator = hero->animator.get();
    ASSERT_TRUE(animator);
    w.Click(960, 470);
    // This is the control case: it proves that a click at this point can punch, so a count still
    // at 1 after Resume means something.
    ASSERT_EQ(animator->TriggerCount("attack"), 1) << "in play the same click punches";
    w.Frames(30);
    w.Press("Pause");
    ASSERT_TRUE(hero->pauseMenu->activeSelf());
    for (int i = 0; i < held; ++i) w.Pointer(960, 470, true);
    w.Pointer(960, 470, false);
    EXPECT_FALSE(hero->pauseMenu->activeSelf()) << "Resume closed the menu";
    w.Frames(30);
    EXPECT_EQ(animator->TriggerCount("attack"), 1);
    EXPECT_EQ(w.audio().Count(HeadlessAudio::Kind::OneShot, "sounds/punch.ogg"), 1);
  }
}
