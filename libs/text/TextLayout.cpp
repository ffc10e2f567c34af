// Line breaking, wrapping and alignment of the text renderer (see TextLayout.h).
#include "libs/text/TextLayout.h"

#include <algorithm>
#include <climits>

namespace {
bool IsBlank(char32_t c) { return c == U' ' || c == U'\t'; }

// A word too wide for a line, as a folder path is, breaks after the last
// '/' before end that is not the word's first letter; 0 for none.
size_t LastBreakAfterSlash(const std::u32string& line, size_t end)
{
    for (size_t next = end - 1; next > 1; --next)
        if (line[next - 1] == U'/')
            return next;
    return 0;
}

// Where a run of size starts within [low, high): at low, flush with high, or
// centred.
int Align(int low, int high, int size, bool atLow, bool atHigh)
{
    if (atLow)
        return low;
    if (atHigh)
        return high - size;
    return low + (high - low - size) / 2;
}
}  // namespace

std::vector<std::u32string> CTextLayout::SplitLines(const std::u32string& text)
{
    std::vector<std::u32string> lines(1);
    for (size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c != U'\r' && c != U'\n') {
            lines.back().push_back(c);
            continue;
        }
        // CR LF and LF CR count as one break.
        if (i + 1 < text.size() && (text[i + 1] == U'\r' || text[i + 1] == U'\n') && text[i + 1] != c) ++i;
        lines.emplace_back();
    }
    return lines;
}

void CTextLayout::Wrap(CZubFontFace& face, std::vector<std::u32string>& lines, int nMaxWidth,
                       const CTextLayoutParams& params)
{
    const bool bHinting = (params.m_dwFlags & ZTF_HINTING) != 0;
    CPlacedLine placed;
    for (size_t n = 0; n < lines.size(); ++n) {
        const std::u32string& line = lines[n];
        // A shorter head of the line has its glyphs where the whole line has them.
        face.PlaceLine(line.data(), line.size(), bHinting, params.m_nSpacingAdj, placed);
        size_t end = line.size();
        bool bBroken = false;
        while (end > 0 && CZubFontFace::PlacedWidth(placed, end) > nMaxWidth) {
            size_t next;
            if (params.m_bWrapOnChars) {
                next = end - 1;
            } else {
                next = end;
                while (next > 0 && !IsBlank(line[next - 1])) --next;
                // Before the blank itself; in a first word too wide for the line, after a '/'.
                next = next > 0 ? next - 1 : LastBreakAfterSlash(line, end);
            }
            if (next == 0) break;  // nothing before the break: the line stays whole
            end = next;
            bBroken = true;
        }
        if (!bBroken) continue;
        size_t restStart = end;
        if (!params.m_bWrapOnChars)
            while (restStart < line.size() && IsBlank(line[restStart])) ++restStart;
        std::u32string rest = line.substr(restStart);
        lines[n].resize(end);
        if (!rest.empty()) lines.insert(lines.begin() + static_cast<long>(n) + 1, std::move(rest));
    }
}

void CTextLayout::Layout(CZubFontFace& face, const std::u32string& text, const RECT& rc,
                         const CTextLayoutParams& params, std::vector<CLaidLine>& out, RECT& box)
{
    const DWORD flags = params.m_dwFlags;
    const bool bHinting = (flags & ZTF_HINTING) != 0;
    std::vector<std::u32string> lines = SplitLines(text);
    if (!(flags & ZTF_NO_WRAP)) Wrap(face, lines, rc.right - rc.left, params);

    const int ascender = face.GetAscender();
    const int descender = face.GetDescender();
    const int lineHeight = face.GetLineHeight();
    const int spacing = params.m_nLineSpacing != 0 ? params.m_nLineSpacing : face.GetDefaultSpacing();

    const int count = static_cast<int>(lines.size());
    out.clear();
    out.resize(lines.size());
    std::vector<CLineExtent> extents;
    extents.reserve(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        face.PlaceLine(lines[i].data(), lines[i].size(), bHinting, params.m_nSpacingAdj, out[i].m_Glyphs);
        extents.push_back(CZubFontFace::MeasurePlaced(out[i].m_Glyphs));
    }

    // Unless the font's own heights are asked for, the block runs from the
    // first line's ink top to the last line's ink bottom.
    int topInset = 0, bottomInset = 0;
    if (!(flags & ZTF_FONT_HEIGHTS)) {
        if (extents.front().m_bInk) topInset = extents.front().m_nInkTop + ascender;
        if (extents.back().m_bInk) bottomInset = -descender - extents.back().m_nInkBottom;
    }
    const int blockHeight = (count - 1) * spacing + lineHeight + params.m_nShadowDy - topInset - bottomInset;
    const int blockTop = Align(rc.top, rc.bottom, blockHeight, flags & ZTF_TOP, flags & ZTF_BOTTOM);

    const int bboxMin = face.GetBBoxMinX();
    box = RECT{INT_MAX, blockTop, INT_MIN, blockTop + blockHeight};
    int baseline = blockTop - topInset + ascender;
    for (int i = 0; i < count; ++i) {
        const CLineExtent& e = extents[static_cast<size_t>(i)];
        const int start = (flags & ZTF_BBOX_START) ? bboxMin : (e.m_bInk ? e.m_nInkLeft : 0);
        const int inkWidth = e.m_bInk ? e.m_nInkRight - start : 0;
        const int width = inkWidth + params.m_nShadowDx;
        const int x = Align(rc.left, rc.right, width, flags & ZTF_LEFT, flags & ZTF_RIGHT);
        box.left = std::min<LONG>(box.left, x);
        box.right = std::max<LONG>(box.right, x + width);
        out[static_cast<size_t>(i)].m_nPenX = x - start;
        out[static_cast<size_t>(i)].m_nBaseline = baseline;
        baseline += spacing;
    }
}
