// Loading and storing one pixel of 1 to 4 bytes, lowest byte first, with
// fixed-size moves the compiler turns into single loads and stores; for the
// blits of the DirectDraw stand-in and the engine's own drawing code.
#pragma once
#include <cstdint>
#include <cstring>

template <int N>
inline uint32_t LoadPixel(const uint8_t* p)
{
    if constexpr (N == 1) {
        return *p;
    } else if constexpr (N == 2) {
        uint16_t v;
        std::memcpy(&v, p, 2);
        return v;
    } else if constexpr (N == 3) {
        return static_cast<uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16));
    } else {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
}

template <int N>
inline void StorePixel(uint8_t* p, uint32_t v)
{
    if constexpr (N == 1) {
        *p = static_cast<uint8_t>(v);
    } else if constexpr (N == 2) {
        const uint16_t w = static_cast<uint16_t>(v);
        std::memcpy(p, &w, 2);
    } else if constexpr (N == 3) {
        p[0] = static_cast<uint8_t>(v);
        p[1] = static_cast<uint8_t>(v >> 8);
        p[2] = static_cast<uint8_t>(v >> 16);
    } else {
        std::memcpy(p, &v, 4);
    }
}
