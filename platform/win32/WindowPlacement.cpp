// Styles and placement over SDL's window calls.
#include "platform/win32/WindowPlacement.h"

#include <SDL.h>

#include <algorithm>

#include "platform/win32/WindowRecord.h"

// The visible bit is worked out from the record at each call, since the stored style never holds
// it. An unknown handle and an unknown index both give 0.
LONG GetWindowLongA(HWND hwnd, int index)
{
    CWindowRecord* record = FindWindowRecord(hwnd);
    if (!record)
        return 0;
    DWORD visible = record->visible ? WS_VISIBLE : 0;
    switch (index) {
    case GWL_STYLE: return static_cast<LONG>(record->style | visible);
    case GWL_EXSTYLE: return static_cast<LONG>(record->exStyle);
    default: return 0;
    }
}

// Only the record changes here. WS_VISIBLE is stripped, so setting that bit does not show the
// window, and a value saved from GetWindowLongA can be put back whole.
LONG SetWindowLongA(HWND hwnd, int index, LONG value)
{
    CWindowRecord* record = FindWindowRecord(hwnd);
    if (!record)
        return 0;
    LONG old = GetWindowLongA(hwnd, index);
    if (index == GWL_STYLE)
        record->style = static_cast<DWORD>(value) & ~WS_VISIBLE;
    else if (index == GWL_EXSTYLE)
        record->exStyle = static_cast<DWORD>(value);
    return old;
}

BOOL IsFullScreenWindow(HWND hwnd)
{
    CWindowRecord* record = FindWindowRecord(hwnd);
    return record && (SDL_GetWindowFlags(record->sdl) & SDL_WINDOW_FULLSCREEN) ? TRUE : FALSE;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect)
{
    CWindowRecord* record = FindWindowRecord(hwnd);
    if (!record || !rect)
        return FALSE;
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(record->sdl, &x, &y);
    SDL_GetWindowSize(record->sdl, &w, &h);
    // Undoes the frame sums of CreateWindowExA: a sizing-frame client area of 640 by 480 at 104,
    // 123 gives 100, 100 to 748, 607. Full screen has no frame to add.
    RECT frame = IsFullScreenWindow(hwnd) ? RECT{0, 0, 0, 0} : FrameForStyle(record->style);
    *rect = RECT{x - frame.left, y - frame.top, x + w + frame.right, y + h + frame.bottom};
    return TRUE;
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags)
{
    CWindowRecord* record = FindWindowRecord(hwnd);
    if (!record)
        return FALSE;
    RECT now{};
    // Read before anything is changed, so that SWP_NOMOVE and SWP_NOSIZE fill in the present outer
    // position and size.
    GetWindowRect(hwnd, &now);
    if (flags & SWP_NOMOVE) {
        x = now.left;
        y = now.top;
    }
    if (flags & SWP_NOSIZE) {
        width = now.right - now.left;
        height = now.bottom - now.top;
    }
    if (!(flags & SWP_NOZORDER)) {
        if (insertAfter == HWND_TOPMOST)
            record->exStyle |= WS_EX_TOPMOST;
        else if (insertAfter == HWND_NOTOPMOST)
            record->exStyle &= ~WS_EX_TOPMOST;
        SDL_SetWindowAlwaysOnTop(record->sdl, (record->exStyle & WS_EX_TOPMOST) ? SDL_TRUE : SDL_FALSE);
    }
    // Tested after SWP_NOMOVE has filled in x and y, so a popup already at the corner also
    // qualifies. Width and height are not used in this case.
    if (IsFullScreenPlacement(record->style, x, y)) {
        SDL_SetWindowFullscreen(record->sdl, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        // Full screen is left first, as the border, size and position that follow describe an
        // ordinary window.
        SDL_SetWindowFullscreen(record->sdl, 0);
        SDL_SetWindowBordered(record->sdl, (record->style & WS_CAPTION) == WS_CAPTION ? SDL_TRUE : SDL_FALSE);
        SDL_SetWindowResizable(record->sdl, (record->style & WS_THICKFRAME) ? SDL_TRUE : SDL_FALSE);
        // Taken from the stored style, so a style changed through SetWindowLongA is sized with its
        // new frame.
        RECT frame = FrameForStyle(record->style);
        SDL_SetWindowSize(record->sdl, std::max(1, width - frame.left - frame.right),
                          std::max(1, height - frame.top - frame.bottom));
        SDL_SetWindowPosition(record->sdl, x + frame.left, y + frame.top);
    }
    // If both flags are given, showing wins.
    if (flags & SWP_SHOWWINDOW)
        ShowWindow(hwnd, SW_SHOWNORMAL);
    else if (flags & SWP_HIDEWINDOW)
        ShowWindow(hwnd, SW_HIDE);
    InvalidateRect(hwnd, nullptr, FALSE);
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL)
{
    // SWP_NOZORDER makes SetWindowPos skip the insertAfter argument and leave the topmost state
    // alone.
    return SetWindowPos(hwnd, HWND_TOP, x, y, width, height, SWP_NOZORDER);
}

HMENU GetMenu(HWND) { return nullptr; }

BOOL SetMenu(HWND hwnd, HMENU) { return IsWindow(hwnd); }

// Moves both edges of each axis by the same amount, so the size is unchanged.
BOOL OffsetRect(RECT* rect, int dx, int dy)
{
    if (!rect)
        return FALSE;
    rect->left += dx;
    rect->right += dx;
    rect->top += dy;
    rect->bottom += dy;
    return TRUE;
}
