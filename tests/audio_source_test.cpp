/*
 * Checks sound from loading to playback against a headless audio backend that records calls. The
 * first tests load clips from disk or memory and compare their length, layout and samples with
 * what decoding gives. The fixture's tests drive AudioSource components through engine frames,
 * then read the recorded calls and the playing state. The last test feeds the recorder directly to
 * check how much it keeps. The fixture's tests share one record within a test, so they clear it
 * before a step whose calls must be judged alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipVorbis.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/HeadlessAudio.h"
#include "engine/content/Assets.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine_test_world.h"

namespace {

using Kind = HeadlessAudio::Kind;

const char* kMedia = TEST_FIXTURE_DIR "/media/content";

TEST(AudioClipLoad, ReadsWavAndVorbisLengthsAndDecodesOnDemand) {
  Engine engine(TestEngineOptions(kMedia));
  for (const char* path : {"sounds/beep.wav", "sounds/beep.ogg"}) {
    std::string error;
    auto clip = Assets::Get<AudioClip>(path, error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->path, path);
    EXPECT_NEAR(clip->length, 0.5f, 0.01f) << path;
    EXPECT_EQ(clip->channels, 1);
    EXPECT_EQ(clip->sampleRate, 8000);
    // Half a second at 8000 samples a second is 4000 samples; the margin of 40 allows for a small
    // difference in encoded length.
    EXPECT_NEAR(static_cast<float>(clip->Samples().size()), 4000, 40) << path;
  }
}

TEST(AudioClipLoad, RefusesWhatIsNotASound) {
  Engine engine(TestEngineOptions(kMedia));
  std::string error;
  EXPECT_FALSE(Assets::Get<AudioClip>("sounds/not_a_sound.wav", error));
  EXPECT_NE(error.find("sounds/not_a_sound.wav: not a WAV file"), std::string::npos) << error;
  // Only the four opening letters are right, so the data is taken for OGG and must then fail as a
  // Vorbis stream.
  std::vector<uint8_t> fakeOgg = {'O', 'g', 'g', 'S', 0, 0, 0};
  EXPECT_FALSE(AudioClip::FromMemory(fakeOgg, "sounds/fake.ogg", error));
  EXPECT_NE(error.find("sounds/fake.ogg: not a readable OGG Vorbis stream"), std::string::npos) << error;
  // The data chunk claims 99 bytes but the array ends right after its size field, so a reader that
  // believed the size would run off the buffer.
  std::vector<uint8_t> truncated = {'R', 'I', 'F', 'F', 0,   0,   0,  0, 'W', 'A',
                                    'V', 'E', 'd', 'a', 't', 'a', 99, 0, 0,   0};
  EXPECT_FALSE(AudioClip::FromMemory(truncated, "sounds/cut.wav", error));
  EXPECT_NE(error.find("runs past the end"), std::string::npos) << error;
}

// Loading reads a Vorbis file's first and last pages only: the layout it finds must be
// what decoding the whole stream gives, for every sound and tune the game ships.
TEST(AudioClipLoad, VorbisLayoutFromThePagesMatchesTheDecodedStream) {
  Engine engine(TestEngineOptions(TEST_CONTENT_DIR));
  int checked = 0;
  for (const char* folder : {"music", "sounds"})
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(TEST_CONTENT_DIR) + "/" + folder)) {
      if (entry.path().extension() != ".ogg") continue;
      const std::string path = std::string(folder) + "/" + entry.path().filename().string();
      std::string error;
      auto clip = Assets::Get<AudioClip>(path, error);
      ASSERT_TRUE(clip) << error;
      // Samples of all channels lie in one array, so dividing by the channel count gives frames,
      // the unit that length times sample rate also yields.
      const size_t frames = clip->Samples().size() / static_cast<size_t>(clip->channels);
      EXPECT_NEAR(clip->length * static_cast<float>(clip->sampleRate), static_cast<float>(frames), 1) << path;
      ++checked;
    }
  // Keeps the test from passing on folders where few or no sounds were found.
  EXPECT_GT(checked, 10);
}

// A long tune is decoded piece by piece as it plays: the pieces are the whole stream's
// samples, and a rewind starts it again.
TEST(AudioClipLoad, ALongTuneStreamsTheSamplesOfTheWholeStream) {
  Engine engine(TestEngineOptions(TEST_CONTENT_DIR));
  std::string error;
  auto tune = Assets::Get<AudioClip>("music/menu.ogg", error);
  ASSERT_TRUE(tune) << error;
  // Must be asked before Samples() is called below, because decoding the whole tune turns
  // streaming off for this clip.
  ASSERT_TRUE(tune->Streams());
  auto stream = tune->OpenStream();
  ASSERT_TRUE(stream);
  const size_t channels = static_cast<size_t>(stream->channels());
  // Read counts in frames, not single samples, so a piece of 1000 frames needs room for 1000 times
  // the channel count.
  std::vector<int16_t> streamed, piece(1000 * channels);
  // The last piece can be shorter than 1000 frames, so only the n frames just read are appended.
  // Adding the full buffer would repeat old samples at the end and break the comparison with the
  // whole stream. A read of zero ends the loop.
  for (size_t n; (n = stream->Read(piece.data(), 1000)) > 0;)
    streamed.insert(streamed.end(), piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(n * channels));
  stream->Rewind();
  ASSERT_EQ(stream->Read(piece.data(), 1000), 1000u);
  EXPECT_TRUE(std::equal(piece.begin(), piece.end(), streamed.begin())) << "the rewind starts again";
  EXPECT_EQ(streamed, tune->Samples());
  EXPECT_FALSE(tune->Streams()) << "once decoded whole it plays from memory";
  auto effect = Assets::Get<AudioClip>("sounds/punch.ogg", error);
  ASSERT_TRUE(effect) << error;
  EXPECT_FALSE(effect->Streams());
}

// Damage past the first page shows only when the clip is first decoded: it says so once
// and stays silent.
TEST(AudioClipLoad, ADamagedStreamSaysSoWhenFirstDecoded) {
  Engine engine(TestEngineOptions(kMedia));
  std::ifstream in(std::string(kMedia) + "/sounds/beep.ogg", std::ios::binary);
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ASSERT_GT(bytes.size(), 200u);
  // The outer 100 bytes at each end stay intact, so loading still succeeds and the damage is met
  // only by the decoder.
  std::fill(bytes.begin() + 100, bytes.end() - 100, uint8_t{0x5a});  // the setup header and the audio
  std::vector<std::string> lines;
  const Log::Sink previous = Log::SetSink([&](const std::string& line) { lines.push_back(line); });
  std::string error;
  auto clip = AudioClip::FromMemory(bytes, "sounds/damaged.ogg", error);
  ASSERT_TRUE(clip) << error;
  // Asked twice on purpose: the second call must return nothing again without logging a second
  // line.
  EXPECT_TRUE(clip->Samples().empty());
  EXPECT_TRUE(clip->Samples().empty());
  Log::SetSink(previous);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("sounds/damaged.ogg: not a readable OGG Vorbis stream"), std::string::npos)
      << lines[0];
}

// Gives each test an engine with a recording audio backend and two silent mono clips made in
// memory. At 8000 samples a second, 8000 samples last exactly one second and 4000 last half a
// second, which the timing checks rely on.
class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSourceTest() : engine(TestEngineOptions(kMedia)) {
    second = AudioClip::FromSamples(std::vector<int16_t>(8000), 1, 8000, "sounds/one_second.wav");
    half = AudioClip::FromSamples(std::vector<int16_t>(4000), 1, 8000, "sounds/half.wav");
  }
  // The cast is unchecked and holds only while the test options give the engine a headless
  // backend.
  HeadlessAudio& audio() { return static_cast<HeadlessAudio&>(engine.System<AudioSystem>().backend()); }
  AudioSource* Source(const char* name, bool playOnAwake = false) {
    GameObject* o = engine.CreateObject(name);
    auto* s = o->AddComponent<AudioSource>();
    s->playOnAwake = playOnAwake;
    return s;
  }
  // n frames of dt with nothing held.
  void Frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) engine.Frame(InputFrame{}, dt);
  }

  Engine engine;
  std::shared_ptr<AudioClip> second, half;
};

TEST_F(AudioSourceTest, RecordsEveryCallWithSourceClipVolumeAndPitch) {
  AudioSource* shared = Source("GameManager");
  shared->SetVolume(0.8f);
  shared->pitch = 1.2f;
  shared->PlayOneShot(half, 0.5f);
  shared->clip = second;
  shared->loop = true;
  shared->Play();
  shared->Stop();

  const auto& calls = audio().calls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].kind, Kind::OneShot);
  EXPECT_EQ(calls[0].sourceName, "GameManager");
  EXPECT_EQ(calls[0].clip, "sounds/half.wav");
  // The one-shot's own scale multiplies the source's volume: 0.8 times 0.5 is 0.4.
  EXPECT_FLOAT_EQ(calls[0].volume, 0.4f);
  EXPECT_FLOAT_EQ(calls[0].pitch, 1.2f);
  EXPECT_FALSE(calls[0].loop);
  EXPECT_EQ(calls[1].kind, Kind::Play);
  EXPECT_TRUE(calls[1].loop);
  EXPECT_EQ(calls[2].kind, Kind::Stop);
  EXPECT_EQ(audio().Count(Kind::OneShot, "sounds/half.wav", "GameManager"), 1);
  EXPECT_EQ(audio().Count(Kind::OneShot, "sounds/half.wav", "Hero"), 0);

  // Nothing to play, or a source that is off, asks nothing of the device.
  audio().Clear();
  shared->PlayOneShot(nullptr);
  shared->SetEnabled(false);
  // Switching a source off can itself be recorded, so the record is emptied before the two play
  // requests are judged.
  audio().Clear();
  shared->Play();
  shared->PlayOneShot(half);
  EXPECT_TRUE(audio().calls().empty());
}

TEST_F(AudioSourceTest, VolumeStaysWithinZeroToOne) {
  AudioSource* s = Source("Loop");
  s->SetVolume(1.7f);
  EXPECT_FLOAT_EQ(s->volume(), 1);
  s->SetVolume(-0.3f);
  EXPECT_FLOAT_EQ(s->volume(), 0);
  s->SetVolume(0.5f);
  s->PlayOneShot(half, 4);
  // The product is limited too, not just the source's volume: 0.5 times 4 would be 2.
  EXPECT_FLOAT_EQ(audio().calls().back().volume, 1);

  auto built = SceneLoader::BuildSceneJson(
      {{"objects", {{{"name", "Loud"}, {"components", {{{"type", "AudioSource"}, {"volume", 3}}}}}}}},
      "scenes/a.json");
  ASSERT_TRUE(built.ok()) << built.error;
  // A volume read from scene data passes through the same limit, so 3 becomes 1.
  EXPECT_FLOAT_EQ(built.objects[0]->GetComponent<AudioSource>()->volume(), 1);
}

TEST_F(AudioSourceTest, PlayingEndsWithTheClipOnRealTimeAndPitch) {
  AudioSource* s = Source("Sfx");
  s->clip = second;
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  Time::SetTimeScale(0);  // sound keeps its own pace while the game is paused
  // Nine frames are 0.9 s of a one-second clip, so it still plays; two more reach 1.1 s and it has
  // ended.
  Frames(9);
  EXPECT_TRUE(s->isPlaying());
  Frames(2);
  EXPECT_FALSE(s->isPlaying());

  // Double pitch halves the playing time to 0.5 s: still playing after four frames, over after
  // six.
  s->pitch = 2;
  s->Play();
  Frames(4);
  EXPECT_TRUE(s->isPlaying());
  Frames(2);
  EXPECT_FALSE(s->isPlaying());

  s->loop = true;
  s->Play();
  // Three seconds at double pitch is six times through the clip, so only looping can keep it
  // playing.
  Frames(30);
  EXPECT_TRUE(s->isPlaying());

  // One-shots are not the source's own clip.
  AudioSource* other = Source("Other");
  other->PlayOneShot(second);
  EXPECT_FALSE(other->isPlaying());
}

TEST_F(AudioSourceTest, ChangesToAPlayingSourceReachTheDeviceAtTheEndOfTheFrame) {
  AudioSource* s = Source("Flame");
  s->clip = second;
  s->loop = true;
  s->Play();
  // Play is recorded at once, so it is cleared away before looking at what the frames send.
  audio().Clear();
  Frames(1);
  EXPECT_TRUE(audio().calls().empty()) << "nothing changed, nothing sent";

  s->SetVolume(0.25f);
  Frames(1);
  ASSERT_EQ(audio().calls().size(), 1u);
  EXPECT_EQ(audio().calls()[0].kind, Kind::Update);
  EXPECT_FLOAT_EQ(audio().calls()[0].volume, 0.25f);

  // A new clip starts from its beginning and keeps playing.
  s->clip = half;
  // The swap is noticed at the end of the frame and sent as a new Play rather than an Update.
  Frames(1);
  EXPECT_EQ(audio().Count(Kind::Play, "sounds/half.wav", "Flame"), 1);
  EXPECT_TRUE(s->isPlaying());

  // A stopped source is left alone.
  s->Stop();
  audio().Clear();
  s->clip = second;
  Frames(1);
  EXPECT_TRUE(audio().calls().empty());
}

TEST_F(AudioSourceTest, PlaysOnAwakeAndFallsSilentWhenSwitchedOffOrDestroyed) {
  auto built = SceneLoader::BuildSceneJson(
      {{"objects",
        {{{"name", "Ambience"},
          {"components", {{{"type", "AudioSource"}, {"clip", "sounds/beep.ogg"}, {"loop", true}}}}}}}},
      "scenes/a.json");
  ASSERT_TRUE(built.ok()) << built.error;
  // Taken before the list is moved into the engine; the object keeps its address, so the pointer
  // stays usable after the handover.
  GameObject* ambience = built.objects[0].get();
  engine.Adopt(std::move(built.objects));
  AudioSource* s = ambience->GetComponent<AudioSource>();
  // No frame has run yet, so adopting the object is enough to start it. The scene data does not
  // mention playing on awake, so this also checks the default.
  EXPECT_EQ(audio().Count(Kind::Play, "sounds/beep.ogg", "Ambience"), 1);
  EXPECT_TRUE(s->isPlaying());

  ambience->SetActive(false);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(audio().calls().back().kind, Kind::Release);
  ambience->SetActive(true);
  EXPECT_TRUE(s->isPlaying()) << "switched on again, it starts its clip again";

  // Copied now because the component is gone once the destruction has been carried out in the next
  // frame.
  const AudioSourceId id = s->id();
  engine.Destroy(ambience);
  Frames(1);
  EXPECT_EQ(audio().calls().back().kind, Kind::Release);
  EXPECT_EQ(audio().calls().back().source, id);
}

}  // namespace

// A long headless run keeps the latest calls only, with the names they mention intact.
namespace {
// Feeds in more than twice the bound, so old calls must have been dropped. One name is too long
// for a string's inline storage, which would show up a record whose names are lost or left
// pointing at freed memory when old calls go.
TEST(HeadlessAudioRecord, KeepsTheLatestCallsWithinItsBound) {
  HeadlessAudio audio;
  const std::string names[] = {"Hero", "A source with a name far too long for a short string"};
  for (size_t i = 0; i < 2 * HeadlessAudio::kKeptCalls + 3; ++i) {
    AudioVoice voice;
    voice.source = static_cast<AudioSourceId>(i);
    voice.sourceName = names[i % 2];
    audio.PlayOneShot(voice);
  }
  ASSERT_LE(audio.calls().size(), HeadlessAudio::kKeptCalls);
  EXPECT_GT(audio.calls().size(), HeadlessAudio::kKeptCalls / 2);
  const HeadlessAudio::Call& last = audio.calls().back();
  // The loop's last index is twice the bound plus 2. It is even, so the last call carries the
  // first name and the one before it the second.
  EXPECT_EQ(last.source, 2 * HeadlessAudio::kKeptCalls + 2);
  EXPECT_EQ(last.sourceName, names[0]);
  EXPECT_EQ(audio.calls()[audio.calls().size() - 2].sourceName, names[1]);
  // The names alternate and the record ends on the first one, so the second name has half the
  // calls, rounded down when the number is odd.
  EXPECT_EQ(audio.Count(Kind::OneShot, "", names[1]), static_cast<int>(audio.calls().size() / 2));
}
}  // namespace
