/*
 * Fills a GUID from four 32-bit random words and then fixes the version and variant bits, which
 * leaves 122 of its 128 bits random.
 */
#include "platform/win32/Guid.h"

#include <random>

HRESULT CoCreateGuid(GUID* guid)
{
    if (!guid)
        return E_INVALIDARG;
    std::random_device source;
    auto word = [&] { return static_cast<uint32_t>(source()); };
    guid->Data1 = word();
    uint32_t middle = word();
    guid->Data2 = static_cast<WORD>(middle);
    guid->Data3 = static_cast<WORD>((middle >> 16 & 0x0FFF) | 0x4000);  // version 4
    uint32_t low = word(), high = word();
    for (int i = 0; i < 4; ++i) {
        guid->Data4[i] = static_cast<BYTE>(low >> (8 * i));
        guid->Data4[4 + i] = static_cast<BYTE>(high >> (8 * i));
    }
    // Keeps the low six bits and sets the top two to binary 10: 0xFF becomes 0xBF.
    guid->Data4[0] = static_cast<BYTE>((guid->Data4[0] & 0x3F) | 0x80);  // variant
    return S_OK;
}
