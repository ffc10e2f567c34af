// Motion paths: ballistic arcs and timed polylines (see Motion.h).
#include "libs/graphics/Motion.h"

#include <algorithm>
#include <cmath>

// Computes positions over time for two kinds of motion. An arc is solved once in Init, which turns
// start, end, height and duration into velocities and gravity, and GetPos then evaluates it for a
// given moment. A path collects keys through AddKey after Init and interpolates between the two
// keys around the time asked for. Arcs take milliseconds and calculate in seconds; path times are
// used in whatever unit the caller passes. A path query also moves the stored key index and loop
// offset.
double MsToSeconds(double ms) { return ms * 0.001; }

namespace {
// Positions are truncated toward zero; a value out of int range is clamped
// rather than converted with undefined behaviour.
int TruncateToInt(double v)
{
    // NaN is the one value that differs from itself; it becomes 0, as neither range check below
    // would catch it.
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(v);
}
}  // namespace

bool CArcMotion::Init(int nStartMs, double x0, double y0, double x1, double y1, int nDurationMs,
                      double height, double currentX, bool bClampBefore, bool bClampAfter)
{
    m_dStart = MsToSeconds(nStartMs);
    m_dX0 = x0;
    m_dY0 = y0;
    m_dX1 = x1;
    m_dY1 = y1;
    m_dDuration = MsToSeconds(nDurationMs);
    m_dHeight = std::fabs(height);
    m_dDistance = x1 - x0;
    m_bClampBefore = bClampBefore;
    m_bClampAfter = bClampAfter;
    m_dGravity = 0;
    m_dVx = 0;
    m_dVy = 0;
    m_dAbsVx = 0;
    m_dEffectiveStart = m_dStart;
    m_dRemaining = 0;
    // The curve turns at y0 + H and comes back from there: an end beyond it
    // is never reached.
    m_bValid = m_dHeight == 0 || y1 <= y0 + m_dHeight;
    if (!m_bValid) return false;
    if (m_dDuration <= 0) return true;  // no time to fly: GetPos jumps to the end

    const double drop = std::fabs(y0 + m_dHeight - y1);
    if (m_dHeight > 0) {
        // Splits the flight into a rise of H and a fall of drop under the same gravity, where
        // times go with the square roots of the distances. With y0 0, y1 -300, H 100 and 3
        // seconds, drop is 400, the root is 2 and the top comes after 1 second. Gravity and rising
        // speed are then both 200, and at 3 seconds y is 600 - 900 = -300.
        const double tTop = drop == 0 ? m_dDuration : m_dDuration / (std::sqrt(drop / m_dHeight) + 1);
        m_dGravity = 2 * m_dHeight / (tTop * tTop);
        m_dVy = m_dGravity * tTop;
    } else {
        // No height: a straight line from start to end.
        m_dVy = (y1 - y0) / m_dDuration;
    }
    m_dVx = m_dDistance / m_dDuration;
    m_dAbsVx = std::fabs(m_dVx);

    double elapsed = 0;
    // Without horizontal speed, elapsed stays 0, which also avoids dividing by zero.
    if (m_dAbsVx > 0) elapsed = currentX < x1 ? (currentX - x0) / m_dAbsVx : (x0 - currentX) / m_dAbsVx;
    m_dRemaining = m_dDuration - elapsed;
    // Moves the start back by the part already flown. From x 0 to 100 in 2 seconds the speed is
    // 50, so an object now at 25 has flown 0.5 seconds and is at 25, not 0, at the given start
    // time.
    m_dEffectiveStart = m_dStart - elapsed;
    return true;
}

bool CArcMotion::Invalidate()
{
    const bool bOld = m_bValid;
    m_bValid = false;
    return bOld;
}

bool CArcMotion::GetPos(int ms, int* x, int* y)
{
    if (!m_bValid) return false;
    const double t = MsToSeconds(ms) - m_dEffectiveStart;
    double px, py;
    // Tested before the duration, so even an arc without flight time waits at its start point when
    // bClampBefore is set.
    if (t < 0 && m_bClampBefore) {
        px = m_dX0;
        py = m_dY0;
    } else if (m_dDuration <= 0 || (t >= m_dDuration && m_bClampAfter)) {
        px = m_dX1;
        py = m_dY1;
    } else {
        // Without the clamps, times before the start or after the end land here too and continue
        // the curve beyond its end points.
        px = t * m_dVx + m_dX0;
        py = t * m_dVy - m_dGravity * t * t * 0.5 + m_dY0;
    }
    *x = TruncateToInt(px);
    *y = TruncateToInt(py);
    return true;
}

bool CArcMotion::GetPosD(double ms, double* x, double* y)
{
    // Goes through the integer version, so both the time and the resulting position lose their
    // fractions.
    int ix, iy;
    if (!GetPos(TruncateToInt(ms), &ix, &iy)) return false;
    *x = ix;
    *y = iy;
    return true;
}

bool CArcMotion::GetPosF(float ms, float* x, float* y)
{
    int ix, iy;
    if (!GetPos(TruncateToInt(ms), &ix, &iy)) return false;
    *x = static_cast<float>(ix);
    *y = static_cast<float>(iy);
    return true;
}

bool CPathMotion::Init(double dStartTime, double dKeyTimeBase, bool bLoop, int nCapacity)
{
    // Drops the old keys first, so a refused capacity leaves the path empty and invalid.
    Free();
    if (nCapacity < 1) return false;
    m_dStartTime = dStartTime;
    m_dKeyTimeBase = dKeyTimeBase;
    m_bLoop = bLoop;
    m_bFinished = false;
    m_dLoopOffset = 0;
    m_nIndex = 0;
    m_nCapacity = nCapacity;
    m_Keys.reserve(static_cast<size_t>(nCapacity));
    m_bValid = true;
    return true;
}

void CPathMotion::Free()
{
    m_Keys.clear();
    m_Keys.shrink_to_fit();
    m_nCapacity = 0;
    m_nIndex = 0;
    m_bValid = false;
}

bool CPathMotion::AddKey(double dTime, double x, double y)
{
    if (!m_bValid || static_cast<int>(m_Keys.size()) >= m_nCapacity) return false;
    const double t = dTime - m_dKeyTimeBase;
    // Keeps the keys sorted whatever order they are added in. A second key for the same time is
    // refused, which keeps the division in GetPosD from being by zero.
    auto at = std::lower_bound(m_Keys.begin(), m_Keys.end(), t,
                               [](const Key& k, double v) { return k.m_dTime < v; });
    if (at != m_Keys.end() && at->m_dTime == t) return false;
    m_Keys.insert(at, Key{t, x, y});
    return true;
}

bool CPathMotion::GetPosD(double time, double* x, double* y)
{
    if (!m_bValid || m_Keys.empty()) return false;
    const int nCount = static_cast<int>(m_Keys.size());
    const double first = m_Keys.front().m_dTime;
    const double last = m_Keys.back().m_dTime;
    const double span = last - first;
    double t = time - (m_dStartTime + m_dLoopOffset);
    // A span of 0 is left out because subtracting it would never bring t back into range.
    if (t > last && m_bLoop && span > 0) {
        // Skip whole laps at once; the last lap is taken as a plain restart.
        const double laps = std::floor((t - first) / span);
        if (laps > 2) {
            // With keys from 0 to 1000 and t at 5500, laps is 5: four laps go at once, leaving
            // 1500, and the loop below takes the last one and ends at 500. The offset is kept, so
            // the next call starts from the lap reached.
            m_dLoopOffset += span * (laps - 1);
            t -= span * (laps - 1);
        }
        while (t > last) {
            m_nIndex = 0;
            m_dLoopOffset += span;
            t -= span;
        }
    }
    // The search starts from the segment found last time, so steadily advancing times need few
    // steps. Afterwards t lies between keys m_nIndex - 1 and m_nIndex; 0 means at or before the
    // first key, nCount past the last.
    m_nIndex = std::clamp(m_nIndex, 0, nCount);
    while (m_nIndex > 0 && t < m_Keys[m_nIndex - 1].m_dTime) --m_nIndex;
    while (m_nIndex < nCount && t > m_Keys[m_nIndex].m_dTime) ++m_nIndex;

    if (m_nIndex == 0) {
        *x = m_Keys[0].m_dX;
        *y = m_Keys[0].m_dY;
        return true;
    }
    if (m_nIndex == nCount) {
        // Past the end without looping (or a single-key path): rest on the last key.
        m_bFinished = true;
        // Puts the index back on a real key for the next search.
        m_nIndex = nCount - 1;
        *x = m_Keys.back().m_dX;
        *y = m_Keys.back().m_dY;
        return true;
    }
    const Key& a = m_Keys[m_nIndex - 1];
    const Key& b = m_Keys[m_nIndex];
    const double f = (t - a.m_dTime) / (b.m_dTime - a.m_dTime);
    *x = a.m_dX + (b.m_dX - a.m_dX) * f;
    *y = a.m_dY + (b.m_dY - a.m_dY) * f;
    return true;
}

bool CPathMotion::GetPosF(float time, float* x, float* y)
{
    // Interpolates in double and drops the fraction only at the end, so the float result is a
    // whole number as well.
    double dx, dy;
    if (!GetPosD(time, &dx, &dy)) return false;
    *x = static_cast<float>(TruncateToInt(dx));
    *y = static_cast<float>(TruncateToInt(dy));
    return true;
}

bool CPathMotion::GetPosI(int time, int* x, int* y)
{
    double dx, dy;
    if (!GetPosD(time, &dx, &dy)) return false;
    *x = TruncateToInt(dx);
    *y = TruncateToInt(dy);
    return true;
}
