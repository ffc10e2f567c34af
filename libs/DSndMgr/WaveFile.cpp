// The RIFF chunk walk: chunks from byte 12, each a four-letter id, a 32-bit
// little-endian size and its data padded to an even length.
#include "libs/DSndMgr/WaveFile.h"

#include <cstring>

#include "libs/core/ByteOrder.h"

namespace {
constexpr size_t kHeader = 12;
constexpr size_t kChunkHeader = 8;
constexpr uint32_t kMinFormat = 16;
}  // namespace

bool ParseWaveFile(const uint8_t* riff, size_t length, WAVEFORMATEX& format, const uint8_t*& data, DWORD& dataBytes)
{
    if (!riff || length < kHeader || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0)
        return false;
    // The walk ends at the RIFF size or at the end of the bytes, whichever
    // comes first.
    const uint64_t riffEnd = uint64_t(8) + ReadLe32(riff + 4);
    const size_t end = riffEnd < length ? static_cast<size_t>(riffEnd) : length;
    bool haveFormat = false;
    size_t pos = kHeader;
    while (pos < end && end - pos >= kChunkHeader) {
        const uint8_t* chunk = riff + pos;
        const uint32_t size = ReadLe32(chunk + 4);
        if (size > end - pos - kChunkHeader)
            return false;  // a chunk that claims more than is there
        const uint8_t* body = chunk + kChunkHeader;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < kMinFormat)
                return false;
            format.wFormatTag = ReadLe16(body);
            format.nChannels = ReadLe16(body + 2);
            format.nSamplesPerSec = ReadLe32(body + 4);
            format.nAvgBytesPerSec = ReadLe32(body + 8);
            format.nBlockAlign = ReadLe16(body + 12);
            format.wBitsPerSample = ReadLe16(body + 14);
            format.cbSize = size >= 18 ? ReadLe16(body + 16) : 0;
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat)
                return false;
            data = body;
            dataBytes = size;
            return true;
        }
        pos += kChunkHeader + size + (size & 1);
    }
    return false;
}
