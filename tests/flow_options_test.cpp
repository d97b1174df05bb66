/*
 * Tests the player's options from several sides: the options screen worked by keys, single option
 * rows, the store that keeps the choices, and the sound and touch controls that follow them. The
 * screen tests run the game's real menu, while the others use a bare world or a lone object. A
 * choice passes through the engine's player settings, so tests compare that value with what is
 * shown, stored or sent to the recording audio backend.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/AudioSource.h"
#include "engine/input/TouchControls.h"
#include "flow/MenuButton.h"
#include "flow/OptionItem.h"
#include "flow_test_world.h"

namespace {

const std::string kMusic = "music/menu.ogg";

// The game's main menu with its options screen, played with keys only.
struct OptionsWorld : FlowWorld {
  // The three frames let the menu come up before a test sends its first key.
  explicit OptionsWorld(EngineOptions options = Options(TEST_CONTENT_DIR)) : FlowWorld(std::move(options)) {
    EXPECT_TRUE(engine.LoadSceneNow("Menu"));
    Frames(3);
  }
  // Each step is a full press and release, so the highlight moves exactly once per count and never
  // by the repeat of a held key.
  void Down(int times) {
    for (int i = 0; i < times; ++i) Key("VerticalDirection", -1);
  }
  // One frame with the value and one without. The release matters: Submit acts when it is let go,
  // and a direction that stayed down would not count as a new step.
  void Key(const std::string& name, float value = 1) {
    InputFrame f;
    f.values[name] = value;
    Frames(1, f);
    Frames(1);
  }
  // Looked up anew each time, since the result is null while the screen is closed and the tests
  // use that to tell open from closed.
  GameObject* Screen() { return engine.Find("OptionsScreen"); }
  // The loudness last asked of the backend for that clip.
  float LastVolume(const std::string& clip) {
    float volume = -1;
    for (auto& call : audio().calls())
      if (call.clip == clip &&
          (call.kind == HeadlessAudio::Kind::Play || call.kind == HeadlessAudio::Kind::Update))
        volume = call.volume;
    return volume;
  }
};

}  // namespace

TEST(Options, KeysAloneOpenTheScreenChangeAChoiceKeepItAndGoBack) {
  OptionsWorld w;
  ASSERT_EQ(w.Screen(), nullptr) << "closed at first";
  w.Down(1);  // past the disabled Continue to Options
  w.Key("Submit");
  ASSERT_NE(w.Screen(), nullptr);
  EXPECT_EQ(w.engine.Find("NewGame"), nullptr) << "the menu hides behind it";

  w.Frames(60);  // the menu music fades in
  // Taken after the 1.2 s wait, because a level read during the fade would spoil the comparison
  // with 80% below.
  const float before = w.LastVolume(kMusic);
  ASSERT_GT(before, 0);
  w.Key("HorizontalDirection", -1);  // music one step down
  // Each step takes off 10, so two of them bring the music from 100 to 80.
  w.Key("HorizontalDirection", -1);
  w.Frames(2);
  EXPECT_EQ(w.engine.playerSettings.musicVolume, 80);
  EXPECT_EQ(w.engine.store.GetInt("MusicVolume"), 80) << "kept at once";
  EXPECT_NEAR(w.LastVolume(kMusic), before * 0.8f, 1e-3) << "and heard at once";
  EXPECT_EQ(w.engine.Find("MusicVolumeLabel"), nullptr);
  const auto* label = w.engine.Find("MusicVolume")->GetComponentInChildren<UIText>();
  EXPECT_EQ(label->text, "Music: 80%");

  w.Key("Cancel");
  EXPECT_EQ(w.Screen(), nullptr);
  ASSERT_NE(w.engine.Find("NewGame"), nullptr) << "back to the menu";
  w.Key("Submit");  // the highlight stayed on Options
  EXPECT_NE(w.Screen(), nullptr);
}

TEST(Options, PressingAnItemOrSteppingAChoiceIsHeardAtTheEffectsVolume) {
  OptionsWorld w;
  const std::string select = "sounds/select.ogg";
  const auto heard = [&] { return w.audio().Count(HeadlessAudio::Kind::OneShot, select); };
  w.Down(1);
  w.Key("Submit");
  ASSERT_NE(w.Screen(), nullptr);
  // Getting to this screen may already have made sounds, so the checks below count from here.
  const int opened = heard();
  w.Down(1);  // Effects
  w.Key("HorizontalDirection", -1);
  EXPECT_EQ(w.engine.playerSettings.effectsVolume, 90);
  EXPECT_EQ(heard(), opened + 1) << "a stepped choice is heard";
  float volume = -1;
  for (const auto& call : w.audio().calls())
    if (call.kind == HeadlessAudio::Kind::OneShot && call.clip == select) volume = call.volume;
  // The expected loudness is 0.6 x 0.9 = 0.54. The step's own sound already uses the new 90, not
  // the old 100.
  EXPECT_NEAR(volume, 0.6f * 0.9f, 1e-3) << "at the volume just chosen";
  w.Down(6);  // Back
  w.Key("Submit");
  EXPECT_EQ(heard(), opened + 2) << "a pressed item is heard";
  EXPECT_EQ(w.Screen(), nullptr);
}

TEST(Options, EveryChoiceStepsWithinItsRangeAndAPressWrapsAround) {
  struct Case {
    OptionItem::Setting setting;
    int presses;
    const char* shown;
  };
  // Each case starts from the default value. Effects at 100% is at its end, so one press wraps to
  // 0%. Touch size goes 100, 110, 120 and then wraps to its lowest, 60%. The shake row has two
  // values, so three presses leave it on the other one.
  for (Case c :
       {Case{OptionItem::Setting::EffectsVolume, 1, "0%"}, Case{OptionItem::Setting::FullScreen, 1, "Off"},
        Case{OptionItem::Setting::ReducedShake, 3, "Gentle"}, Case{OptionItem::Setting::TouchSize, 2, "120%"},
        Case{OptionItem::Setting::TouchSize, 3, "60%"}, Case{OptionItem::Setting::TouchOpacity, 5, "200%"}}) {
    SCOPED_TRACE(c.shown);
    FlowWorld w;
    GameObject* row = w.engine.CreateObject("Row");
    auto* item = row->AddComponent<OptionItem>();
    item->setting = c.setting;
    for (int i = 0; i < c.presses; ++i) item->Press();
    EXPECT_EQ(item->ValueText(), c.shown);
  }
  FlowWorld w;
  auto* item = w.engine.CreateObject("Row")->AddComponent<OptionItem>();
  item->setting = OptionItem::Setting::MusicVolume;
  item->Step(1);
  EXPECT_EQ(item->ValueText(), "100%") << "a step holds at the end";
  // Ten steps reach 0% and the last two must hold there. Step stops at the ends where Press wraps.
  for (int i = 0; i < 12; ++i) item->Step(-1);
  EXPECT_EQ(item->ValueText(), "0%");
}

TEST(Options, ChoicesComeBackAtTheNextStartAndDamagedValuesAreBroughtIntoRange) {
  const std::string dir = ::testing::TempDir() + "flow_options";
  std::filesystem::create_directories(dir);
  EngineOptions options = FlowWorld::Options();
  options.storeInMemory = false;
  options.storePath = dir + "/save.json";
  {
    // The first world lives only in this block, so it is gone before the second one opens the same
    // file.
    FlowWorld first(options);
    first.engine.playerSettings.effectsVolume = 30;
    first.engine.playerSettings.reducedShake = true;
    first.engine.playerSettings.touchSize = 120;
    first.engine.playerSettings.Write(first.engine.store);
    // Set after Write, which would otherwise put the valid value back over it. Save then carries
    // both to the file.
    first.engine.store.SetInt("TouchOpacity", 900);  // edited by hand
    first.engine.store.SetInt("SceneIndex", 2);
    first.engine.store.Save();
  }
  FlowWorld second(options);
  const PlayerSettings& s = second.engine.playerSettings;
  EXPECT_EQ(s.effectsVolume, 30);
  EXPECT_TRUE(s.reducedShake);
  EXPECT_EQ(s.touchSize, 120);
  // The stored 900 is brought down to the upper limit when the second world starts, not rejected
  // for the default.
  EXPECT_EQ(s.touchOpacity, PlayerSettings::kMaxTouchOpacity);
  EXPECT_EQ(s.musicVolume, 100) << "never set: the default";

  MenuButton* clear = second.engine.CreateObject("Clear")->AddComponent<MenuButton>();
  clear->DeleteAll();
  EXPECT_FALSE(second.engine.store.HasKey("SceneIndex")) << "the progress goes";
  EXPECT_EQ(second.engine.store.GetInt("EffectsVolume"), 30) << "the options stay";
  std::filesystem::remove_all(dir);
}

TEST(Options, EffectsFollowTheirOwnVolumeAndMusicItsOwn) {
  FlowWorld w;
  auto source = [&](const char* name, bool music) {
    auto* s = w.engine.CreateObject(name)->AddComponent<AudioSource>();
    s->music = music;
    // Without this the sources could start by themselves and add calls, and the checks below rely
    // on the order of exactly two.
    s->playOnAwake = false;
    s->clip =
        AudioClip::FromSamples(std::vector<int16_t>(8000), 1, 8000, std::string("sounds/") + name + ".wav");
    s->SetVolume(0.5f);
    return s;
  };
  AudioSource* song = source("song", true);
  AudioSource* bang = source("bang", false);
  w.engine.playerSettings.musicVolume = 40;
  w.engine.playerSettings.effectsVolume = 60;
  song->Play();
  bang->PlayOneShot(bang->clip);
  ASSERT_EQ(w.audio().calls().size(), 2u);
  // The source's own volume is multiplied by the matching setting: 0.5 x 0.4 = 0.2 for the music
  // and 0.5 x 0.6 = 0.3 for the effect. Different settings make a mix-up of the two visible.
  EXPECT_NEAR(w.audio().calls()[0].volume, 0.5f * 0.4f, 1e-5);
  EXPECT_NEAR(w.audio().calls()[1].volume, 0.5f * 0.6f, 1e-5);
}

TEST(Options, TheTouchControlsTakeThePlayersSize) {
  TouchControls touch;
  touch.Layout(1280, 720);
  const float standard = touch.pad().radius;
  // The new scale takes effect at once, without another Layout call.
  touch.SetScale(1.2f);
  EXPECT_NEAR(touch.pad().radius, standard * 1.2f, 1e-3);
  touch.Layout(1280, 720);
  EXPECT_NEAR(touch.pad().radius, standard * 1.2f, 1e-3) << "kept through a new layout";
}

// Where the game cannot take the whole screen (a page whose browser cannot), the options
// screen offers no full-screen row that would do nothing: the rows below it move up by
// its step, the other gaps kept, and the keys walk past where it was.
TEST(Options, AFullScreenRowOnlyWhereTheGameCanTakeTheScreen) {
  for (const bool can : {true, false}) {
    SCOPED_TRACE(can ? "can take the screen" : "cannot");
    EngineOptions options = FlowWorld::Options(TEST_CONTENT_DIR);
    options.canFullScreen = can;
    OptionsWorld w(options);
    w.Down(1);
    w.Key("Submit");
    ASSERT_NE(w.Screen(), nullptr);
    const auto y = [&](const char* row) { return w.engine.Find(row)->transform().localPosition().y; };
    EXPECT_EQ(w.engine.Find("FullScreen") != nullptr, can);
    // The step between rows is 92, so without the full-screen row the touch size moves from -6 up
    // to 86.
    EXPECT_FLOAT_EQ(y("TouchSize"), can ? -6 : 86) << "into the full-screen row's place";
    EXPECT_FLOAT_EQ(y("Back") - y("Controls"), -118) << "the gap before Back kept";
    // The same keys land on a different row in each case: full screen where it exists, otherwise
    // touch size. One press then either turns full screen off, as it starts on, or raises the
    // touch size from 100 to 110.
    w.Down(2);  // from Music past Effects
    w.Key("Submit");
    EXPECT_EQ(w.engine.playerSettings.fullScreen, !can) << "pressed the full-screen row, or not";
    EXPECT_EQ(w.engine.playerSettings.touchSize, can ? 100 : 110) << "pressed the touch size row, or not";
  }
}

// The hint says how a row changes with what the player plays with.
TEST(Options, TheHintFitsTheKeysOrTheTouchScreen) {
  OptionsWorld w;
  w.Down(1);
  w.Key("Submit");
  const auto* hint = w.engine.Find("Hint")->GetComponent<UIText>();
  EXPECT_EQ(hint->text, "Left and right: change");
  w.engine.input.touchInUse = true;
  // The hint is updated as the frame runs, so each change of the flag needs one frame before the
  // text is read.
  w.Frames(1);
  EXPECT_EQ(hint->text, "Tap a row to change it");
  w.engine.input.touchInUse = false;
  w.Frames(1);
  EXPECT_EQ(hint->text, "Left and right: change") << "a key pressed after a tap";
}
