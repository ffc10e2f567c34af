// Values of a small inclusive range drawn without repetition (letters, tips,
// pictures), over RandomRange (libs/core/RandomRange.h).
#pragma once
#include <cstdint>

class CShuffleBag {
public:
    static constexpr int kMaxValues = 4096;

    // False when the range holds more than 4096 values or none.
    bool Init(int lo, int hi);
    // Any value of the range, drawn or not.
    int Random() const;
    // A value not drawn yet: a random start, then the next undrawn value
    // after it. With every value drawn: the fallback, or with refill a fresh
    // bag and a draw from it.
    int Draw(int fallback, bool refill);
    int GetCount() const { return m_nCount; }

private:
    int32_t m_anValues[kMaxValues] = {};
    uint8_t m_abDrawn[kMaxValues] = {};
    int m_nLo = 0;
    int m_nHi = -1;
    int m_nCount = 0;
};
