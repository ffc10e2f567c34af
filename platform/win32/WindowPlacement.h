// A window's style and placement as the display's mode switch changes them:
// styles read and set by index, the outer rectangle, and SetWindowPos. A
// captionless popup placed at the screen's top-left corner becomes SDL's
// desktop full screen; any other placement is a window whose client area
// is the outer rectangle less the style's frame. Main thread only.
#pragma once
#include "platform/win32/Window.h"

constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;

#define HWND_TOP (reinterpret_cast<HWND>(static_cast<intptr_t>(0)))
#define HWND_TOPMOST (reinterpret_cast<HWND>(static_cast<intptr_t>(-1)))
#define HWND_NOTOPMOST (reinterpret_cast<HWND>(static_cast<intptr_t>(-2)))

constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_FRAMECHANGED = 0x0020;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;

// GWL_STYLE or GWL_EXSTYLE; 0 for others. A new style takes effect with the
// next SetWindowPos (as SWP_FRAMECHANGED asks).
LONG GetWindowLongA(HWND hwnd, int index);
LONG SetWindowLongA(HWND hwnd, int index, LONG value);
// The outer rectangle on the screen (the whole screen in full screen).
BOOL GetWindowRect(HWND hwnd, RECT* rect);
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
// Our windows have no menu bar: GetMenu is null and SetMenu only agrees.
HMENU GetMenu(HWND hwnd);
BOOL SetMenu(HWND hwnd, HMENU menu);
BOOL IsFullScreenWindow(HWND hwnd);

BOOL OffsetRect(RECT* rect, int dx, int dy);
