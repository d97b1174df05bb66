// The Vorbis decoder, compiled here from its single header so every target (desktop,
// web) gets the same code without a prebuilt library.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmisleading-indentation"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <stb/stb_vorbis.h>
#pragma GCC diagnostic pop

#include "engine/audio/AudioClipVorbis.h"

namespace {
// An Ogg page: "OggS", version, flags, granule position (8 bytes), serial number,
// sequence number, checksum, segment count, segment sizes, then the data.
constexpr size_t kPageHeader = 27;

uint32_t Le32(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
int64_t Le64(const uint8_t* p) {
  return static_cast<int64_t>(Le32(p) | (static_cast<uint64_t>(Le32(p + 4)) << 32));
}
bool IsPage(const std::vector<uint8_t>& b, size_t at) {
  return at + kPageHeader <= b.size() && b[at] == 'O' && b[at + 1] == 'g' && b[at + 2] == 'g' &&
         b[at + 3] == 'S' && b[at + 4] == 0;
}

// The granule position of the stream's last page: its length in sample frames.
long LastGranule(const std::vector<uint8_t>& b, uint32_t serial) {
  for (size_t at = b.size() - kPageHeader + 1; at-- > 0;)
    if (IsPage(b, at) && Le32(b.data() + at + 14) == serial) {
      const int64_t granule = Le64(b.data() + at + 6);
      if (granule >= 0) return static_cast<long>(granule);
    }
  return 0;
}
}  // namespace

// Only the first page's identification header and the last page's position are read:
// the codebooks wait for the first decode, so loading a level's sounds costs little.
bool VorbisInfo(const std::vector<uint8_t>& bytes, int& channels, int& sampleRate, long& frames) {
  if (!IsPage(bytes, 0)) return false;
  const size_t segments = bytes[26];
  const size_t packet = kPageHeader + segments;  // the identification header
  static const uint8_t kId[] = {1, 'v', 'o', 'r', 'b', 'i', 's'};
  if (segments == 0 || packet + 16 > bytes.size() || !std::equal(kId, kId + 7, bytes.data() + packet) ||
      Le32(bytes.data() + packet + 7) != 0)
    return false;
  channels = bytes[packet + 11];
  const uint32_t rate = Le32(bytes.data() + packet + 12);
  sampleRate = rate > 0 && rate <= 384000 ? static_cast<int>(rate) : 0;
  frames = LastGranule(bytes, Le32(bytes.data() + 14));
  return channels > 0 && sampleRate > 0;
}

VorbisStream::VorbisStream(const std::vector<uint8_t>& bytes) {
  int error = 0;
  decoder_ = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr);
  if (decoder_) channels_ = stb_vorbis_get_info(decoder_).channels;
}

VorbisStream::~VorbisStream() {
  if (decoder_) stb_vorbis_close(decoder_);
}

size_t VorbisStream::Read(int16_t* out, size_t frames) {
  if (!decoder_ || channels_ <= 0) return 0;
  const int got = stb_vorbis_get_samples_short_interleaved(decoder_, channels_, out,
                                                           static_cast<int>(frames) * channels_);
  return got > 0 ? static_cast<size_t>(got) : 0;
}

void VorbisStream::Rewind() {
  if (decoder_) stb_vorbis_seek_start(decoder_);
}

std::vector<int16_t> VorbisDecode(const std::vector<uint8_t>& bytes) {
  int channels = 0, rate = 0;
  short* out = nullptr;
  const int frames =
      stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels, &rate, &out);
  std::vector<int16_t> samples;
  if (frames > 0 && out)
    samples.assign(out, out + static_cast<size_t>(frames) * static_cast<size_t>(channels));
  std::free(out);
  return samples;
}
