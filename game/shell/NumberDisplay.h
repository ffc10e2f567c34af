// A number shown with digit pictures from an image set (scores, counters):
// frames 0 to 9 are the digits, 10 the suffix glyph (the blank cell of the
// fixed-width form) and 11 the comma. The glyphs go to the display-object
// manager as image objects for the next drawn frame, so a number is drawn
// again by setting it again. It saves and loads itself with the saved game.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/win32/Win32Types.h"

class CImage;
class CImageSet;

enum ENumberDisplayFlags : uint32_t {
    NDF_NO_BLANKS = 0x1,
    NDF_RIGHT = 0x2,
    NDF_HIDDEN = 0x4,
    NDF_CENTRED = 0x8,
    NDF_ZERO_PAD = 0x10,
    NDF_THOUSANDS = 0x20,
    NDF_SUFFIX = 0x40,
    NDF_FIXED_WIDTH = 0x1000,
};

class CNumberDisplay {
public:
    // The saved record: eleven 32-bit fields and the set's name.
    static constexpr size_t kNameBytes = 128;
    static constexpr size_t kRecordSize = 11 * 4 + kNameBytes;
    // Limits a loaded record is held to: a saved game comes from outside.
    static constexpr int kMaxDigits = 16;
    static constexpr int kMaxSpacing = 256;
    static constexpr int kMaxCoordinate = 100000;
    static constexpr int kUnsetValue = 898989;

    // False when the set is missing or has no frame 0.
    bool Init(const char* setName, int x, int y, int digits, uint32_t flags);
    void Term() { Reset(); }
    // Hidden, every field 0, comma frame 11 and suffix frame 10.
    void Reset();

    // Drawn before the digits; false (and none) when the set or frame is missing.
    bool SetEraseImage(int x, int y, const char* setName, int frame);
    // Draws when the value changes or when forced.
    void SetValue(int value, bool force);
    bool Draw();

    // The record into size bytes; the position after it, or null when it
    // does not fit.
    BYTE* Save(BYTE* buffer, size_t size) const;
    // The record from size bytes, its numbers held within the limits above;
    // the set is looked up again by name. The position after it, or null
    // when the record is short.
    const BYTE* Load(const BYTE* buffer, size_t size);

    int GetValue() const { return m_nValue; }
    uint32_t GetFlags() const { return m_nFlags; }
    void SetFlags(uint32_t flags) { m_nFlags = flags; }
    void SetSpacing(int spacing) { m_nSpacing = spacing; }
    int GetDigits() const { return m_nDigits; }
    int GetSpacing() const { return m_nSpacing; }
    bool HasImageSet() const { return m_pImageSet != nullptr; }
    bool HasEraseImage() const { return m_pEraseImage != nullptr; }

private:
    bool DrawNormal();
    bool DrawFixedWidth();
    int FrameOf(char c) const;
    int FrameWidth(int frame) const;
    int GlyphWidth(char c) const { return FrameWidth(FrameOf(c)); }
    void DrawGlyph(int frame, int x) const;
    void DrawErase() const;
    bool HoldsFrame(int frame) const;

    uint32_t m_nFlags = NDF_HIDDEN;
    int m_nValue = 0;
    CImageSet* m_pImageSet = nullptr;
    std::string m_sSetName;
    int m_nDigitWidth = 0;
    int m_nX = 0;
    int m_nY = 0;
    int m_nDigits = 0;
    int m_nSpacing = 0;
    int m_nEraseX = 0;
    int m_nEraseY = 0;
    CImage* m_pEraseImage = nullptr;
    int m_nCommaFrame = 11;
    int m_nSuffixFrame = 10;
};
