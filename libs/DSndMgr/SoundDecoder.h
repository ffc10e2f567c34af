// The interface of an extra sound decoder that the sound set manager keeps
// in its slots: it turns one stored form (named by a file extension) into
// PCM for a static sound buffer.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/dsound/DSound.h"

class CSoundDecoder {
public:
    // extension: the items' file extension, with or without a leading dot
    // (".OGG" and "OGG" name the same type).
    explicit CSoundDecoder(const char* extension);
    virtual ~CSoundDecoder() = default;

    // Fills format and pcm from the stored bytes; false when it cannot.
    virtual bool Decode(const uint8_t* bytes, size_t length, WAVEFORMATEX& format, std::vector<uint8_t>& pcm) = 0;

    uint32_t GetType() const { return m_nType; }
    const char* GetExtension() const { return m_szExtension; }

private:
    uint32_t m_nType = 0;       // the extension as an archive type code
    char m_szExtension[8] = {};
};

// The archive's type code of an extension, leading dot or not
// ("OGG" = 0x4F4747).
uint32_t SoundTypeCode(const char* extension);
