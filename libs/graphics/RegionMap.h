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
    virtual bool ScanLeftForChange(LONG x, LONG y, LONG& position, uint32_t& value) const = 0;
    virtual bool ScanLeftFor(LONG x, LONG y, uint32_t value, LONG& position) const = 0;
    virtual bool ScanUpForChange(LONG x, LONG y, LONG& position, uint32_t& value) const = 0;
    virtual bool ScanUpFor(LONG x, LONG y, uint32_t value, LONG& position) const = 0;
    virtual bool ScanRightForChange(LONG x, LONG y, LONG& position, uint32_t& value) const = 0;
    virtual bool ScanRightFor(LONG x, LONG y, uint32_t value, LONG& position) const = 0;
    virtual bool ScanDownForChange(LONG x, LONG y, LONG& position, uint32_t& value) const = 0;
    virtual bool ScanDownFor(LONG x, LONG y, uint32_t value, LONG& position) const = 0;

    LONG GetWidth() const { return m_nWidth; }
    LONG GetHeight() const { return m_nHeight; }

    // A map of the record type (1, 2 or 3), none for any other.
    static std::unique_ptr<CRegionMap> Make(uint32_t type);

protected:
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
    bool ScanLeftForChange(LONG, LONG, LONG&, uint32_t&) const override { return false; }
    bool ScanLeftFor(LONG, LONG, uint32_t, LONG&) const override { return false; }
    bool ScanUpForChange(LONG, LONG, LONG&, uint32_t&) const override { return false; }
    bool ScanUpFor(LONG, LONG, uint32_t, LONG&) const override { return false; }
    bool ScanRightForChange(LONG, LONG, LONG&, uint32_t&) const override { return false; }
    bool ScanRightFor(LONG, LONG, uint32_t, LONG&) const override { return false; }
    bool ScanDownForChange(LONG, LONG, LONG&, uint32_t&) const override { return false; }
    bool ScanDownFor(LONG, LONG, uint32_t, LONG&) const override { return false; }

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
    bool ScanLeftForChange(LONG x, LONG y, LONG& position, uint32_t& value) const override;
    bool ScanLeftFor(LONG x, LONG y, uint32_t value, LONG& position) const override;
    bool ScanUpForChange(LONG x, LONG y, LONG& position, uint32_t& value) const override;
    bool ScanUpFor(LONG x, LONG y, uint32_t value, LONG& position) const override;
    bool ScanRightForChange(LONG x, LONG y, LONG& position, uint32_t& value) const override;
    bool ScanRightFor(LONG x, LONG y, uint32_t value, LONG& position) const override;
    bool ScanDownForChange(LONG x, LONG y, LONG& position, uint32_t& value) const override;
    bool ScanDownFor(LONG x, LONG y, uint32_t value, LONG& position) const override;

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
    bool ScanLeftForChange(LONG x, LONG y, LONG& position, uint32_t& value) const override;
    bool ScanLeftFor(LONG x, LONG y, uint32_t value, LONG& position) const override;
    bool ScanUpForChange(LONG x, LONG y, LONG& position, uint32_t& value) const override;
    bool ScanUpFor(LONG x, LONG y, uint32_t value, LONG& position) const override;
    bool ScanRightForChange(LONG x, LONG y, LONG& position, uint32_t& value) const override;
    bool ScanRightFor(LONG x, LONG y, uint32_t value, LONG& position) const override;
    bool ScanDownForChange(LONG x, LONG y, LONG& position, uint32_t& value) const override;
    bool ScanDownFor(LONG x, LONG y, uint32_t value, LONG& position) const override;

private:
    bool Contains(LONG x, LONG y) const { return x >= 0 && y >= 0 && x < m_nWidth && y < m_nHeight; }
    // Steps from (x, y) by (dx, dy) to the first cell whose value passes the test.
    template <class Test>
    bool Walk(LONG x, LONG y, int dx, int dy, Test test, LONG& position, uint32_t& value) const;
    bool WalkForChange(LONG x, LONG y, int dx, int dy, LONG& position, uint32_t& value) const;
    bool WalkFor(LONG x, LONG y, int dx, int dy, uint32_t wanted, LONG& position) const;

    int m_nRowShift = 0;
    std::vector<uint8_t> m_Cells;
};
