/*
 * Plays the shipped content through the engine one simulated frame at a time, feeding it pointer
 * and button input and reading back the scene name, the save store and the recorded audio calls.
 * The first test is one continuous run, so each step depends on the scene the previous one
 * reached.
 */
#include <gtest/gtest.h>

#include "engine/ui/UIButton.h"
#include "flow_test_world.h"

// The game's own content: a fresh start shows the splash, then the menu, whose New
// game button plays the opening film, which leads into the first level.
TEST(GameStart, SplashThenMenuThenNewGameReachesTheFirstLevel) {
  FlowWorld w(FlowWorld::Options(TEST_CONTENT_DIR));
  ASSERT_GE(w.engine.scenes().Count(), 3);
  EXPECT_EQ(w.engine.scenes().At(0).name, "Splash");
  EXPECT_EQ(w.engine.scenes().At(1).name, "Menu");
  EXPECT_EQ(w.engine.scenes().At(2).name, "Opening");
  ASSERT_TRUE(w.engine.LoadSceneNow(w.engine.scenes().At(0).name));
  // At 0.02 s a frame this is 4 s, with no input given.
  w.Frames(200);
  EXPECT_EQ(w.engine.sceneName(), "Menu") << "the splash moves on by itself";
  EXPECT_EQ(w.audio().Count(HeadlessAudio::Kind::Play, "music/menu.ogg"), 1);

  const UIButton* resume = w.engine.Find("Continue")->GetComponent<UIButton>();
  EXPECT_FALSE(resume->interactable) << "nothing saved yet";
  EXPECT_EQ(w.engine.Find("KrolmLink"), nullptr) << "links without an address are not offered";
  w.Pointer(960, 1000, false);                              // comes in from below
  for (int i = 0; i < 10; ++i) w.Pointer(960, 675, false);  // over "Quit"
  const GameObject* cursor = w.engine.Find("Cursor");
  ASSERT_NE(cursor, nullptr) << "the highlight shows beside the hovered item";
  // The screen centre is at y 540 and canvas y grows upwards, so the pointer at 675 is over an
  // item at 540 - 675 = -135.
  EXPECT_EQ(cursor->transform().localPosition().y, -135);
  EXPECT_EQ(w.audio().Count(HeadlessAudio::Kind::Play, "sounds/menu_move.ogg"), 1);
  w.Click(960, 390);  // New game
  w.Frames(2);
  EXPECT_EQ(w.engine.sceneName(), "Opening");
  EXPECT_FALSE(w.engine.store.HasKey("SceneIndex")) << "a film is no place to continue from";
  // The bound of 3000 frames, 60 s of game time, ends a stuck film in a failed name check instead
  // of an endless loop.
  for (int i = 0; i < 60 * 50 && w.engine.sceneName() == "Opening"; ++i) w.Frames(1);
  w.Frames(2);
  EXPECT_EQ(w.engine.sceneName(), "Level1");
  EXPECT_GT(Time::time(), 30) << "the whole film played";
  EXPECT_EQ(w.engine.store.GetInt("SceneIndex"), 3);

  w.engine.LoadScene("Menu");
  w.Frames(2);
  EXPECT_TRUE(w.engine.Find("Continue")->GetComponent<UIButton>()->interactable);
}

TEST(GameStart, AnyButtonSkipsTheSplashButMovingThePointerDoesNot) {
  FlowWorld w(FlowWorld::Options(TEST_CONTENT_DIR));
  ASSERT_TRUE(w.engine.LoadSceneNow("Splash"));
  w.Frames(2);
  w.Pointer(300, 200, false);
  w.Pointer(500, 400, false);
  EXPECT_EQ(w.engine.sceneName(), "Splash");
  w.Press("Jump");
  EXPECT_EQ(w.engine.sceneName(), "Menu");
}
