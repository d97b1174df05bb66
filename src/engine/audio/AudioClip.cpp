/*
 * Recognises a sound by its bytes, reads its layout and keeps the encoded data until samples are
 * wanted. Load reads the file whole and passes it to FromMemory, which picks Vorbis or WAV and
 * fills in rate, channels and length. Playback data then comes one of two ways: Samples decodes
 * once and caches, or OpenStream hands out a decoder over the kept bytes. The decoded_ flag ties
 * them together, as a clip that has been decoded no longer streams.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/audio/AudioClipVorbis.h"
#include "engine/core/Log.h"

namespace {

// Builds a little-endian value whatever the machine's own byte order: 44 AC 00 00 gives 44100. The
// top byte is made unsigned first, since 0x80 or more shifted by 24 does not fit an int.
uint32_t Le32(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// The length test comes first, so a file too short to hold the tag is a mismatch and not a read
// past the end.
bool Tag(const std::vector<uint8_t>& b, size_t at, const char* tag) {
  return at + 4 <= b.size() && std::memcmp(b.data() + at, tag, 4) == 0;
}

struct WavLayout {
  int channels = 0, sampleRate = 0, bits = 0, format = 0;
  size_t dataOffset = 0, dataSize = 0;
};

// Walks the RIFF chunks; returns an error text, empty on success.
std::string ReadWav(const std::vector<uint8_t>& b, WavLayout& w) {
  if (!Tag(b, 0, "RIFF") || !Tag(b, 8, "WAVE")) return "not a WAV file";
  for (size_t at = 12; at + 8 <= b.size();) {
    const size_t size = Le32(b.data() + at + 4);
    const size_t body = at + 8;
    // The loop condition keeps body within the file, so the subtraction cannot wrap, whereas body
    // + size could where size_t is 32 bits.
    if (size > b.size() - body) return "a chunk runs past the end of the file";
    // The bit depth sits in bytes 14 and 15, hence the 16; a shorter chunk is skipped.
    if (Tag(b, at, "fmt ") && size >= 16) {
      w.format = Le16(b.data() + body);
      w.channels = Le16(b.data() + body + 2);
      w.sampleRate = static_cast<int>(Le32(b.data() + body + 4));
      w.bits = Le16(b.data() + body + 14);
    } else if (Tag(b, at, "data")) {
      w.dataOffset = body;
      w.dataSize = size;
    }
    at = body + size + (size & 1);  // chunks are padded to even sizes
  }
  if (w.format != 1 || w.bits != 16) return "only 16-bit PCM WAV files are supported";
  if (w.channels < 1 || w.sampleRate < 1) return "bad channel count or sample rate";
  if (w.dataOffset == 0) return "no sample data";
  return {};
}

}  // namespace

const std::vector<int16_t>& AudioClip::Samples() const {
  if (decoded_) return samples_;
  // Set before decoding, so a damaged stream is tried and logged once; later calls return the
  // empty samples.
  decoded_ = true;
  if (format_ == Format::Vorbis) {
    samples_ = VorbisDecode(encoded_);
    // Loading read only the stream's first and last pages: damage further in shows here.
    if (samples_.empty()) Log::Write(path + ": not a readable OGG Vorbis stream; it stays silent");
  } else if (format_ == Format::Wav) {
    samples_.resize(wavDataSize_ / 2);
    for (size_t i = 0; i < samples_.size(); ++i)
      samples_[i] = static_cast<int16_t>(Le16(encoded_.data() + wavDataOffset_ + 2 * i));
  }
  return samples_;
}

bool AudioClip::Streams() const {
  constexpr float kStreamedFrom = 8;  // seconds: effects and voices are shorter
  // A Vorbis clip of 8 seconds or more streams, unless Samples has already decoded it.
  return format_ == Format::Vorbis && length >= kStreamedFrom && !decoded_;
}

// The stream reads this clip's encoded_ bytes, so the clip must outlive it.
std::unique_ptr<VorbisStream> AudioClip::OpenStream() const {
  if (!Streams()) return nullptr;
  auto stream = std::make_unique<VorbisStream>(encoded_);
  if (stream->ok()) return stream;
  Log::Write(path + ": not a readable OGG Vorbis stream; it stays silent");
  return nullptr;
}

std::shared_ptr<AudioClip> AudioClip::FromMemory(std::vector<uint8_t> bytes, const std::string& name,
                                                 std::string& error) {
  auto clip = std::make_shared<AudioClip>();
  clip->path = name;
  if (Tag(bytes, 0, "OggS")) {
    long frames = 0;
    if (!VorbisInfo(bytes, clip->channels, clip->sampleRate, frames)) {
      error = name + ": not a readable OGG Vorbis stream";
      return nullptr;
    }
    clip->format_ = Format::Vorbis;
    clip->length = static_cast<float>(frames) / static_cast<float>(clip->sampleRate);
  } else {
    WavLayout w;
    if (auto problem = ReadWav(bytes, w); !problem.empty()) {
      error = name + ": " + problem + " (sounds are OGG Vorbis or 16-bit WAV)";
      return nullptr;
    }
    clip->format_ = Format::Wav;
    clip->channels = w.channels;
    clip->sampleRate = w.sampleRate;
    clip->wavDataOffset_ = w.dataOffset;
    clip->wavDataSize_ = w.dataSize;
    // Bytes to frames to seconds: 176400 bytes of stereo are 176400 / 4 = 44100 frames, one second
    // at 44100 Hz.
    clip->length = static_cast<float>(w.dataSize / (2 * static_cast<size_t>(w.channels))) /
                   static_cast<float>(w.sampleRate);
  }
  clip->encoded_ = std::move(bytes);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& fullPath, const std::string& path,
                                           std::string& error) {
  std::ifstream in(fullPath, std::ios::binary);
  if (!in) {
    error = path + ": cannot open the file";
    return nullptr;
  }
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return FromMemory(std::move(bytes), path, error);
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::vector<int16_t> samples, int channels, int sampleRate,
                                                  std::string path) {
  auto clip = std::make_shared<AudioClip>();
  clip->path = std::move(path);
  // Both are raised to at least 1 because the length divides by them.
  clip->channels = std::max(1, channels);
  clip->sampleRate = std::max(1, sampleRate);
  clip->length = static_cast<float>(samples.size() / static_cast<size_t>(clip->channels)) /
                 static_cast<float>(clip->sampleRate);
  clip->samples_ = std::move(samples);
  clip->decoded_ = true;
  return clip;
}
