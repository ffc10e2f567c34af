// The decoder base: its extension and type code.
#include "libs/DSndMgr/SoundDecoder.h"

#include <cstring>

#include "libs/rez/RezType.h"

// Turns a file extension into the type code by which decoders are matched to archive items; a null
// extension gives 0.
uint32_t SoundTypeCode(const char* extension)
{
    if (!extension)
        return 0;
    if (*extension == '.')
        ++extension;
    return RezTypeFromExt(extension);
}

CSoundDecoder::CSoundDecoder(const char* extension) : m_nType(SoundTypeCode(extension))
{
    // At most 7 characters are copied; the zeroed eighth ends the string.
    if (extension)
        std::strncpy(m_szExtension, extension, sizeof(m_szExtension) - 1);
}
