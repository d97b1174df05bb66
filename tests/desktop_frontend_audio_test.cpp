#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/content/Assets.h"
#include "engine/sdl/DesktopAudio.h"
#include "engine_test_world.h"

namespace {
using namespace std::chrono_literals;

// A tune longer than the pieces queued at its start keeps sounding only if each frame
// queues the next ones; its playing time counts the pieces already heard.
TEST(DesktopAudioStream, ALongTunePlaysOnPastItsFirstPiecesUntilStopped) {
  setenv("ALSOFT_DRIVERS", "null", 1);  // OpenAL mixes into nothing, at the pace of a device
  auto audio = DesktopAudio::Open();
  if (!audio) GTEST_SKIP() << "OpenAL has no output here";
  Engine engine(TestEngineOptions(TEST_CONTENT_DIR));
  std::string error;
  auto tune = Assets::Get<AudioClip>("music/menu.ogg", error);
  ASSERT_TRUE(tune) << error;
  ASSERT_TRUE(tune->Streams());
  AudioVoice voice;
  voice.source = 7;
  voice.clip = tune;
  voice.loop = true;
  audio->Play(voice);
  const auto start = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - start < 2s) {
    audio->Advance(0.01f);
    std::this_thread::sleep_for(10ms);
  }
  EXPECT_TRUE(audio->IsPlaying(7));
  EXPECT_GT(audio->PlaybackTime(7), 1.1f) << "a second is queued at the start";
  EXPECT_TRUE(tune->Streams()) << "the tune was never decoded whole";
  audio->Stop(7);
  EXPECT_FALSE(audio->IsPlaying(7));
  EXPECT_EQ(audio->PlaybackTime(7), 0.0f);
}
}  // namespace
