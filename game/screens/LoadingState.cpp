// The loading screen and its progress bar.
#include "game/screens/LoadingState.h"

#include <algorithm>
#include <climits>

#include "game/screens/IntroScreen.h"
#include "game/shell/GameStateMgr.h"
#include "game/shell/Globals.h"
#include "game/shell/StateIds.h"
#include "libs/DDrawMgr/Display.h"
#include "libs/core/EngineCore.h"
#include "libs/core/LogFile.h"
#include "libs/core/MainWindow.h"
#include "platform/win32/Clock.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowPlacement.h"

namespace {
// Shows a picture with a bar that advances as the engine reports loaded items. The engine calls a
// plain function, so the counts live in one file-wide record that the callback writes and the
// drawing reads. Init installs the callback; Term fills the bar, drops queued input and removes
// the callback again.
constexpr DWORD kEndPauseMs = 150;
constexpr int kFlushedMessages = 64;
constexpr int kBarPaletteIndex = 100;

// Screen-wide: the progress callback is a plain function.
struct CLoadingProgress {
    int items = 0;
    int percent = 0;
    DWORD lastDrawn = 0;  // timeGetTime of the last bar drawing
};
CLoadingProgress g_Progress;

// Takes in what the desktop sends (into the queue, nothing handled), so
// that none of it waits unread while the loading holds the frame loop.
void TakeInEvents()
{
    MSG msg;
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
}

void PauseTakingInEvents(DWORD ms)
{
    constexpr DWORD kStepMs = 10;
    // Sleeps in slices of at most 10 ms, taking in events before each: a pause of 25 ms sleeps 10,
    // 10 and 5.
    for (DWORD waited = 0; waited < ms; waited += kStepMs) {
        TakeInEvents();
        Sleep(std::min(kStepMs, ms - waited));
    }
}

// Red in the visible surface's pixel format.
DWORD BarColour(const CDirSurf& surface)
{
    switch (surface.GetBpp()) {
    case 16: {
        const SChannelFormat& f = GetChannelFormat();
        // With 5 bits of red at bit 11, loss 3 and shift 11 give 31 << 11 = 0xF800. A negative
        // shift count would be undefined, so it yields 0.
        return f.shift[0] < 0 ? 0 : static_cast<DWORD>((255 >> f.loss[0]) << f.shift[0]);
    }
    case 24:
    case 32:
        return 0xFF0000;
    default:
        return kBarPaletteIndex;
    }
}
}  // namespace

bool CLoadingState::Init(int id, DWORD p1, DWORD p2, DWORD p3)
{
    if (!CGameState::Init(id, p1, p2, p3))
        return false;
    ShowScreenPicture(*this, "Loading", false);
    DebugPrintf("Loading screen shown\n");
    g_EngineCore.SetLoadProgress(&LoadingProgressCallback);
    HideCursorInFullScreen();
    return true;
}

void CLoadingState::Term()
{
    DrawProgress(100);
    PauseTakingInEvents(kEndPauseMs);
    if (CDisplay* display = GetDisplay(g_EngineCore))
        display->ClearAllBuffers(0);
    PauseTakingInEvents(kEndPauseMs);
    // Clicks and keys given while loading are not meant for the next screen.
    if (CMainWindow* window = CMainWindow::GetInstance()) {
        window->FlushMessages(WM_LBUTTONDOWN, kFlushedMessages);
        window->FlushMessages(WM_KEYDOWN, kFlushedMessages);
    }
    CGameState::Term();
    if (g_EngineCore.IsReady())
        g_EngineCore.SetLoadProgress(nullptr);
    Reset();
}

void CLoadingState::Reset()
{
    g_Progress.items = 0;
    g_Progress.percent = 0;
    CGameState::Reset();
}

bool CLoadingState::Update()
{
    // The unsigned difference stays right when timeGetTime wraps, and the limit keeps a burst of
    // items from redrawing the bar for each one.
    if (timeGetTime() - g_Progress.lastDrawn >= kRedrawMs) {
        DrawProgress(g_Progress.percent);
        TakeInEvents();
    }
    return true;
}

bool CLoadingState::OnCommand(int, int, LPARAM)
{
    return true;
}

bool CLoadingState::Redraw(bool noPresent)
{
    ShowScreenPicture(*this, "Loading", noPresent);
    // The bar goes straight to the front surface, so it must follow the picture, which would cover
    // it when presented.
    DrawProgress(g_Progress.percent);
    return true;
}

int CLoadingState::BarRight(int percent)
{
    percent = std::clamp(percent, 0, 100);
    if (percent == 100)
        return kBar.right;
    // Multiplying first keeps the tenths: 50 percent gives 240 + 1 + 160 = 401. At 100 the formula
    // would give 561, one past the edge, hence the case above.
    return kBar.left + 1 + percent * 32 / 10;
}

void CLoadingState::DrawProgress(int percent)
{
    g_Progress.lastDrawn = timeGetTime();
    CDisplay* display = GetDisplay(g_EngineCore);
    CDirSurf* front = display && display->GetFront() ? display->GetFront()->GetSurface() : nullptr;
    if (!g_EngineCore.IsReady() || !front)
        return;
    RECT bar = kBar;
    bar.right = BarRight(percent);
    // In a window the front surface covers the whole desktop, so the client rectangle is moved to
    // screen coordinates.
    if (g_EngineCore.IsWindowed()) {
        POINT origin{0, 0};
        ClientToScreen(g_hMainWnd, &origin);
        OffsetRect(&bar, origin.x, origin.y);
    }
    front->FillRect(&bar, BarColour(*front));
}

int CLoadingState::GetItemCount() { return g_Progress.items; }
int CLoadingState::GetPercent() { return g_Progress.percent; }

void LoadingProgressCallback(CEngineCore&)
{
    if (g_Progress.items < INT_MAX)
        ++g_Progress.items;
    // The 64-bit product cannot overflow. 75 items give 50 percent; 200 would give 133 and are
    // held at 100.
    g_Progress.percent = std::min(100, static_cast<int>(int64_t{g_Progress.items} * 100 / CLoadingState::kFullItemCount));
    // Items are counted whichever state is current, but only the loading screen is updated from
    // here.
    CState* current = g_StateMgr.GetCurrentState();
    if (current && current->GetId() == STATE_LOADING)
        current->Update();
}
