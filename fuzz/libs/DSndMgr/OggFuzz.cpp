// Ogg Vorbis data from anywhere through the whole decoder.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "libs/DSndMgr/OggVorbis.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WAVEFORMATEX format{};
    std::vector<uint8_t> pcm;
    DecodeOggVorbis(data, size, format, pcm);
    return 0;
}
