// Window classes and windows: each top-level window is an SDL window whose
// client area is the outer size the caller asks for less the frame that the
// style implies (GetSystemMetrics below), so the game's size sums come out at
// the client size it wants. No menu bar is drawn; menu commands come through
// accelerators. Main thread only.
#pragma once
#include "platform/win32/Win32Types.h"

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
struct HICON__;
struct HCURSOR__;
struct HBRUSH__;
struct HMENU__;
struct HDC__;
using HICON = HICON__*;
using HCURSOR = HCURSOR__*;
using HBRUSH = HBRUSH__*;
using HMENU = HMENU__*;
using HDC = HDC__*;

struct WNDCLASSA {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    const char* lpszMenuName;
    const char* lpszClassName;
};

struct CREATESTRUCTA {
    void* lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    const char* lpszName;
    const char* lpszClass;
    DWORD dwExStyle;
};

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
};

// Class styles.
constexpr UINT CS_DBLCLKS = 0x0008;
constexpr UINT CS_OWNDC = 0x0020;

// Window styles.
constexpr DWORD WS_OVERLAPPED = 0x00000000u;
constexpr DWORD WS_POPUP = 0x80000000u;
constexpr DWORD WS_VISIBLE = 0x10000000u;
constexpr DWORD WS_BORDER = 0x00800000u;
constexpr DWORD WS_DLGFRAME = 0x00400000u;
constexpr DWORD WS_CAPTION = 0x00C00000u;
constexpr DWORD WS_SYSMENU = 0x00080000u;
constexpr DWORD WS_THICKFRAME = 0x00040000u;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000u;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000u;
constexpr DWORD WS_OVERLAPPEDWINDOW = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr DWORD WS_EX_TOPMOST = 0x00000008u;
constexpr DWORD WS_EX_APPWINDOW = 0x00040000u;
constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000u);

// ShowWindow commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_RESTORE = 9;

// GetSystemMetrics indexes.
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXFIXEDFRAME = 7;
constexpr int SM_CYFIXEDFRAME = 8;
constexpr int SM_CYMENU = 15;
constexpr int SM_SWAPBUTTON = 23;
constexpr int SM_CXFRAME = 32;
constexpr int SM_CYFRAME = 33;

// Screen size from the desktop; frame and caption sizes of our own. The menu
// height is 0 since no window has a menu bar.
int GetSystemMetrics(int index);
// SM_SWAPBUTTON is 0 (the primary button is the left one) unless a test
// swaps the buttons.
void SetSwapMouseButtonsForTests(bool swapped);
// A desktop of this size for SM_CXSCREEN and SM_CYSCREEN (0, 0: the real one
// again), so that tests can start the game on a small screen.
void SetScreenSizeForTests(int width, int height);

// Why no window can be shown (SDL's video could not reach the display, or
// the desktop never showed a window; said on standard error when it
// happened), or null while windows can be made.
const char* GetNoDisplayReason();

// Classes are found by name without regard to case. False when the class
// has no name or procedure, or the name is taken.
BOOL RegisterClassA(const WNDCLASSA* windowClass);
BOOL UnregisterClassA(const char* className, HINSTANCE instance);

// Creates the window (hidden unless WS_VISIBLE) and sends it WM_CREATE with
// the creation structure, then WM_SIZE and WM_MOVE. Null when the class is
// unknown, SDL's video cannot start or the procedure answers WM_CREATE with -1.
HWND CreateWindowExA(DWORD exStyle, const char* className, const char* title, DWORD style,
                     int x, int y, int width, int height, HWND parent, HMENU menu,
                     HINSTANCE instance, void* param);
// Sends WM_DESTROY and WM_NCDESTROY, drops the window's queued messages and
// closes its SDL window. The handle never names a window again.
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
// SW_HIDE hides; the other commands show. Showing a window of an inactive
// application makes it active (WM_ACTIVATEAPP). Returns whether it was visible.
BOOL ShowWindow(HWND hwnd, int command);
BOOL IsWindowVisible(HWND hwnd);
// Minimised (by SW_MINIMIZE or from the desktop) and not shown again since.
BOOL IsIconic(HWND hwnd);
BOOL SetWindowTextA(HWND hwnd, const char* text);
int GetWindowTextA(HWND hwnd, char* buffer, int size);
BOOL GetClientRect(HWND hwnd, RECT* rect);
// Position of the client area's top-left corner on the screen.
BOOL ClientToScreen(HWND hwnd, POINT* point);
BOOL ScreenToClient(HWND hwnd, POINT* point);

// The default behaviour: WM_CLOSE destroys the window; Alt+F4 (WM_SYSKEYDOWN)
// becomes WM_SYSCOMMAND SC_CLOSE, which becomes WM_CLOSE; WM_PAINT validates;
// WM_SYSCOMMAND SC_MINIMIZE / SC_RESTORE minimise and restore.
LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Painting: a window needs WM_PAINT once invalidated (shown, exposed or by
// InvalidateRect) until BeginPaint/EndPaint or DefWindowProcA validates it.
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT* rect);
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);

// Our windows have no menu bar: always null, and the menu handle given to
// CreateWindowExA is ignored.
HMENU LoadMenuA(HINSTANCE instance, const char* name);
// Icons and cursors are the system's; the handles only mark a choice.
HICON LoadIconA(HINSTANCE instance, const char* name);
HCURSOR LoadCursorA(HINSTANCE instance, const char* name);
#define IDC_ARROW (reinterpret_cast<const char*>(32512))
#define IDC_WAIT (reinterpret_cast<const char*>(32514))
HCURSOR SetCursor(HCURSOR cursor);
// The display count of the mouse cursor: shown while it is 0 or more.
int ShowCursor(BOOL show);
HBRUSH GetStockObject(int index);
constexpr int BLACK_BRUSH = 4;

// The application is active while one of its windows has the input focus.
BOOL IsApplicationActive();
