// Archive type codes: an item's extension (at most four characters,
// upper-cased) packed into 32 bits with its first character in the highest
// used byte, so "PNG" is 0x504E47.
#pragma once
#include <cstdint>
#include <string_view>

constexpr uint32_t RezTypeFromExt(std::string_view ext)
{
    if (ext.size() > 4)
        return 0;
    uint32_t code = 0;
    for (char c : ext)
        code = (code << 8) | static_cast<uint8_t>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return code;
}

// The type codes of the extensions the game's archives hold.
enum ERezType : uint32_t {
    REZ_TYPE_NONE = 0,
    REZ_TYPE_PNG = RezTypeFromExt("PNG"),
    REZ_TYPE_JPG = RezTypeFromExt("JPG"),
    REZ_TYPE_JP2 = RezTypeFromExt("JP2"),
    REZ_TYPE_PCX = RezTypeFromExt("PCX"),
    REZ_TYPE_TGA = RezTypeFromExt("TGA"),
    REZ_TYPE_BMP = RezTypeFromExt("BMP"),
    REZ_TYPE_ZUM = RezTypeFromExt("ZUM"),
    REZ_TYPE_WAV = RezTypeFromExt("WAV"),
    REZ_TYPE_OGG = RezTypeFromExt("OGG"),
    REZ_TYPE_ANI = RezTypeFromExt("ANI"),
    REZ_TYPE_ZUF = RezTypeFromExt("ZUF"),
    REZ_TYPE_ZWT = RezTypeFromExt("ZWT"),
    REZ_TYPE_REC = RezTypeFromExt("REC"),
    REZ_TYPE_TTF = RezTypeFromExt("TTF"),
};
