// Decoding of Ogg Vorbis sounds, whole and in memory, into 16-bit PCM. The
// stream's "ORIGSIZE" comment gives the decoded size in bytes: the output is
// exactly that long, cut or filled with silence.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "libs/DSndMgr/SoundDecoder.h"

enum EOggVorbisResult {
    OGGVORBIS_OK = 0,
    OGGVORBIS_NOT_VORBIS = 1,   // not an Ogg Vorbis stream, or a broken header
    OGGVORBIS_NO_SIZE = 4,      // no usable "ORIGSIZE" comment, or no memory
};

// The largest "ORIGSIZE" accepted: a sound is decoded whole into memory.
constexpr uint64_t kMaxOggOrigSize = uint64_t(64) << 20;

int DecodeOggVorbis(const uint8_t* bytes, size_t length, WAVEFORMATEX& format, std::vector<uint8_t>& pcm);

// The decoder the game registers with the sound set manager for ".OGG".
class COggVorbisDecoder : public CSoundDecoder {
public:
    explicit COggVorbisDecoder(const char* extension = ".OGG") : CSoundDecoder(extension) {}
    bool Decode(const uint8_t* bytes, size_t length, WAVEFORMATEX& format, std::vector<uint8_t>& pcm) override
    {
        return DecodeOggVorbis(bytes, length, format, pcm) == OGGVORBIS_OK;
    }
};
