// Builds animation items in memory for the tests: the same layout the
// game's tool writes (32-byte header, ten 16-bit words a record).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct AniRecord {
    int16_t flags = 0, imageOp = 0, advance = 0, positionOp = 0, param = 0, duration = 0, value = 0, dx = 0, dy = 0;
    std::string sounds;  // written (with flag 2) when not empty
};

inline std::vector<uint8_t> BuildAni(const std::vector<AniRecord>& records, const std::string& setName = "",
                                     uint32_t flags = 0)
{
    std::vector<uint8_t> out;
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i))); };
    auto i16 = [&](int16_t v) { out.push_back(static_cast<uint8_t>(v)); out.push_back(static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8)); };
    u32(32); u32(0); u32(flags); u32(static_cast<uint32_t>(records.size())); u32(static_cast<uint32_t>(setName.size()));
    out.resize(32, 0);
    out.insert(out.end(), setName.begin(), setName.end());
    for (const AniRecord& r : records) {
        const int16_t fl = static_cast<int16_t>(r.flags | (r.sounds.empty() ? 0 : 2));
        for (int16_t w : {fl, r.imageOp, r.advance, r.positionOp, r.param, r.duration, r.value, r.dx, r.dy, int16_t(0)}) i16(w);
        if (!r.sounds.empty()) {
            out.insert(out.end(), r.sounds.begin(), r.sounds.end());
            out.push_back(0);
        }
    }
    return out;
}
