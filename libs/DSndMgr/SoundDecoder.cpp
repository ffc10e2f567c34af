// The decoder base: its extension and type code.
#include "libs/DSndMgr/SoundDecoder.h"

#include <cctype>
#include <cstring>

uint32_t SoundTypeCode(const char* extension)
{
    if (!extension)
        return 0;
    if (*extension == '.')
        ++extension;
    uint32_t code = 0;
    for (int i = 0; i < 4 && extension[i]; ++i)
        code = (code << 8) | static_cast<uint8_t>(std::toupper(static_cast<unsigned char>(extension[i])));
    return code;
}

CSoundDecoder::CSoundDecoder(const char* extension) : m_nType(SoundTypeCode(extension))
{
    if (extension)
        std::strncpy(m_szExtension, extension, sizeof(m_szExtension) - 1);
}
