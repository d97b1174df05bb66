#pragma once
#include <cstdint>
#include <vector>

// Reads an OGG Vorbis stream's layout (channels, rate, length) from its first and last
// pages without setting up the decoder; false when it is not one.
bool VorbisInfo(const std::vector<uint8_t>& bytes, int& channels, int& sampleRate, long& frames);
// Decodes the whole stream to interleaved 16-bit samples (empty on failure).
std::vector<int16_t> VorbisDecode(const std::vector<uint8_t>& bytes);
