// Encodes 16-bit PCM as Ogg Vorbis inside a test, with an optional
// "ORIGSIZE" comment, so the decoder's fixtures need no files.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

std::vector<uint8_t> EncodeOggVorbis(const std::vector<int16_t>& interleaved, int channels, long rate,
                                     const std::optional<std::string>& origSize);
// The ORIGSIZE that matches the samples exactly.
inline std::string ExactOrigSize(const std::vector<int16_t>& interleaved)
{
    return std::to_string(interleaved.size() * 2);
}
