/*
 * Copies the back buffer to the front buffer a strip or a tile at a time, so that a finished
 * screen appears gradually. DoScreenWipe picks a pattern; the line wipes draw through PresentLine
 * and end each pass in WipeWait, while WipeTiles follows its own schedule from the clock. Both
 * kinds give up once IsDisplayLost reports true. g_nLastWipeWait carries over from one wipe to the
 * next. A wipe blocks its caller, so it steps the sound fades itself.
 */
#include "game/shell/ScreenWipes.h"

#include <algorithm>

#include "game/shell/ShellUtil.h"
#include "libs/DDrawMgr/Display.h"
#include "libs/DSndMgr/DSndMgr.h"
#include "libs/DSndMgr/SoundStartup.h"
#include "libs/core/RandomRange.h"
#include "libs/core/ShuffleBag.h"
#include "libs/core/SystemTime.h"
#include "platform/win32/Clock.h"
#include "platform/win32/DisplayWatch.h"

namespace {
constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kMaxCountedWait = 60;
DWORD g_nLastWipeWait = 0;

void StepSoundFades()
{
    if (CEngineSndMgr* sound = GetEngineSndMgr(g_EngineCore))
        sound->Update(static_cast<DWORD>(-1));
}

// The back buffer's rectangle (right and bottom exclusive) on the screen.
void PresentRect(const RECT& rect)
{
    CDisplay* display = GetDisplay(g_EngineCore);
    if (display && display->GetFront() && display->GetBack())
        display->GetFront()->PresentRect(display->GetBack(), rect);
}

// A line of the back buffer from (x1, y1) to (x2, y2) inclusive; nothing
// when the ends are the wrong way round.
void PresentLine(int x1, int y1, int x2, int y2)
{
    // The + 1 turns inclusive ends into the exclusive ones of a RECT: column 5 becomes {5, 0, 6,
    // 600}.
    if (x1 <= x2 && y1 <= y2)
        PresentRect(RECT{x1, y1, x2 + 1, y2 + 1});
}
void PresentColumn(int x) { PresentLine(x, 0, x, kHeight - 1); }
void PresentRow(int y) { PresentLine(0, y, kWidth - 1, y); }

}  // namespace

void DoScreenWipe(int ms)
{
    switch (RandomRange(1, 7)) {
    case 1: WipeBoxOut(ms); break;
    case 2: WipeBoxIn(ms); break;
    case 3: WipeColumnsOut(ms); break;
    case 4: WipeColumnsIn(ms); break;
    case 5: WipeRowsIn(ms); break;
    case 6: WipeRowsOut(ms); break;
    default: WipeTiles(40, 30, ms); break;
    }
}

void WipeTiles(int tileW, int tileH, int ms)
{
    if (ms <= 0 || tileW <= 0 || tileH <= 0)
        return;
    // Whole tiles only: 40 by 30 gives 20 * 20 = 400 tiles, and only sizes that divide 800 and 600
    // reach the right and bottom edges.
    const int columns = kWidth / tileW, rows = kHeight / tileH;
    const int count = columns * rows;
    CShuffleBag bag;
    if (count < 1 || !bag.Init(0, count - 1))
        return;
    // Times count from the call, so that the clock's wrap does not matter.
    const DWORD base = GetTickCount();
    const int start = 100, end = start + ms;
    int last = -1, shown = 0;
    // shown stays equal to last + 1, so while tiles remain, the final target of count - 1 is still
    // above last and the loop comes to its end.
    while (shown < count && !IsDisplayLost()) {
        const int target = Interpolate(start, end, 0, count - 1, static_cast<int>(GetTickCount() - base));
        if (target <= last)
            continue;
        const int step = target - last + 1;
        for (int i = 0; i < step; ++i) {
            const int n = bag.Draw(0, false);
            // Tiles are numbered row by row: with 20 columns of 40 by 30, tile 25 is column 5 of
            // row 1, at (200, 30).
            const int x = (n % columns) * tileW, y = (n / columns) * tileH;
            PresentRect(RECT{x, y, x + tileW, y + tileH});
            StepSoundFades();
        }
        last += step;
        shown += step;
    }
}

void WipeBoxOut(int ms)
{
    if (ms <= 0)
        return;
    RECT box{kWidth / 2, kHeight / 2, kWidth / 2, kHeight / 2};
    // The left edge needs 400 moves from 400 to 0, and the 401st pass draws it there. The other
    // edges arrive sooner and are held at the border by the clamps below.
    for (int k = 0; k < 401; ++k) {
        PresentLine(box.left, box.top, box.left, box.bottom);
        PresentLine(box.right, box.top, box.right, box.bottom);
        PresentLine(box.left, box.top, box.right, box.top);
        PresentLine(box.left, box.bottom, box.right, box.bottom);
        box = RECT{std::max(0, box.left - 1), std::max(0, box.top - 1), std::min(kWidth - 1, box.right + 1),
                   std::min(kHeight - 1, box.bottom + 1)};
        // Integer division: 2000 ms gives 5 ms a pass, and anything under 400 ms gives 0, which
        // means no delay.
        if (!WipeWait(ms / 400))
            return;
    }
}

void WipeBoxIn(int ms)
{
    if (ms <= 0)
        return;
    RECT box{0, 0, kWidth - 1, kHeight - 1};
    for (int k = 0; k < 401; ++k) {
        // Each edge is drawn only in its own half. From pass 300 on top lies below bottom,
        // PresentLine drops the side lines too, and the remaining passes only keep the pace.
        if (box.left < kWidth / 2)
            PresentLine(box.left, box.top, box.left, box.bottom);
        if (box.right >= kWidth / 2)
            PresentLine(box.right, box.top, box.right, box.bottom);
        if (box.top < kHeight / 2)
            PresentLine(box.left, box.top, box.right, box.top);
        if (box.bottom >= kHeight / 2)
            PresentLine(box.left, box.bottom, box.right, box.bottom);
        box = RECT{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1};
        if (!WipeWait(ms / 400))
            return;
    }
}

void WipeColumnsOut(int ms)
{
    if (ms <= 0)
        return;
    PresentColumn(kWidth / 2);
    for (int k = 0; k < kWidth / 2; ++k) {
        PresentColumn(kWidth / 2 - 1 - k);
        // With an even width the centre column 400 has 400 columns to its left but 399 to its
        // right, so the last pass would ask for column 800.
        if (kWidth / 2 + 1 + k < kWidth)
            PresentColumn(kWidth / 2 + 1 + k);
        if (!WipeWait(ms / 400))
            return;
    }
}

void WipeColumnsIn(int ms)
{
    if (ms <= 0)
        return;
    for (int k = 0; k < kWidth / 2; ++k) {
        PresentColumn(k);
        PresentColumn(kWidth - 1 - k);
        if (!WipeWait(ms / 400))
            return;
    }
}

void WipeRowsIn(int ms)
{
    if (ms <= 0)
        return;
    for (int k = 0; k < kHeight / 2; ++k) {
        PresentRow(k);
        PresentRow(kHeight - 1 - k);
        if (!WipeWait(ms / 300))
            return;
    }
}

void WipeRowsOut(int ms)
{
    if (ms <= 0)
        return;
    PresentRow(kHeight / 2);
    for (int k = 0; k < kHeight / 2; ++k) {
        PresentRow(kHeight / 2 - 1 - k);
        if (kHeight / 2 + 1 + k < kHeight)
            PresentRow(kHeight / 2 + 1 + k);
        if (!WipeWait(ms / 300))
            return;
    }
}

bool WipeWait(int step)
{
    if (IsDisplayLost())
        return false;
    // The cap matters for steps above 60 ms: after a long pause a step of 100 still waits 40. A
    // step of 5 with 2 ms gone waits 3.
    const DWORD elapsed = std::min<DWORD>(GetTickCount() - g_nLastWipeWait, kMaxCountedWait);
    if (step > 0 && elapsed < static_cast<DWORD>(step))
        DelayMs(static_cast<DWORD>(step) - elapsed);
    // Taken after the delay, so that the next call measures only the drawing done in between.
    g_nLastWipeWait = GetTickCount();
    StepSoundFades();
    return true;
}
