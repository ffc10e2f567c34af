// The presented-frame probe: a present hook that samples the primary surface.
#include "tests/support/PresentProbe.h"

#include <cstdlib>

#include "platform/ddraw/DDraw.h"

namespace {
// Samples each presented primary surface into a grid of colours, one from the middle of every 8 by
// 8 cell, and passes it to the callback, the stored list or both. The hook lives from constructor
// to destructor. The two static measures compare such grids by position, so their frames must have
// the same size.
constexpr int kScreenWidth = 800, kScreenHeight = 600;
// 100 columns by 75 rows, stored row after row, so a frame has 7500 samples.
constexpr int kColumns = kScreenWidth / CPresentProbe::kStep, kRows = kScreenHeight / CPresentProbe::kStep;
constexpr int kClearly = 48, kClose = 24;  // colour steps: clearly another picture, the same one

// Colours apart by more than a dim or a rounding would make.
bool Differ(DWORD a, DWORD b, int tolerance)
{
    // Compares the three low bytes. The top byte of a pixel has no say.
    for (int shift = 0; shift < 24; shift += 8) {
        const int ca = static_cast<int>((a >> shift) & 0xFF), cb = static_cast<int>((b >> shift) & 0xFF);
        if (std::abs(ca - cb) > tolerance)
            return true;
    }
    return false;
}
}  // namespace

CPresentProbe::CPresentProbe(bool keep) : m_bKeep(keep)
{
    // The hook holds this object's address, so the destructor has to take it out again.
    DDrawSetPresentHookForTests([this](const IDirectDrawSurface3& primary) {
        if (primary.Width() < kScreenWidth || primary.Height() < kScreenHeight)
            return;
        Frame frame(static_cast<size_t>(kColumns) * kRows);
        for (int row = 0; row < kRows; ++row)
            for (int column = 0; column < kColumns; ++column)
                frame[static_cast<size_t>(row) * kColumns + column] =
                    DDrawSurfacePixel(primary, column * kStep + kStep / 2, row * kStep + kStep / 2);
        // The callback runs before the move below, which would leave it an empty frame.
        if (m_OnFrame)
            m_OnFrame(frame);
        if (m_bKeep)
            m_Frames.push_back(std::move(frame));
    });
}

CPresentProbe::~CPresentProbe()
{
    DDrawSetPresentHookForTests({});
}

double CPresentProbe::ShareChanged(const Frame& frame, const Frame& from)
{
    // An empty or unequal frame counts as unchanged, which also keeps the division from a zero
    // size.
    if (frame.empty() || frame.size() != from.size())
        return 0;
    size_t changed = 0;
    for (size_t i = 0; i < frame.size(); ++i)
        changed += Differ(frame[i], from[i], kClearly);
    return static_cast<double>(changed) / frame.size();
}

double CPresentProbe::ShareShown(const Frame& frame, const Frame& from, const Frame& to, const RECT& area)
{
    if (frame.size() != to.size() || from.size() != to.size())
        return -1;
    int differing = 0, shown = 0;
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column) {
            const int x = column * kStep + kStep / 2, y = row * kStep + kStep / 2;
            // The right and bottom edges lie outside the area, as usual for a RECT.
            if (x < area.left || x >= area.right || y < area.top || y >= area.bottom)
                continue;
            const size_t i = static_cast<size_t>(row) * kColumns + column;
            if (!Differ(from[i], to[i], kClearly))
                continue;
            ++differing;
            // With a channel going from 0 to 200, a sample of 180 counts as shown and 170 does
            // not. As the ends differ by more than 48, no sample can be within 24 of both.
            shown += !Differ(frame[i], to[i], kClose);
        }
    return differing ? static_cast<double>(shown) / differing : -1;
}
