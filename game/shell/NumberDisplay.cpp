/*
 * Turns an integer into a row of glyph pictures and hands them to the object manager one by one.
 * Init finds the image set by name and measures frame 0, SetValue stores a number and calls Draw,
 * and Draw picks between a layout by glyph width and one by fixed cells. Both layouts put the
 * erase image down first, then map characters to frames through FrameOf. The set pointer is
 * borrowed from the engine's manager, and while it is null Draw returns false. Save and Load walk
 * the same fields in the same order, so the two must change together.
 */
#include "game/shell/NumberDisplay.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "game/shell/ShellUtil.h"
#include "libs/core/ByteOrder.h"
#include "libs/core/EngineCore.h"
#include "libs/graphics/ImageSet.h"
#include "libs/graphics/ObjectMgr.h"
#include "libs/graphics/SpriteStartup.h"

namespace {
constexpr int kBlankFrame = 10;

CImageSet* FindImageSet(const std::string& name)
{
    CImageSetMgr* sets = g_EngineCore.GetManagerAs<CImageSetMgr>(ENGINE_MGR_IMAGESETS);
    return sets && !name.empty() ? sets->FindSet(name) : nullptr;
}

void PutInt(BYTE*& at, int32_t value)
{
    WriteLe32(at, static_cast<uint32_t>(value));
    at += 4;
}

int32_t GetInt(const BYTE*& at)
{
    const auto value = static_cast<int32_t>(ReadLe32(at));
    at += 4;
    return value;
}
}  // namespace

// Assigning a fresh object takes the defaults from the header's member initialisers, so a field
// added there is reset as well. The image pointers are only dropped, never deleted, as they belong
// to the sets.
void CNumberDisplay::Reset() { *this = CNumberDisplay(); }

bool CNumberDisplay::Init(const char* setName, int x, int y, int digits, uint32_t flags)
{
    // This also drops the spacing and the erase image, so SetSpacing and SetEraseImage have to
    // come after Init.
    Reset();
    m_nX = x;
    m_nY = y;
    m_nDigits = std::clamp(digits, 0, kMaxDigits);
    m_nFlags = flags;
    // The placeholder differs from ordinary values, so that a first SetValue(0, false) counts as a
    // change and draws.
    m_nValue = kUnsetValue;
    m_sSetName = std::string(setName ? setName : "").substr(0, kNameBytes - 1);
    m_pImageSet = FindImageSet(m_sSetName);
    if (!m_pImageSet || !HoldsFrame(0) || !m_pImageSet->GetImage(0)) {
        m_pImageSet = nullptr;
        return false;
    }
    m_nDigitWidth = m_pImageSet->GetImage(0)->GetWidth();
    return true;
}

bool CNumberDisplay::SetEraseImage(int x, int y, const char* setName, int frame)
{
    CImageSet* set = FindImageSet(setName ? setName : "");
    m_pEraseImage = set && frame >= set->GetFirstFrame() && frame <= set->GetLastFrame() ? set->GetImage(frame)
                                                                                          : nullptr;
    // The position is kept even when the image was not found; DrawErase tests the image alone.
    m_nEraseX = x;
    m_nEraseY = y;
    return m_pEraseImage != nullptr;
}

void CNumberDisplay::SetValue(int value, bool force)
{
    // A value set while the display is hidden is stored without being drawn. After the hidden flag
    // is cleared, setting the same value again needs force to show it.
    if (value == m_nValue && !force)
        return;
    m_nValue = value;
    Draw();
}

bool CNumberDisplay::Draw()
{
    if (!m_pImageSet)
        return false;
    if (m_nFlags & NDF_HIDDEN)
        return true;
    return (m_nFlags & NDF_FIXED_WIDTH) ? DrawFixedWidth() : DrawNormal();
}

bool CNumberDisplay::HoldsFrame(int frame) const
{
    return m_pImageSet && frame >= m_pImageSet->GetFirstFrame() && frame <= m_pImageSet->GetLastFrame();
}

// A space maps to frame 0, which is what makes padding spaces come out as zeros. Other characters,
// such as a minus sign, also get 0 here, but only for their width: both layouts leave them
// undrawn.
int CNumberDisplay::FrameOf(char c) const
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c == ' ')
        return 0;
    if (c == ',')
        return m_nCommaFrame;
    if (c == 'S')
        return m_nSuffixFrame;
    return 0;
}

// A frame outside the set counts only the spacing, a missing one nothing.
int CNumberDisplay::FrameWidth(int frame) const
{
    if (!HoldsFrame(0))
        return 0;
    if (!HoldsFrame(frame))
        return m_nSpacing;
    const CImage* image = m_pImageSet->GetImage(frame);
    return image ? image->GetWidth() + m_nSpacing : 0;
}

void CNumberDisplay::DrawGlyph(int frame, int x) const
{
    CObjectMgr* objects = GetObjectMgr(g_EngineCore);
    if (objects && HoldsFrame(frame) && m_pImageSet->GetImage(frame))
        objects->CreateImageObjectFromSet(x, m_nY, m_pImageSet, frame, false);
}

void CNumberDisplay::DrawErase() const
{
    CObjectMgr* objects = GetObjectMgr(g_EngineCore);
    if (objects && m_pEraseImage)
        objects->CreateImageObjectFromImage(m_nEraseX, m_nEraseY, m_pEraseImage, false);
}

// Steps from glyph to glyph by half of each neighbour's width, so x is the middle of a glyph. With
// three glyphs 20 wide and m_nX 100, centring starts at 100 + 10 - 30 = 80 and gives 80, 100, 120;
// right alignment starts at 100 - 60 + 20 = 60 and ends with the last glyph on 100.
bool CNumberDisplay::DrawNormal()
{
    DrawErase();
    char text[64];
    // Thousands separators win over padding. The padded form fills with spaces: 42 in 5 digits
    // becomes three spaces and "42", drawn as 00042.
    if (m_nFlags & NDF_THOUSANDS)
        FormatThousands(text, sizeof text, m_nValue);
    else if ((m_nFlags & NDF_ZERO_PAD) && m_nDigits > 0)
        std::snprintf(text, sizeof text, "%*i", m_nDigits, m_nValue);
    else
        std::snprintf(text, sizeof text, "%i", m_nValue);
    std::string glyphs = text;
    if (m_nFlags & NDF_SUFFIX)
        glyphs += 'S';

    int total = 0;
    for (char c : glyphs)
        total += GlyphWidth(c);
    int x = m_nX;
    if (m_nFlags & NDF_CENTRED)
        x = m_nX + GlyphWidth(glyphs.front()) / 2 - total / 2;
    else if (m_nFlags & NDF_RIGHT)
        x = m_nX - total + GlyphWidth(glyphs.back());
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const char c = glyphs[i];
        if ((c >= '0' && c <= '9') || c == ' ' || c == ',' || c == 'S')
            DrawGlyph(FrameOf(c), x);
        if (i + 1 < glyphs.size())
            x += GlyphWidth(c) / 2 + GlyphWidth(glyphs[i + 1]) / 2;
    }
    return true;
}

bool CNumberDisplay::DrawFixedWidth()
{
    char text[16];
    const int length = std::snprintf(text, sizeof text, "%i", m_nValue);
    int padding = length < m_nDigits ? m_nDigits - length : 0;
    int shown = length;
    // A number longer than the field shows no digits at all: 12345 in 4 digits leaves four cells
    // of padding.
    if (length > m_nDigits)
        padding = m_nDigits, shown = 0;
    DrawErase();
    // An erase image has already been drawn under the digits, so blank cells are not needed with
    // it.
    const bool blanks = !(m_nFlags & NDF_NO_BLANKS) && !m_pEraseImage;
    const int cell = m_nDigitWidth + m_nSpacing;
    int x = m_nX;
    // The field starts at m_nX here and runs to the right, unlike in DrawNormal. With 20-pixel
    // cells, 5 digits and m_nX 100, the value 42 pads 100, 120 and 140 and puts its digits on 160
    // and 180.
    if (m_nFlags & NDF_RIGHT) {
        for (int i = 0; i < padding; ++i, x += cell)
            if (m_nFlags & NDF_ZERO_PAD)
                DrawGlyph(0, x);
            else if (blanks)
                DrawGlyph(kBlankFrame, x);
    } else if (m_nFlags & NDF_CENTRED) {
        if (blanks)
            DrawGlyph(kBlankFrame, m_nX - m_nDigitWidth * m_nDigits / 2);
        x -= cell * shown / 2;
    }
    for (int i = 0; i < shown; ++i) {
        const int frame = FrameOf(text[i]);
        if (text[i] >= '0' && text[i] <= '9')
            DrawGlyph(frame, x);
        x += FrameWidth(frame);
    }
    if (!(m_nFlags & (NDF_RIGHT | NDF_CENTRED)) && blanks)
        for (int i = 0; i < padding; ++i, x += cell)
            DrawGlyph(kBlankFrame, x);
    return true;
}

// The order of this list is the record's layout. The erase image itself is not in it, only its
// position.
BYTE* CNumberDisplay::Save(BYTE* buffer, size_t size) const
{
    if (!buffer || size < kRecordSize)
        return nullptr;
    BYTE* at = buffer;
    for (int32_t field : {static_cast<int32_t>(m_nFlags), m_nValue, m_nDigitWidth, m_nX, m_nY, m_nDigits, m_nSpacing,
                          m_nEraseX, m_nEraseY, m_nCommaFrame, m_nSuffixFrame})
        PutInt(at, field);
    // Clearing the whole field first ends the name with a zero and leaves no stale bytes in the
    // record.
    std::memset(at, 0, kNameBytes);
    std::memcpy(at, m_sSetName.data(), std::min(m_sSetName.size(), kNameBytes - 1));
    return at + kNameBytes;
}

// The size is tested before Reset, so a short record leaves the display as it was. Nothing is
// drawn here, and the erase image must be set again afterwards.
const BYTE* CNumberDisplay::Load(const BYTE* buffer, size_t size)
{
    if (!buffer || size < kRecordSize)
        return nullptr;
    const BYTE* at = buffer;
    Reset();
    const auto coordinate = [](int32_t v) { return std::clamp(v, -kMaxCoordinate, kMaxCoordinate); };
    m_nFlags = static_cast<uint32_t>(GetInt(at));
    m_nValue = GetInt(at);
    m_nDigitWidth = std::clamp(GetInt(at), 0, kMaxCoordinate);
    m_nX = coordinate(GetInt(at));
    m_nY = coordinate(GetInt(at));
    m_nDigits = std::clamp(GetInt(at), 0, kMaxDigits);
    m_nSpacing = std::clamp(GetInt(at), -kMaxSpacing, kMaxSpacing);
    m_nEraseX = coordinate(GetInt(at));
    m_nEraseY = coordinate(GetInt(at));
    // These two frame numbers are taken unclamped, because HoldsFrame tests a frame against the
    // set before its picture is fetched.
    m_nCommaFrame = GetInt(at);
    m_nSuffixFrame = GetInt(at);
    // The name field need not hold its terminator.
    m_sSetName.assign(reinterpret_cast<const char*>(at), strnlen(reinterpret_cast<const char*>(at), kNameBytes - 1));
    // Before the engine is ready the set stays null and Draw returns false. The record still
    // counts as read, so a caller learns of a missing set from HasImageSet, not from the returned
    // position.
    if (g_EngineCore.IsReady())
        m_pImageSet = FindImageSet(m_sSetName);
    return at + kNameBytes;
}
