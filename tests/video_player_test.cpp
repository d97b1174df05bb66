/*
 * Checks film playback from the raw bytes up: reading a clip's facts, decoding its pictures in
 * order, and playing it in a scene with or without sound. The first tests work on VideoClip and
 * VideoFile directly with fixture bytes; the later ones step a VideoWorld frame by frame and
 * compare the player's time and frame number with the sound source, the recorded sounds and the
 * log. One step is 0.02 s, and the first one shows the picture at time 0, which is why the step
 * counts are often one more than a round number.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/audio/AudioClip.h"
#include "engine/content/Assets.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoFile.h"
#include "engine/video/VideoSystem.h"
#include "video_test_world.h"

namespace {

// The visible luma plane of the picture held.
std::vector<uint8_t> Luma(const VideoFile& file) {
  // Rows are copied one by one because a row in memory may be longer than the visible width; the
  // bytes past it are not picture. The result is a copy, so it can be compared with pictures
  // decoded later.
  const VideoPicture& p = file.picture();
  std::vector<uint8_t> out;
  for (int y = 0; y < p.height; ++y)
    out.insert(out.end(), p.planes[0] + y * p.strides[0], p.planes[0] + y * p.strides[0] + p.width);
  return out;
}

// A fixture that cannot be opened comes back as an empty vector, which VideoClip::FromMemory then
// refuses as an empty file.
std::vector<uint8_t> ReadFixture(const std::string& name) {
  std::ifstream in(TEST_FIXTURE_DIR "/video/content/video/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(VideoClip, ReadsFrameCountRateSizeAndSoundtrack) {
  std::string error;
  auto clip = VideoClip::FromMemory(ReadFixture("film300.ogv"), "film300.ogv", error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->frameCount, 300);
  EXPECT_DOUBLE_EQ(clip->framesPerSecond, 30);
  // The visible picture, not the coded frame (which is padded to 32 x 32).
  EXPECT_EQ(clip->width, 32);
  EXPECT_EQ(clip->height, 18);
  ASSERT_TRUE(clip->soundtrack);
  EXPECT_EQ(clip->soundtrack->channels, 1);
  // 300 frames at 30 a second last 10 s, and the sound must match that closely.
  EXPECT_NEAR(clip->soundtrack->length, 10.0, 0.05);
  auto silent = VideoClip::FromMemory(ReadFixture("film1.ogv"), "film1.ogv", error);
  ASSERT_TRUE(silent) << error;
  // A film without sound is valid: the clip loads and its soundtrack is simply null.
  EXPECT_FALSE(silent->soundtrack);
}

TEST(VideoClip, RefusesDamagedBytesNamingTheFile) {
  std::vector<uint8_t> bytes = ReadFixture("film300.ogv");
  // XOR with a nonzero value changes each of the 64 bytes for certain, whatever they held, while
  // the start of the file stays intact.
  for (size_t i = bytes.size() / 2; i < bytes.size() / 2 + 64; ++i) bytes[i] ^= 0x5a;
  std::string error;
  EXPECT_FALSE(VideoClip::FromMemory(bytes, "video/hit.ogv", error));
  EXPECT_EQ(error, "video/hit.ogv: damaged data in the middle of the film");
  EXPECT_FALSE(VideoClip::FromMemory({}, "video/empty.ogv", error));
  EXPECT_EQ(error, "video/empty.ogv: the file is empty");
}

TEST(VideoFile, DecodesForwardOnlyToTheFrameAsked) {
  std::string error;
  auto clip = VideoClip::FromMemory(ReadFixture("film300.ogv"), "film300.ogv", error);
  ASSERT_TRUE(clip) << error;
  auto file = clip->OpenFile(error);
  ASSERT_TRUE(file) << error;
  // Opening decodes nothing yet; -1 means that no picture is held.
  EXPECT_EQ(file->pictureIndex(), -1);
  ASSERT_TRUE(file->DecodeUpTo(0, error)) << error;
  const uint64_t first = file->picture().serial;
  const std::vector<uint8_t> firstPicture = Luma(*file);
  ASSERT_TRUE(file->DecodeUpTo(45, error)) << error;
  EXPECT_EQ(file->pictureIndex(), 45);
  // The serial counts pictures handed out, not frames decoded: going from frame 0 to 45 raises it
  // by one, so a change of serial means a new picture to show.
  EXPECT_EQ(file->picture().serial, first + 1) << "frames passed over are not handed out";
  // Asking for an earlier frame is not an error: the call succeeds and the picture held stays as
  // it is.
  ASSERT_TRUE(file->DecodeUpTo(10, error));
  EXPECT_EQ(file->pictureIndex(), 45) << "no going back";
  // The test pattern moves: a frame 1.5 s later looks different.
  EXPECT_NE(Luma(*file), firstPicture);
  // An index past the end also succeeds and stops at the last frame, 299 of 300.
  ASSERT_TRUE(file->DecodeUpTo(5000, error));
  EXPECT_EQ(file->pictureIndex(), 299);
  // Frame 0 can be reached again only after rewinding, and it must decode to the same pixels as
  // the first time.
  file->Rewind();
  ASSERT_TRUE(file->DecodeUpTo(0, error));
  EXPECT_EQ(Luma(*file), firstPicture);
}

TEST(VideoPlayer, ShowsTheDueFrameOverTheSceneHeadless) {
  VideoWorld w;
  w.Film("video/film300.ogv", "");
  w.Frames(1);
  ASSERT_TRUE(w.drawn().video);
  EXPECT_EQ(w.drawn().video->width, 32);
  EXPECT_EQ(w.drawn().video->height, 18);
  w.Frames(50);  // 1 s after the first picture
  // 50 steps of 0.02 s make 1 s, and at 30 frames a second frame 30 is due.
  EXPECT_EQ(w.player->frame(), 30);
  EXPECT_TRUE(w.player->isPlaying());
  w.player->gameObject()->SetActive(false);
  w.Frames(1);
  EXPECT_FALSE(w.drawn().video) << "a film switched off is not drawn";
}

TEST(VideoPlayer, SoundtrackAndPictureKeepInStep) {
  VideoWorld w;
  w.Film("video/film300.ogv", "");
  w.Frames(101);  // 2 s after the first picture
  EXPECT_EQ(w.audio().Count(HeadlessAudio::Kind::Play, "video/film300.ogv#soundtrack", "Film"), 1);
  // The device advances after the picture is drawn: the picture reads last frame's sound.
  constexpr float kOneFrame = VideoWorld::kFrame + 1e-3f;
  EXPECT_NEAR(w.player->time(), w.source->time(), kOneFrame);
  // 100 steps after the first make 2 s, so frame 60 is due.
  EXPECT_EQ(w.player->frame(), 60);
  // Slow motion slows the game but not the sound device: the picture keeps up with the sound.
  Time::SetTimeScale(0.5f);
  w.Frames(50);  // 1 s of real time, 0.5 s of game time
  EXPECT_NEAR(w.player->time(), w.source->time(), kOneFrame);
  // 2 s played before plus 1 s of real time gives 3; following game time would give only 2.5.
  EXPECT_NEAR(w.player->time(), 3.0, kOneFrame);
  // The frame is worked out from the player's own time, which may be a step away from 3 s. The
  // small addition keeps a time just under a frame's start, such as 89.9999997 frames, from being
  // cut down to 89.
  EXPECT_EQ(w.player->frame(), static_cast<int64_t>(w.player->time() * 30 + 1e-6));
}

TEST(VideoPlayer, SilentFilmRunsOnGameTime) {
  VideoWorld w;
  w.Film("video/film1.ogv", "");
  Time::SetTimeScale(0);
  w.Frames(20);
  // With game time stopped the film stays on its first picture, as there is no sound to drive it.
  EXPECT_EQ(w.player->frame(), 0);
  Time::SetTimeScale(1);
  w.Frames(2);
  // Two steps are 0.04 s, enough to use up the film's single picture. At the end frame() equals
  // the frame count, one past the last index.
  EXPECT_EQ(w.player->frame(), 1);
  EXPECT_FALSE(w.player->isPlaying());
  EXPECT_TRUE(w.drawn().video) << "the last picture stays until the film is handed over";
}

TEST(VideoPlayer, LoopingStartsOverWithItsSoundtrack) {
  VideoWorld w;
  w.Film("video/film300.ogv", "");
  w.player->isLooping = true;
  w.Frames(551);  // 11 s of a 10 s film
  EXPECT_TRUE(w.player->isPlaying());
  // 550 steps after the first make 11 s, so the second round is 1 s in.
  EXPECT_NEAR(w.player->time(), 1.0, VideoWorld::kFrame);
  // One start for each round, so the sound is begun anew when the picture loops.
  EXPECT_EQ(w.audio().Count(HeadlessAudio::Kind::Play, "video/film300.ogv#soundtrack", "Film"), 2);
}

}  // namespace

TEST(VideoPlayer, FilmsReadAheadPlayAsEverAndABrokenOneIsReportedOnceWhenPlayed) {
  VideoWorld w;
  w.Film("video/film300.ogv", "");
  GameObject* junk = w.engine.CreateObject("Junk");
  junk->AddComponent<VideoPlayer>()->file = "video/junk.ogv";
  // Capturing starts before the reading ahead, so an error logged too early would be seen.
  LogCapture log;
  w.engine.System<VideoSystem>().ReadFilmsAhead();
  const auto read = Assets::LoadedPaths();
  EXPECT_NE(std::find(read.begin(), read.end(), "video/film300.ogv"), read.end());
  EXPECT_TRUE(log.Lines().empty()) << "the player reports, when it plays";
  w.Frames(3);
  EXPECT_TRUE(w.player->isPlaying());
  // Two steps after the first make 0.04 s, or 1.2 frames, so frame 1 is showing: the broken film
  // does not hold up the good one.
  EXPECT_EQ(w.player->frame(), 1);
  // Three frames have run by now, so a count of one also shows that the failed film is not
  // reported again on each of them.
  EXPECT_EQ(log.Count("Cannot play the film on Junk: video/junk.ogv: no Theora picture stream (an Ogg Theora "
                      "film is expected)"),
            1);
}
