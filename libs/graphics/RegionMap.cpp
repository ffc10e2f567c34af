// Region maps (see RegionMap.h).
#include "libs/graphics/RegionMap.h"

#include <cstring>

#include "libs/core/ByteOrder.h"

namespace {
// Builds region maps from level records and answers which value a cell holds and where a straight
// scan meets another one. A caller picks a class with Make, fills it with Load and then asks. The
// rectangle map works its scans out from four edges, while the byte map steps through its cells.
// Sizes and coordinates go through one signed little-endian read, so a stored 0xFFFFFFFF becomes
// -1 and fails as a size in LoadSize.
LONG ReadLong(const uint8_t* p) { return static_cast<LONG>(ReadLe32(p)); }
}  // namespace

// The new map has width and height 0 until its Load succeeds; the caller owns it and must test for
// null on an unknown type.
std::unique_ptr<CRegionMap> CRegionMap::Make(uint32_t type)
{
    switch (type) {
    case 1: return std::make_unique<CRegionMapConst>();
    case 2: return std::make_unique<CRegionMapRect>();
    case 3: return std::make_unique<CRegionMapBytes>();
    default: return nullptr;
    }
}

bool CRegionMap::ScanFor(EScan direction, LONG x, LONG y, uint32_t value, LONG& position) const
{
    uint32_t found = 0;
    // The change scan writes position before the values are compared, so position may have changed
    // even when the answer is false.
    return ScanForChange(direction, x, y, position, found) && found == value;
}

bool CRegionMap::LoadSize(const uint8_t* record, size_t size)
{
    if (!record || size < kHeaderSize) return false;
    m_nWidth = ReadLong(record + 8);
    m_nHeight = ReadLong(record + 12);
    return m_nWidth > 0 && m_nHeight > 0;
}

bool CRegionMapConst::Load(const uint8_t* record, size_t size)
{
    if (size < RecordSize() || !LoadSize(record, size)) return false;
    m_nValue = ReadLe32(record + 16);
    return true;
}

bool CRegionMapRect::Load(const uint8_t* record, size_t size)
{
    // The size test comes first because the reads below go up to byte 39 of the record.
    if (size < RecordSize() || !LoadSize(record, size)) return false;
    m_nOutside = ReadLe32(record + 16);
    m_nInside = ReadLe32(record + 20);
    m_rcInside = RECT{ReadLong(record + 24), ReadLong(record + 28), ReadLong(record + 32), ReadLong(record + 36)};
    return true;
}

uint32_t CRegionMapRect::ValueAt(LONG x, LONG y) const
{
    const RECT& r = m_rcInside;
    return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom ? m_nInside : m_nOutside;
}

// With a span of 10 to 20, a scan from 15 leaves the rectangle at 9, one from 25 enters it at 20,
// and one from 5 has it behind and finds nothing.
bool CRegionMapRect::EdgeBelow(LONG at, LONG low, LONG high, LONG& position, uint32_t& value) const
{
    if (at < low) return false;
    if (at <= high) {
        // A rectangle that starts at column or row 0 has no outside cell before it.
        if (low < 1) return false;
        position = low - 1;
        value = m_nOutside;
    } else {
        position = high;
        value = m_nInside;
    }
    return true;
}

// Mirrors EdgeBelow: with a span of 10 to 20 and an extent of 100, 15 gives 21 and 5 gives 10.
// With an extent of 21 the last cell is 20, so 15 finds nothing.
bool CRegionMapRect::EdgeAbove(LONG at, LONG low, LONG high, LONG extent, LONG& position, uint32_t& value) const
{
    if (at > high) return false;
    if (at >= low) {
        if (high >= extent - 1) return false;
        position = high + 1;
        value = m_nOutside;
    } else {
        position = low;
        value = m_nInside;
    }
    return true;
}

bool CRegionMapRect::ScanForChange(EScan direction, LONG x, LONG y, LONG& position, uint32_t& value) const
{
    const RECT& r = m_rcInside;
    // A scan to the side can meet the rectangle just from a row it covers, and a vertical one from
    // a column it covers.
    const bool onRows = y >= r.top && y <= r.bottom, onColumns = x >= r.left && x <= r.right;
    switch (direction) {
    case EScan::Left: return onRows && EdgeBelow(x, r.left, r.right, position, value);
    case EScan::Right: return onRows && EdgeAbove(x, r.left, r.right, m_nWidth, position, value);
    case EScan::Up: return onColumns && EdgeBelow(y, r.top, r.bottom, position, value);
    case EScan::Down: return onColumns && EdgeAbove(y, r.top, r.bottom, m_nHeight, position, value);
    }
    return false;
}

bool CRegionMapBytes::Load(const uint8_t* record, size_t size)
{
    // Dropping the old cells first means a failed load leaves an empty map, which ValueAt and Walk
    // test for.
    Free();
    if (!LoadSize(record, size) || (m_nWidth & (m_nWidth - 1)) != 0) return false;
    // The product is taken in 64 bits: 65536 by 65536 would wrap to 0 in 32 bits and pass the size
    // test.
    const uint64_t cells = static_cast<uint64_t>(m_nWidth) * static_cast<uint64_t>(m_nHeight);
    if (cells > size - kHeaderSize) return false;
    // Finds the shift that stands for the width: 8 gives 3, so cell (2, 5) lies at (5 << 3) + 2 =
    // 42. A width of 1 gives 0.
    m_nRowShift = 0;
    while ((LONG{1} << m_nRowShift) < m_nWidth) ++m_nRowShift;
    m_Cells.assign(record + kHeaderSize, record + kHeaderSize + cells);
    return true;
}

void CRegionMapBytes::Free()
{
    m_Cells.clear();
    m_Cells.shrink_to_fit();
}

uint32_t CRegionMapBytes::ValueAt(LONG x, LONG y) const
{
    if (!Contains(x, y) || m_Cells.empty()) return 0;
    return m_Cells[(static_cast<size_t>(y) << m_nRowShift) + static_cast<size_t>(x)];
}

template <class Test>
bool CRegionMapBytes::Walk(EScan direction, LONG x, LONG y, Test test, LONG& position, uint32_t& value) const
{
    if (!Contains(x, y) || m_Cells.empty()) return false;
    const int dx = direction == EScan::Left ? -1 : direction == EScan::Right ? 1 : 0;
    const int dy = direction == EScan::Up ? -1 : direction == EScan::Down ? 1 : 0;
    for (LONG cx = x + dx, cy = y + dy; Contains(cx, cy); cx += dx, cy += dy) {
        const uint32_t here = ValueAt(cx, cy);
        if (test(here)) {
            position = dx != 0 ? cx : cy;
            value = here;
            return true;
        }
    }
    return false;
}

bool CRegionMapBytes::ScanForChange(EScan direction, LONG x, LONG y, LONG& position, uint32_t& value) const
{
    // Outside the map this is 0, but Walk refuses such a start before comparing anything.
    const uint32_t start = ValueAt(x, y);
    return Walk(direction, x, y, [start](uint32_t v) { return v != start; }, position, value);
}

bool CRegionMapBytes::ScanFor(EScan direction, LONG x, LONG y, uint32_t wanted, LONG& position) const
{
    uint32_t found = 0;
    // Other values on the way are stepped over: in a row 1 1 2 3, a scan right from column 0 for 3
    // gives column 3, where the base class's scan would stop at the 2 and fail.
    return Walk(direction, x, y, [wanted](uint32_t v) { return v == wanted; }, position, found);
}
