/*
 * Tests a sound loop that fades in while the hero is in its zone and fades out after the hero
 * leaves, or rises without the hero when set to play by itself. The `start` flag decides the
 * direction of the fade: some tests let the hero's walk set it, others set it by hand on a loop at
 * x = 50, out of the hero's reach, to see the fade alone. Results are read from the audio source
 * and from the calls the headless audio device has recorded.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "audio/AudioLoop.h"
#include "flow/AnimatorFunctions.h"
#include "player/PlayerUI.h"
#include "player_test_world.h"

namespace {

// A hero standing on the ground, a HUD, and loops built like the zone templates.
struct LoopWorld : HeroWorld {
  PlayerUI* hud = nullptr;

  LoopWorld() {
    Ground({0, -0.5f}, {40, 1});
    hud = Instantiate("templates/HUD.json", {0, 0})->GetComponent<PlayerUI>();
    manager->playerUI = hud;
    PlayingHero({0, 0.05f});
  }

  static std::shared_ptr<AudioClip> Clip(const char* path) {
    // Thirty seconds of silence in one channel at 22050 samples a second, longer than a test here
    // runs. The path serves as the clip's name, by which recorded calls are told apart.
    return AudioClip::FromSamples(std::vector<int16_t>(22050 * 30), 1, 22050, path);
  }

  // A loop whose zone (disabled until its wait is over) is centred on `at`.
  AudioLoop* Loop(Vec2 at, Vec2 zone, bool autoPlay = false, const char* name = "Music") {
    GameObject* o = engine.CreateObject(name);
    // The object stays inactive until its components and fields are complete, so that the loop
    // does not begin with half of its settings.
    o->SetActive(false);
    o->transform().SetPosition(at);
    o->SetLayer(2);
    o->AddComponent<AudioSource>()->playOnAwake = false;
    auto* box = o->AddComponent<BoxCollider2D>();
    box->isTrigger = true;
    box->size = zone;
    box->SetEnabled(false);
    auto* loop = o->AddComponent<AudioLoop>();
    loop->sound = Clip("music/test.ogg");
    // Half the full volume per second, so a complete fade takes two seconds.
    loop->fadeSpeed = 0.5f;
    loop->volume = 1;
    loop->loop = true;
    loop->autoPlay = autoPlay;
    loop->controlsTitle = true;
    o->SetActive(true);
    return loop;
  }

  // The division can come out just under a whole number, and a plain cast would then lose a frame;
  // rounding avoids that.
  void Seconds(float s) { Frames(static_cast<int>(std::lround(s / kFrame))); }
  bool Title() const { return hud->animator->GetBool("showTitle"); }
};

}  // namespace

TEST(MusicLoop, AZoneAroundTheHeroStaysDeafForFourSecondsThenStartsAndShowsTheTitle) {
  LoopWorld w;
  AudioLoop* loop = w.Loop({0, 1}, {10, 6});
  w.Seconds(3.9f);
  EXPECT_FALSE(loop->start);
  EXPECT_FALSE(loop->audioSource->isPlaying());
  EXPECT_FLOAT_EQ(loop->audioSource->volume(), 0);
  EXPECT_FALSE(w.Title());
  // 3.9 and 0.3 make 4.2 s, so the two groups of checks lie on either side of the four second
  // wait.
  w.Seconds(0.3f);
  EXPECT_TRUE(loop->start);
  EXPECT_TRUE(loop->audioSource->isPlaying());
  EXPECT_GT(loop->audioSource->volume(), 0);
  EXPECT_TRUE(w.Title());
  EXPECT_EQ(loop->audioSource->clip, loop->sound);
  EXPECT_TRUE(loop->audioSource->loop);
}

TEST(MusicLoop, LeavingTheZoneFadesOutAndStopsAndComingBackShowsTheTitleAgain) {
  LoopWorld w;
  // The zone reaches from x = -2 to 2, narrow enough for the hero to walk out of it in 60 frames.
  AudioLoop* loop = w.Loop({0, 1}, {4, 6});
  w.Seconds(4.2f);
  ASSERT_TRUE(loop->start);
  // Cleared by hand, so that the last check can pass only if coming back sets it again.
  w.hud->animator->SetBool("showTitle", false);
  w.Hold("Horizontal=1", 60);  // out of the zone to the right
  EXPECT_FALSE(loop->start);
  w.Hold("Horizontal=-1", 60);
  EXPECT_TRUE(loop->start);
  EXPECT_TRUE(w.Title());
}

TEST(MusicLoop, FadesInAndOutLinearlyAtItsSpeed) {
  LoopWorld w;
  AudioLoop* loop = w.Loop({50, 0}, {1, 1});  // a zone the hero never reaches
  loop->start = true;
  // 1.9 s at 0.5 per second gives 0.95. The 0.2 s after that would lead to 1.05, but the volume
  // stops at the target of 1.
  w.Seconds(1.9f);
  EXPECT_NEAR(loop->audioSource->volume(), 0.95f, 0.02f);
  w.Seconds(0.2f);
  EXPECT_FLOAT_EQ(loop->audioSource->volume(), 1);
  loop->start = false;
  w.Seconds(1.9f);
  EXPECT_NEAR(loop->audioSource->volume(), 0.05f, 0.02f);
  // The source goes on playing while a little volume is left; it is stopped only when the fade
  // reaches 0.
  EXPECT_TRUE(loop->audioSource->isPlaying());
  w.Seconds(0.2f);
  EXPECT_FLOAT_EQ(loop->audioSource->volume(), 0);
  EXPECT_FALSE(loop->audioSource->isPlaying());
  w.audio().Clear();
  w.Seconds(1);  // a silent loop leaves the device alone
  for (const auto& call : w.audio().calls()) EXPECT_NE(call.source, loop->audioSource->id());
}

TEST(MusicLoop, AnAutoPlayLoopRisesWithoutTheHeroAndHoldsWhenPaused) {
  LoopWorld w;
  AudioLoop* loop = w.Loop({50, 0}, {1, 1}, true);
  w.Seconds(1);
  EXPECT_TRUE(loop->audioSource->isPlaying());
  const float v = loop->audioSource->volume();
  EXPECT_NEAR(v, 0.5f, 0.03f);
  Time::SetTimeScale(0);
  w.Seconds(1);
  EXPECT_FLOAT_EQ(loop->audioSource->volume(), v);
  EXPECT_TRUE(loop->audioSource->isPlaying());
  // The time scale is shared by the whole program, so it has to be put back or later tests would
  // stand still.
  Time::SetTimeScale(1);
}

TEST(MusicLoop, LoweringTheTargetOnlyStopsTheRise) {
  struct Case {
    float riseFor, expected;
  };
  // One rise is complete and the other stops half way at 0.5. In both, a lower target leaves the
  // volume where it is, since fading out depends on `start` and not on the target.
  for (const Case c : {Case{2.2f, 1.0f}, Case{1.0f, 0.5f}}) {
    LoopWorld w;
    AudioLoop* loop = w.Loop({50, 0}, {1, 1});
    loop->start = true;
    w.Seconds(c.riseFor);
    const float before = loop->audioSource->volume();
    EXPECT_NEAR(before, c.expected, 0.03f);
    loop->volume = 0;
    w.Seconds(1);
    EXPECT_FLOAT_EQ(loop->audioSource->volume(), before) << "after rising for " << c.riseFor << " s";
    EXPECT_TRUE(loop->audioSource->isPlaying());
  }
}

TEST(MusicLoop, FadeOutMusicLowersTheMusicLoopsTargetOnly) {
  LoopWorld w;
  AudioLoop* music = w.Loop({50, 0}, {1, 1});
  // Same place, zone and settings as the music loop; only the object's name is different.
  AudioLoop* ambience = w.Loop({50, 0}, {1, 1}, false, "Ambience");
  w.Frames(1);
  w.hero->GetComponent<AnimatorFunctions>()->FadeOutMusic();
  EXPECT_FLOAT_EQ(music->volume, 0);
  EXPECT_FLOAT_EQ(ambience->volume, 1);
}

TEST(MusicLoop, ResetRestartsTheNewClipFromItsBeginningAndWithoutAClipPlaysNothing) {
  LoopWorld w;
  AudioLoop* loop = w.Loop({50, 0}, {1, 1}, true);
  w.Seconds(1);
  ASSERT_TRUE(loop->audioSource->isPlaying());
  const auto boss = LoopWorld::Clip("music/boss_test.ogg");
  // Emptied just before Reset, so that the first two calls recorded are its own: the old sound has
  // to stop before the new clip plays.
  w.audio().Clear();
  loop->Reset(true, boss);
  const auto& calls = w.audio().calls();
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[0].kind, HeadlessAudio::Kind::Stop);
  EXPECT_EQ(calls[1].kind, HeadlessAudio::Kind::Play);
  EXPECT_EQ(calls[1].clip, "music/boss_test.ogg");
  EXPECT_EQ(loop->audioSource->clip, boss);
  w.Frames(5);
  EXPECT_TRUE(loop->audioSource->isPlaying());

  loop->Reset(false, nullptr);
  w.Frames(2);
  EXPECT_FALSE(loop->audioSource->isPlaying());
  // Counted since the list was emptied, this shows that neither Reset brought the old clip back.
  EXPECT_EQ(w.audio().Count(HeadlessAudio::Kind::Play, "music/test.ogg"), 0);
}

TEST(MusicLoop, TheHerosDeathSilencesEveryLoopAtOnceAndRevivalResumesAtTheSameVolume) {
  LoopWorld w;
  AudioLoop* zoned = w.Loop({0, 1}, {10, 6});
  AudioLoop* always = w.Loop({50, 0}, {1, 1}, true, "Ambience");
  w.Seconds(5);
  ASSERT_TRUE(zoned->audioSource->isPlaying());
  ASSERT_TRUE(always->audioSource->isPlaying());
  ASSERT_TRUE(w.Title());
  // The zoned loop started after about four of the five seconds, so it is still part way up. An
  // unchanged volume later means that the fade, too, stands still while the hero is dead.
  const float v = zoned->audioSource->volume();
  w.hero->dead = true;
  w.Frames(1);
  EXPECT_FALSE(zoned->audioSource->isPlaying());
  EXPECT_FALSE(always->audioSource->isPlaying());
  w.Seconds(1);
  EXPECT_FLOAT_EQ(zoned->audioSource->volume(), v);
  EXPECT_TRUE(w.Title());
  w.hero->dead = false;
  w.audio().Clear();
  w.Frames(1);
  EXPECT_TRUE(zoned->audioSource->isPlaying());
  // Both loops were given the same clip, hence two plays.
  EXPECT_EQ(w.audio().Count(HeadlessAudio::Kind::Play, "music/test.ogg"), 2);
}

TEST(MusicLoop, ZoneTemplatesLoadWithTheirZonesOffAndSilent) {
  HeroWorld w;
  for (const char* path : {"templates/MusicZone.json", "templates/AmbienceZone.json"}) {
    GameObject* o = w.Instantiate(path, {0, 0});
    w.Frames(1);
    EXPECT_FALSE(o->GetComponent<BoxCollider2D>()->enabled()) << path;
    EXPECT_FALSE(o->GetComponent<AudioSource>()->isPlaying()) << path;
    EXPECT_TRUE(o->GetComponent<AudioLoop>()->sound) << path;
  }
}
