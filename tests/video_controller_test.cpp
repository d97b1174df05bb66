#include <gtest/gtest.h>

#include "video_test_world.h"

namespace {

struct HandOverCase {
  const char* file;
  int64_t frames;
};

// The first check (every 0.1 s) after the last frame has had its time hands over, once.
class FilmHandOver : public ::testing::TestWithParam<HandOverCase> {};

TEST_P(FilmHandOver, AtTheFirstCheckAfterTheLastFrame) {
  VideoWorld w;
  VideoController* controller = w.Film(GetParam().file, "");
  // Handing over by activation keeps the controller alive to be asked afterwards.
  GameObject* after = w.engine.CreateObject("AfterFilm");
  after->SetActive(false);
  controller->activateObjectAfterPlaying = Ref<GameObject>(after);
  double over = -1;  // game time at which the player reported its last frame
  int64_t seenBefore = 0;
  for (int i = 0; i < 1000 && !after->activeSelf(); ++i) {
    seenBefore = controller->playerCurrentFrame;
    w.Frames(1);
    if (over < 0 && w.player->frame() == GetParam().frames) over = Time::time();
  }
  ASSERT_TRUE(after->activeSelf());
  ASSERT_GE(over, 0) << "the player never reported its last frame";
  EXPECT_EQ(controller->playerFrameCount, GetParam().frames);
  EXPECT_EQ(controller->playerCurrentFrame, GetParam().frames);
  EXPECT_LT(seenBefore, GetParam().frames) << "an earlier check already saw the end";
  EXPECT_LE(Time::time() - over, 0.1 + 1e-4);
  EXPECT_TRUE(w.log.Lines().empty());
}

INSTANTIATE_TEST_SUITE_P(Films, FilmHandOver,
                         ::testing::Values(HandOverCase{"video/film1.ogv", 1},
                                           // 2 frames at 30 fps end before the first check
                                           HandOverCase{"video/film2.ogv", 2},
                                           HandOverCase{"video/film300.ogv", 300}));

TEST(VideoController, APlayerReportingNoFramesIsNeverOver) {
  VideoWorld w;
  VideoController* controller = w.Film("video/film1.ogv");
  controller->videoPlayer.reset();  // nothing to watch: 0 of 0 frames
  w.Frames(100);
  EXPECT_FALSE(w.HandedOver());
  EXPECT_EQ(controller->playerFrameCount, 0);
}

TEST(VideoController, ActivatesThePreparedObjectInsteadOfLoading) {
  VideoWorld w;
  VideoController* controller = w.Film("video/film1.ogv");
  GameObject* next = w.engine.CreateObject("AfterFilm");
  next->SetActive(false);
  controller->activateObjectAfterPlaying = Ref<GameObject>(next);
  w.Frames(20);
  EXPECT_TRUE(next->activeSelf());
  EXPECT_FALSE(controller->gameObject()->activeSelf());
  EXPECT_FALSE(w.HandedOver());
}

TEST(VideoController, WithNothingToHandOverTheChecksJustStop) {
  VideoWorld w;
  VideoController* controller = w.Film("video/film1.ogv", "");
  w.Frames(20);
  const int64_t seen = controller->playerCurrentFrame;
  w.player->Play();  // a replay is no longer watched
  w.Frames(20);
  EXPECT_EQ(controller->playerCurrentFrame, seen);
  EXPECT_FALSE(w.HandedOver());
}

TEST(VideoController, NoChecksWhileTheGameIsPaused) {
  VideoWorld w;
  VideoController* controller = w.Film("video/film1.ogv");
  Time::SetTimeScale(0);
  w.Frames(50);
  EXPECT_EQ(controller->playerFrameCount, 0);
  EXPECT_FALSE(w.HandedOver());
  Time::SetTimeScale(1);
  w.Frames(10);
  EXPECT_TRUE(w.HandedOver());
}

// Confirm, jump and a click or tap (pointer button 0) each skip the film at once.
class FilmSkip : public ::testing::TestWithParam<const char*> {};

TEST_P(FilmSkip, HandsOverAtOnce) {
  VideoWorld w;
  w.Film("video/film300.ogv");
  w.Frames(10);
  InputFrame press;
  press.values[GetParam()] = 1;
  w.Frames(1, press);
  EXPECT_TRUE(w.HandedOver());
  EXPECT_LT(Time::time(), 0.5);
}

INSTANTIATE_TEST_SUITE_P(Inputs, FilmSkip, ::testing::Values("Submit", "Jump", "Mouse0"));

TEST(VideoController, AButtonStillHeldFromTheSceneBeforeDoesNotSkip) {
  VideoWorld w;
  InputFrame held;
  held.values["Mouse0"] = 1;
  w.Frames(1, held);  // the click on the menu that started the film
  w.Film("video/film300.ogv");
  w.Frames(30, held);
  EXPECT_FALSE(w.HandedOver());
}

// A film that cannot be played says why and hands over at the first check.
class BrokenFilm : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};

TEST_P(BrokenFilm, LogsAndHandsOverAtTheFirstCheck) {
  VideoWorld w;
  w.Film(GetParam().first);
  w.Frames(4);
  EXPECT_FALSE(w.HandedOver());
  w.Frames(2);
  EXPECT_TRUE(w.HandedOver());
  ASSERT_EQ(w.log.Lines().size(), 1u);
  EXPECT_EQ(w.log.Lines()[0], std::string("Cannot play the film on Film: ") + GetParam().second);
  EXPECT_EQ(w.audio().Count(HeadlessAudio::Kind::Play, std::string(GetParam().first) + "#soundtrack"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BrokenFilm,
    ::testing::Values(
        std::pair{"video/missing.ogv", "missing asset \"video/missing.ogv\""},
        std::pair{"video/cut.ogv", "video/cut.ogv: the film ends early (the file is cut off)"},
        std::pair{"video/junk.ogv",
                  "video/junk.ogv: no Theora picture stream (an Ogg Theora film is expected)"},
        std::pair{"../outside.ogv",
                  "bad asset path \"../outside.ogv\" (must be relative, inside the content folder)"}));

}  // namespace
