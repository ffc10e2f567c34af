// Region maps: value fields over a level's world (one value everywhere, one
// rectangle inside another value, or one byte per cell), read from the
// level's region-map records, with scans left, up, right and down from a
// cell for a change of value or for a given value. A scan never reports
// its starting cell; "not found" is false.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/win32/Win32Types.h"

// The four directions a scan goes from its cell.
enum class EScan { Left, Up, Right, Down };

class CRegionMap {
public:
    // Bytes every record starts with: type, a word not read, width, height.
    static constexpr size_t kHeaderSize = 16;

    virtual ~CRegionMap() = default;

    // The record's own bytes; size is what the data holds from the record on.
    virtual bool Load(const uint8_t* record, size_t size) = 0;
    virtual void Free() {}
    virtual int Type() const = 0;
    virtual uint32_t ValueAt(LONG x, LONG y) const = 0;
    virtual size_t RecordSize() const = 0;

    // position: a column for left and right, a row for up and down.
    bool ScanLeftForChange(LONG x, LONG y, LONG& position, uint32_t& value) const
    {
        return ScanForChange(EScan::Left, x, y, position, value);
    }
    bool ScanLeftFor(LONG x, LONG y, uint32_t value, LONG& position) const
    {
        return ScanFor(EScan::Left, x, y, value, position);
    }
    bool ScanUpForChange(LONG x, LONG y, LONG& position, uint32_t& value) const
    {
        return ScanForChange(EScan::Up, x, y, position, value);
    }
    bool ScanUpFor(LONG x, LONG y, uint32_t value, LONG& position) const
    {
        return ScanFor(EScan::Up, x, y, value, position);
    }
    bool ScanRightForChange(LONG x, LONG y, LONG& position, uint32_t& value) const
    {
        return ScanForChange(EScan::Right, x, y, position, value);
    }
    bool ScanRightFor(LONG x, LONG y, uint32_t value, LONG& position) const
    {
        return ScanFor(EScan::Right, x, y, value, position);
    }
    bool ScanDownForChange(LONG x, LONG y, LONG& position, uint32_t& value) const
    {
        return ScanForChange(EScan::Down, x, y, position, value);
    }
    bool ScanDownFor(LONG x, LONG y, uint32_t value, LONG& position) const
    {
        return ScanFor(EScan::Down, x, y, value, position);
    }

    LONG GetWidth() const { return m_nWidth; }
    LONG GetHeight() const { return m_nHeight; }

    // A map of the record type (1, 2 or 3), none for any other.
    static std::unique_ptr<CRegionMap> Make(uint32_t type);

protected:
    virtual bool ScanForChange(EScan direction, LONG x, LONG y, LONG& position, uint32_t& value) const = 0;
    // Unless a map knows better, the value scan looks where the change scan
    // does and succeeds only when the value found there is the one asked for.
    virtual bool ScanFor(EScan direction, LONG x, LONG y, uint32_t value, LONG& position) const;
    // Width and height from the record's header; false when it is short or a size is below 1.
    bool LoadSize(const uint8_t* record, size_t size);

    LONG m_nWidth = 0, m_nHeight = 0;
};

// Type 1: one value everywhere, so no scan finds anything.
class CRegionMapConst : public CRegionMap {
public:
    bool Load(const uint8_t* record, size_t size) override;
    int Type() const override { return 1; }
    uint32_t ValueAt(LONG, LONG) const override { return m_nValue; }
    size_t RecordSize() const override { return 20; }

protected:
    bool ScanForChange(EScan, LONG, LONG, LONG&, uint32_t&) const override { return false; }

private:
    uint32_t m_nValue = 0;
};

// Type 2: the inside value within an inclusive rectangle, the outside value
// elsewhere; its scans find only the rectangle's edges.
class CRegionMapRect : public CRegionMap {
public:
    bool Load(const uint8_t* record, size_t size) override;
    int Type() const override { return 2; }
    uint32_t ValueAt(LONG x, LONG y) const override;
    size_t RecordSize() const override { return 40; }

protected:
    bool ScanForChange(EScan direction, LONG x, LONG y, LONG& position, uint32_t& value) const override;

private:
    // The edge met going toward lower or higher coordinates along one axis,
    // where the rectangle spans [low, high] and the map [0, extent).
    bool EdgeBelow(LONG at, LONG low, LONG high, LONG& position, uint32_t& value) const;
    bool EdgeAbove(LONG at, LONG low, LONG high, LONG extent, LONG& position, uint32_t& value) const;

    uint32_t m_nOutside = 0, m_nInside = 0;
    RECT m_rcInside{0, 0, -1, -1};
};

// Type 3: one byte per cell, row by row; the width is a power of two.
class CRegionMapBytes : public CRegionMap {
public:
    bool Load(const uint8_t* record, size_t size) override;
    void Free() override;
    int Type() const override { return 3; }
    // 0 outside the map.
    uint32_t ValueAt(LONG x, LONG y) const override;
    size_t RecordSize() const override { return kHeaderSize + m_Cells.size(); }

protected:
    // Both scans walk cell by cell from the one next to (x, y).
    bool ScanForChange(EScan direction, LONG x, LONG y, LONG& position, uint32_t& value) const override;
    bool ScanFor(EScan direction, LONG x, LONG y, uint32_t value, LONG& position) const override;

private:
    bool Contains(LONG x, LONG y) const { return x >= 0 && y >= 0 && x < m_nWidth && y < m_nHeight; }
    // Steps from (x, y) in the direction to the first cell whose value passes the test.
    template <class Test>
    bool Walk(EScan direction, LONG x, LONG y, Test test, LONG& position, uint32_t& value) const;

    int m_nRowShift = 0;
    std::vector<uint8_t> m_Cells;
};
