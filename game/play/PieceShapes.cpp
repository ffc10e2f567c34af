// The jigsaw shape table, the mating rule and the composition of the masks.
#include "game/play/PieceShapes.h"

#include <algorithm>

#include "libs/core/RandomRange.h"
#include "libs/text/ZubFontFace.h"

namespace {

constexpr bool Y = true;
constexpr bool N = false;

// Top, right, bottom, left (0 flat, 1 tab, 2 blank) and the second-choice flag.
const CShapeEdges kShapes[CPieceGrid::kShapes] = {
    {{-1, -1, -1, -1}, N},
    {{1, 1, 1, 1}, Y}, {{1, 1, 0, 0}, N}, {{1, 2, 0, 0}, N}, {{2, 1, 0, 0}, N},
    {{2, 2, 0, 0}, N}, {{0, 1, 1, 0}, N}, {{0, 1, 2, 0}, N}, {{0, 2, 1, 0}, N},
    {{0, 2, 2, 0}, N}, {{0, 0, 1, 1}, N}, {{0, 0, 1, 2}, N}, {{0, 0, 2, 1}, N},
    {{0, 0, 2, 2}, N}, {{1, 0, 0, 1}, N}, {{2, 0, 0, 1}, N}, {{1, 0, 0, 2}, N},
    {{2, 0, 0, 2}, N}, {{0, 1, 1, 1}, Y}, {{0, 1, 1, 2}, N}, {{0, 1, 2, 1}, N},
    {{0, 2, 1, 1}, N}, {{0, 1, 2, 2}, N}, {{0, 2, 2, 1}, N}, {{0, 2, 1, 2}, N},
    {{0, 2, 2, 2}, Y}, {{1, 0, 1, 1}, Y}, {{2, 0, 1, 1}, N}, {{1, 0, 1, 2}, N},
    {{1, 0, 2, 1}, N}, {{2, 0, 1, 2}, N}, {{1, 0, 2, 2}, N}, {{2, 0, 2, 1}, N},
    {{2, 0, 2, 2}, Y}, {{1, 1, 0, 1}, Y}, {{1, 2, 0, 1}, N}, {{2, 1, 0, 1}, N},
    {{1, 1, 0, 2}, N}, {{2, 2, 0, 1}, N}, {{2, 1, 0, 2}, N}, {{1, 2, 0, 2}, N},
    {{2, 2, 0, 2}, Y}, {{1, 1, 1, 0}, Y}, {{1, 1, 2, 0}, N}, {{1, 2, 1, 0}, N},
    {{2, 1, 1, 0}, N}, {{1, 2, 2, 0}, N}, {{2, 2, 1, 0}, N}, {{2, 1, 2, 0}, N},
    {{2, 2, 2, 0}, Y}, {{1, 1, 2, 1}, Y}, {{1, 1, 1, 2}, Y}, {{2, 1, 1, 1}, Y},
    {{1, 2, 1, 1}, Y}, {{1, 2, 2, 1}, Y}, {{1, 1, 2, 2}, Y}, {{2, 1, 1, 2}, Y},
    {{2, 2, 1, 1}, Y}, {{2, 1, 2, 1}, N}, {{1, 2, 1, 2}, N}, {{2, 1, 2, 2}, Y},
    {{2, 2, 1, 2}, Y}, {{2, 2, 2, 1}, Y}, {{1, 2, 2, 2}, Y}, {{2, 2, 2, 2}, Y},
};

bool Matches(const CShapeEdges& shape, const int wanted[4])
{
    for (int side = 0; side < 4; ++side) {
        const int edge = shape.m_nEdge[side];
        const bool ok = wanted[side] == EDGE_ANY ? (edge == EDGE_TAB || edge == EDGE_BLANK) : edge == wanted[side];
        if (!ok)
            return false;
    }
    return true;
}

// The k-th (0-based) matching shape, or the number of matches when k is
// past them; firstChoiceOnly passes over the second-choice shapes.
int FindMatch(const int wanted[4], bool firstChoiceOnly, int k, int* count)
{
    int found = 0;
    for (int shape = 1; shape < CPieceGrid::kShapes; ++shape) {
        if ((firstChoiceOnly && kShapes[shape].m_bSecondChoice) || !Matches(kShapes[shape], wanted))
            continue;
        if (found++ == k)
            return shape;
    }
    *count = found;
    return 0;
}

void Resize(CPieceShape& shape, int width, int height)
{
    shape.m_bUsed = true;
    shape.m_nWidth = width;
    shape.m_nHeight = height;
    shape.m_nPitch = width;
    shape.m_Mask.assign(static_cast<size_t>(width) * height, 0);
    shape.m_Outline.assign(shape.m_Mask.size(), 0);
}

uint8_t& At(CPieceShape& shape, int x, int y)
{
    return shape.m_Mask[static_cast<size_t>(y) * shape.m_nPitch + x];
}

uint8_t At(const CPieceShape& shape, int x, int y)
{
    return shape.m_Mask[static_cast<size_t>(y) * shape.m_nPitch + x];
}

void Fill(CPieceShape& shape, int x0, int y0, int x1, int y1)
{
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            At(shape, x, y) = 255;
}

// Copies the reference's rectangle, moved by (dx, dy); inverted, the set
// reference pixels clear the mask instead (a blank cut for a tab).
void CopyRect(const CPieceShape& reference, CPieceShape& out, int x0, int y0, int x1, int y1, int dx, int dy,
              bool inverted)
{
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const bool inside = x + dx >= 0 && x + dx < out.m_nWidth && y + dy >= 0 && y + dy < out.m_nHeight;
            if (!inside || At(reference, x, y) == 0)
                continue;
            At(out, x + dx, y + dy) = inverted ? 0 : 255;
        }
}

}  // namespace

const CShapeEdges& GetShapeEdges(int shape)
{
    return kShapes[shape >= 0 && shape < CPieceGrid::kShapes ? shape : 0];
}

int MatingEdge(int edge)
{
    return edge == EDGE_TAB ? EDGE_BLANK : edge == EDGE_BLANK ? EDGE_TAB : edge;
}

int PickMatingShape(const int wanted[4])
{
    for (bool firstChoiceOnly : {true, false}) {
        int count = 0;
        FindMatch(wanted, firstChoiceOnly, -1, &count);
        if (count > 0)
            return FindMatch(wanted, firstChoiceOnly, RandomRange(0, count - 1), &count);
    }
    return 0;
}

bool MakeReferenceShape(const CGlyphBitmap& glyph, int cw, int ch, CPieceShape& out)
{
    const int w = glyph.m_nWidth, h = glyph.m_nRows;
    if (cw <= 0 || ch <= 0 || w < cw || h < ch || w > 3 * cw || h > 3 * ch || glyph.m_nPitch < w ||
        glyph.m_Bits.size() < static_cast<size_t>(glyph.m_nPitch) * h)
        return false;
    Resize(out, w, h);
    out.m_nMarginX = (w - cw) / 2;
    out.m_nMarginY = (h - ch) / 2;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            At(out, x, y) = glyph.m_Bits[static_cast<size_t>(y) * glyph.m_nPitch + x] > 63 ? 255 : 0;
    MakeOutline(out);
    return true;
}

void MakeSquareShape(int cw, int ch, CPieceShape& out)
{
    // Empty margins of a quarter cell: no tabs, yet flat sides still fill
    // theirs, so border pieces reach the picture's edge.
    const int mx = std::max(cw / 4, 1), my = std::max(ch / 4, 1);
    Resize(out, cw + 2 * mx, ch + 2 * my);
    out.m_nMarginX = mx;
    out.m_nMarginY = my;
    Fill(out, mx, my, mx + cw, my + ch);
    MakeOutline(out);
}

void ComposeShape(const CPieceShape& reference, int shape, int cw, int ch, CPieceShape& out)
{
    const int w = reference.m_nWidth, h = reference.m_nHeight;
    const int mx = reference.m_nMarginX, my = reference.m_nMarginY;
    const int right = mx + cw, bottom = my + ch;  // where the far margins start
    Resize(out, w, h);
    out.m_nMarginX = mx;
    out.m_nMarginY = my;
    Fill(out, mx, my, right, bottom);
    const int* edge = GetShapeEdges(shape).m_nEdge;
    // Tabs: the reference's margin strip of that side.
    // Blanks: the opposite side's tab moved across the cell, cut out.
    // Flat: the margin strip filled, so border pieces reach the picture's edge.
    struct Strip {
        int x0, y0, x1, y1;  // the side's margin strip
        int dx, dy;          // moves the opposite side's tab onto this side's edge
    };
    const Strip strips[4] = {
        {mx, 0, right, my, 0, -ch},
        {right, my, w, bottom, cw, 0},
        {mx, bottom, right, h, 0, ch},
        {0, my, mx, bottom, -cw, 0},
    };
    for (int side = 0; side < 4; ++side) {
        const Strip& s = strips[side];
        const Strip& opposite = strips[(side + 2) % 4];
        if (edge[side] == EDGE_TAB)
            CopyRect(reference, out, s.x0, s.y0, s.x1, s.y1, 0, 0, false);
        else if (edge[side] == EDGE_BLANK)
            CopyRect(reference, out, opposite.x0, opposite.y0, opposite.x1, opposite.y1, s.dx, s.dy, true);
        else
            Fill(out, s.x0, s.y0, s.x1, s.y1);
    }
    // Two flat neighbouring sides fill the corner between them.
    const int cornerX[4][2] = {{right, w}, {right, w}, {0, mx}, {0, mx}};  // top-right, bottom-right, bottom-left, top-left
    const int cornerY[4][2] = {{0, my}, {bottom, h}, {bottom, h}, {0, my}};
    for (int corner = 0; corner < 4; ++corner) {
        const int a = corner, b = (corner + 1) % 4;  // top+right, right+bottom, bottom+left, left+top
        if (edge[a] == EDGE_FLAT && edge[b] == EDGE_FLAT)
            Fill(out, cornerX[corner][0], cornerY[corner][0], cornerX[corner][1], cornerY[corner][1]);
    }
    MakeOutline(out);
}

void MakeOutline(CPieceShape& shape)
{
    const int w = shape.m_nWidth, h = shape.m_nHeight;
    shape.m_Outline.assign(static_cast<size_t>(shape.m_nPitch) * h, 0);
    for (int y = 1; y + 1 < h; ++y)
        for (int x = 1; x + 1 < w; ++x) {
            const uint8_t v = At(shape, x, y);
            const bool edge = At(shape, x - 1, y) != v || At(shape, x + 1, y) != v || At(shape, x, y - 1) != v ||
                              At(shape, x, y + 1) != v;
            shape.m_Outline[static_cast<size_t>(y) * shape.m_nPitch + x] = edge ? 255 : 0;
        }
}
