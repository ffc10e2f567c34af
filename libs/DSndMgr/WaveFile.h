// Reading of WAVE (RIFF) files: where the format and the samples are. Only
// plain PCM is played; the caller refuses compressed formats.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/dsound/DSound.h"

// Finds the "fmt " and "data" chunks of a RIFF WAVE file of length bytes.
// Every chunk must lie inside both the RIFF size and the length; the format
// chunk holds at least 16 bytes and comes before the data. On success the
// format is copied out (extra size 0 when the chunk has none) and data
// points into riff.
bool ParseWaveFile(const uint8_t* riff, size_t length, WAVEFORMATEX& format, const uint8_t*& data, DWORD& dataBytes);
