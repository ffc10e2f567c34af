/*
 * Draws the values of a small range in random order by marking slots: Init fills the values and
 * clears the marks, Draw takes and marks an unmarked slot.
 */
#include "libs/core/ShuffleBag.h"

#include <cstring>

#include "libs/core/RandomRange.h"

bool CShuffleBag::Init(int lo, int hi)
{
    // Counted in 64 bits, since hi - lo can overflow an int. A refused range leaves the bag as it
    // was.
    int64_t count = static_cast<int64_t>(hi) - lo + 1;
    if (count < 1 || count > kMaxValues)
        return false;
    m_nLo = lo;
    m_nHi = hi;
    m_nCount = static_cast<int>(count);
    for (int i = 0; i < m_nCount; ++i)
        m_anValues[i] = lo + i;
    std::memset(m_abDrawn, 0, sizeof(m_abDrawn));
    return true;
}

int CShuffleBag::Random() const { return RandomRange(m_nLo, m_nHi); }

int CShuffleBag::Draw(int fallback, bool refill)
{
    if (m_nCount == 0)
        return fallback;
    bool refilled = false;
    for (;;) {
        int index = Random() - m_nLo;
        // One round over the slots: with five values and slots 2 and 3 drawn, a start at 2 takes
        // slot 4.
        for (int probe = 0; probe < m_nCount; ++probe) {
            if (!m_abDrawn[index]) {
                m_abDrawn[index] = 1;
                return m_anValues[index];
            }
            index = (index + 1) % m_nCount;
        }
        if (!refill || refilled)
            return fallback;
        std::memset(m_abDrawn, 0, sizeof(m_abDrawn));
        refilled = true;
    }
}
