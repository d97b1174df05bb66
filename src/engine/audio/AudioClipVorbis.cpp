// The Vorbis decoder, compiled here from its single header so every target (desktop,
// web) gets the same code without a prebuilt library.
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

bool VorbisInfo(const std::vector<uint8_t>& bytes, int& channels, int& sampleRate, long& frames) {
  int error = 0;
  stb_vorbis* v = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr);
  if (!v) return false;
  const stb_vorbis_info info = stb_vorbis_get_info(v);
  channels = info.channels;
  sampleRate = static_cast<int>(info.sample_rate);
  frames = static_cast<long>(stb_vorbis_stream_length_in_samples(v));
  stb_vorbis_close(v);
  return channels > 0 && sampleRate > 0;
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
