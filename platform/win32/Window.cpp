// Window classes and windows over SDL windows. Handles are serial numbers
// that are never reused, so a stale handle never names a newer window.
#include <SDL.h>
#include <strings.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cctype>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/DisplayWatch.h"
#include "platform/win32/SdlBridge.h"
#include "platform/win32/WindowRecord.h"
#include "platform/win32/ProcessLifetime.h"

namespace {
// Frame sizes of our windows in pixels; the caller's outer size less these
// is the client size of the SDL window.
constexpr int kCaptionHeight = 19;
constexpr int kFixedFrame = 3;
constexpr int kSizingFrame = 4;
constexpr int kBorder = 1;
// The client size when the caller passes CW_USEDEFAULT. It is taken as it stands, with no frame
// subtracted.
constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 480;

// A registered class with its own copy of the name. The map key is the lower-case form, while name
// keeps the caller's spelling, and both text pointers inside wc are null after registration.
struct CClassRecord {
    WNDCLASSA wc{};
    std::string name;
};

// The state shared by the functions here. Only the windows map is used under the lock; the
// classes, the active flag and the cursor fields are read and written without it, so they belong
// to the main thread.
struct CRegistry {
    std::mutex lock;  // guards the handle map for PostMessageA's liveness test
    // Each record lives on the heap, so the raw pointers that FindWindowRecord hands out survive
    // other windows being added or removed. They end when DestroyWindow takes their own record
    // out.
    std::map<uintptr_t, std::unique_ptr<CWindowRecord>> windows;
    std::map<std::string, CClassRecord> classes;  // key: lower-case name
    // Starts above zero, so the first handle cannot be mistaken for null, and only counts up.
    uintptr_t nextHandle = 0x10;
    bool active = false;
    int cursorCount = 0;
    HCURSOR cursor = nullptr;
};

CRegistry& Registry()
{
    return ProcessLifetime<CRegistry>();
}

uintptr_t Key(HWND hwnd) { return reinterpret_cast<uintptr_t>(hwnd); }

// Null text becomes the empty string. The lambda takes an unsigned char because std::tolower is
// undefined for negative values, which a plain char above 127 may have.
std::string Lower(const char* text)
{
    std::string lower = text ? text : "";
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// Reports what SDL says the window has, not what was asked for, since the desktop may have chosen
// otherwise. A client area of 640 by 480 travels as 0x01E00280: width in the low word, height in
// the high word.
void SendSizeAndMove(CWindowRecord& record)
{
    int w = 0, h = 0, x = 0, y = 0;
    SDL_GetWindowSize(record.sdl, &w, &h);
    SDL_GetWindowPosition(record.sdl, &x, &y);
    // Copied first because the WM_SIZE handler may destroy the window and free the record. The
    // second send then needs nothing but the handle.
    HWND hwnd = record.hwnd;
    SendMessageA(hwnd, WM_SIZE, SIZE_RESTORED, MAKELONG(static_cast<WORD>(w), static_cast<WORD>(h)));
    SendMessageA(hwnd, WM_MOVE, 0, MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y)));
}
}  // namespace

// Returns the thickness of each side, not a position on the screen. The sizing frame is tested
// first because WS_OVERLAPPEDWINDOW has a caption too: it gives left 4, top 4 + 19 = 23, right 4,
// bottom 4. WS_CAPTION is two bits (WS_BORDER and WS_DLGFRAME), so it must be compared whole; a
// plain border alone would otherwise count as a caption.
RECT FrameForStyle(DWORD style)
{
    int edge = 0;
    if (style & WS_THICKFRAME)
        edge = kSizingFrame;
    else if ((style & WS_CAPTION) == WS_CAPTION || (style & WS_DLGFRAME))
        edge = kFixedFrame;
    else if (style & WS_BORDER)
        edge = kBorder;
    int caption = (style & WS_CAPTION) == WS_CAPTION ? kCaptionHeight : 0;
    return RECT{edge, edge + caption, edge, edge};
}

// The size plays no part: a captionless popup at 0, 0 becomes full screen even if 640 by 480 was
// asked for, while the same popup at 1, 0 stays a window.
bool IsFullScreenPlacement(DWORD style, int x, int y)
{
    return (style & WS_POPUP) && (style & WS_CAPTION) != WS_CAPTION && x == 0 && y == 0;
}

namespace {
// A display server that is busy or still starting refuses a connection for
// a moment: the start tries again for about a second.
constexpr int kVideoAttempts = 10;
// Ten attempts have nine pauses between them, so a start that fails adds 900 ms of waiting.
constexpr auto kVideoRetryPause = std::chrono::milliseconds(100);

// Empty until a failure is noted. The text doubles as the flag that stops EnsureSdlVideo from
// trying again.
std::string g_sNoDisplayReason;

void SayThereIsNoDisplay(const char* reason)
{
    g_sNoDisplayReason = reason;
    // Nothing else can tell the player why no window opens.
    std::fprintf(stderr, "No display to open a window on (%s)\n", reason);
}

// The video driver of the desktop the game was started on: X11 when it has
// an X display, so that a connection to it that fails is not covered by
// another driver whose windows that desktop never shows. The player's own
// SDL_VIDEODRIVER still wins (a hint of default priority yields to it).
void AskForTheDesktopsDriver()
{
    // With DISPLAY unset or empty no hint is given and SDL picks the driver itself.
    const char* display = std::getenv("DISPLAY");
    if (display && *display)
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_DEFAULT);
}
}  // namespace

// Starts SDL's video on first need and remembers a failure. The driver hint has to be set before
// SDL_InitSubSystem, which is when SDL chooses its driver.
bool EnsureSdlVideo()
{
    // Tested before the stored reason, because ShowWindow may also record one while video is
    // running, and that must not make this call fail.
    if (SDL_WasInit(SDL_INIT_VIDEO))
        return true;
    // One failed start is final. Without this, each later caller, such as GetSystemMetrics, would
    // wait through all the attempts again.
    if (!g_sNoDisplayReason.empty())
        return false;
    AskForTheDesktopsDriver();
    for (int attempt = 1; attempt <= kVideoAttempts; ++attempt) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
            return true;
        // No pause after the last attempt, as nothing follows it but the report.
        if (attempt < kVideoAttempts)
            std::this_thread::sleep_for(kVideoRetryPause);
    }
    SayThereIsNoDisplay(*SDL_GetError() ? SDL_GetError() : "no video driver started");
    return false;
}

const char* GetNoDisplayReason() { return g_sNoDisplayReason.empty() ? nullptr : g_sNoDisplayReason.c_str(); }

// The lock covers the lookup only, not the use of the record afterwards. Callers that send
// messages must expect a handler to destroy the window and leave this pointer dangling.
CWindowRecord* FindWindowRecord(HWND hwnd)
{
    std::lock_guard<std::mutex> guard(Registry().lock);
    auto it = Registry().windows.find(Key(hwnd));
    return it == Registry().windows.end() ? nullptr : it->second.get();
}

bool IsLiveWindow(HWND hwnd) { return FindWindowRecord(hwnd) != nullptr; }

HWND FindWindowBySdlId(Uint32 windowId)
{
    std::lock_guard<std::mutex> guard(Registry().lock);
    // A record is in the map for a moment before CreateWindowExA gives it its SDL window, hence
    // the null test.
    for (auto& [key, record] : Registry().windows)
        if (record->sdl && SDL_GetWindowID(record->sdl) == windowId)
            return record->hwnd;
    return nullptr;
}

// Copies the pointers under the lock and visits after releasing it. The mutex is not recursive, so
// a visitor that sends a message whose handler looks up a window would deadlock if the lock were
// still held.
void ForEachWindow(void (*visit)(CWindowRecord& record, void* context), void* context)
{
    std::vector<CWindowRecord*> records;
    {
        std::lock_guard<std::mutex> guard(Registry().lock);
        for (auto& [key, record] : Registry().windows)
            records.push_back(record.get());
    }
    for (CWindowRecord* record : records)
        visit(*record, context);
}

SDL_Window* GetSdlWindow(HWND hwnd)
{
    // A lost display counts as having no SDL window, even while the record itself still exists.
    CWindowRecord* record = IsDisplayLost() ? nullptr : FindWindowRecord(hwnd);
    return record ? record->sdl : nullptr;
}

DWORD GetSdlWindowRepaints(HWND hwnd)
{
    CWindowRecord* record = FindWindowRecord(hwnd);
    return record ? record->repaints : 0;
}

BOOL IsApplicationActive() { return Registry().active ? TRUE : FALSE; }

// Tells every window about a change of state, either by a direct send (immediate) or through the
// input queue. Setting the state it already has sends nothing.
void SetApplicationActive(bool active, bool immediate)
{
    if (Registry().active == active)
        return;
    // Stored before the messages go out, so a handler that asks IsApplicationActive gets the new
    // answer and a nested call with the same value returns at once.
    Registry().active = active;
    // ForEachWindow takes a plain function pointer, so the lambda cannot capture; both flags
    // travel through the context pointer instead.
    struct Context {
        bool active;
        bool immediate;
    } context{active, immediate};
    ForEachWindow(
        [](CWindowRecord& record, void* raw) {
            auto* c = static_cast<Context*>(raw);
            if (c->immediate) {
                SendMessageA(record.hwnd, WM_ACTIVATEAPP, c->active ? 1 : 0, 0);
            } else {
                QueueInputMessage(MakeMessage(record.hwnd, WM_ACTIVATEAPP, c->active ? 1 : 0, 0));
            }
        },
        &context);
}

namespace {
bool g_bSwapMouseButtons = false;
SIZE g_TestScreenSize{0, 0};
}  // namespace

void SetSwapMouseButtonsForTests(bool swapped)
{
    g_bSwapMouseButtons = swapped;
}

void SetScreenSizeForTests(int width, int height)
{
    g_TestScreenSize = SIZE{width, height};
}

int GetSystemMetrics(int index)
{
    switch (index) {
    case SM_CXSCREEN:
    case SM_CYSCREEN: {
        // The test size counts only when both sides are positive, so 0, 0 falls through to the
        // real desktop.
        if (g_TestScreenSize.cx > 0 && g_TestScreenSize.cy > 0)
            return index == SM_CXSCREEN ? g_TestScreenSize.cx : g_TestScreenSize.cy;
        SDL_DisplayMode mode{};
        // Without a display the callers still get a usable size, 1024 by 768, rather than zero.
        if (!EnsureSdlVideo() || SDL_GetDesktopDisplayMode(0, &mode) != 0)
            return index == SM_CXSCREEN ? 1024 : 768;
        return index == SM_CXSCREEN ? mode.w : mode.h;
    }
    // These are the constants FrameForStyle uses, and the two must agree. A caller wanting 640 by
    // 480 in a captioned fixed frame asks for 640 + 3 + 3 = 646 by 480 + 19 + 3 + 3 = 505, and
    // CreateWindowExA subtracts the same amounts again.
    case SM_CYCAPTION: return kCaptionHeight;
    case SM_CXBORDER:
    case SM_CYBORDER: return kBorder;
    case SM_CXFIXEDFRAME:
    case SM_CYFIXEDFRAME: return kFixedFrame;
    case SM_CXFRAME:
    case SM_CYFRAME: return kSizingFrame;
    case SM_CYMENU: return 0;
    case SM_SWAPBUTTON: return g_bSwapMouseButtons ? 1 : 0;
    default: return 0;
    }
}

BOOL RegisterClassA(const WNDCLASSA* windowClass)
{
    if (!windowClass || !windowClass->lpfnWndProc || !windowClass->lpszClassName || !*windowClass->lpszClassName)
        return FALSE;
    std::string key = Lower(windowClass->lpszClassName);
    auto& classes = Registry().classes;
    if (classes.count(key))
        return FALSE;
    CClassRecord record;
    record.wc = *windowClass;
    record.name = windowClass->lpszClassName;
    record.wc.lpszClassName = nullptr;  // the caller's text may not outlive the call
    record.wc.lpszMenuName = nullptr;
    classes.emplace(key, record);
    return TRUE;
}

// Windows already made keep working, as each record holds its own copy of the procedure and class
// style. A null name looks up the empty key, which RegisterClassA refuses to store, so the answer
// is FALSE.
BOOL UnregisterClassA(const char* className, HINSTANCE)
{
    return Registry().classes.erase(Lower(className)) ? TRUE : FALSE;
}

// Makes the SDL window hidden, enters its record in the registry, and only then talks to the
// window procedure, because messages are addressed by handle and the record must be found by it.
HWND CreateWindowExA(DWORD exStyle, const char* className, const char* title, DWORD style,
                     int x, int y, int width, int height, HWND, HMENU, HINSTANCE instance, void* param)
{
    auto found = Registry().classes.find(Lower(className));
    if (found == Registry().classes.end() || !EnsureSdlVideo())
        return nullptr;
    const WNDCLASSA& wc = found->second.wc;

    RECT frame = FrameForStyle(style);
    // A WS_OVERLAPPEDWINDOW of 648 by 507 gets a client area of 648 - 8 = 640 by 507 - 23 - 4 =
    // 480. An outer size smaller than its frame still gives one pixel.
    int clientW = width == CW_USEDEFAULT ? kDefaultWidth : std::max(1, width - frame.left - frame.right);
    // A default width makes the height default as well, whatever height was passed.
    int clientH = height == CW_USEDEFAULT || width == CW_USEDEFAULT ? kDefaultHeight
                                                                    : std::max(1, height - frame.top - frame.bottom);
    // SDL places the client area, so the frame's left and top are added to the outer corner. A
    // default x decides for both axes and y is then ignored.
    int sdlX = x == CW_USEDEFAULT ? static_cast<int>(SDL_WINDOWPOS_UNDEFINED) : x + frame.left;
    int sdlY = x == CW_USEDEFAULT ? static_cast<int>(SDL_WINDOWPOS_UNDEFINED) : y + frame.top;
    // Hidden until WM_CREATE, WM_SIZE and WM_MOVE have been handled; ShowWindow at the end maps it
    // if WS_VISIBLE was asked for.
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (IsFullScreenPlacement(style, x, y))
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (style & WS_THICKFRAME)
        flags |= SDL_WINDOW_RESIZABLE;
    if ((style & WS_CAPTION) != WS_CAPTION)
        flags |= SDL_WINDOW_BORDERLESS;
    if (exStyle & WS_EX_TOPMOST)
        flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    SDL_Window* sdl = SDL_CreateWindow(title ? title : "", sdlX, sdlY, clientW, clientH, flags);
    if (!sdl)
        return nullptr;
    WatchDisplayOf(sdl);

    auto record = std::make_unique<CWindowRecord>();
    CWindowRecord* raw = record.get();
    {
        // Held just for the insertion. It must be free again before WM_CREATE is sent, as handlers
        // look up windows under the same lock.
        std::lock_guard<std::mutex> guard(Registry().lock);
        raw->hwnd = reinterpret_cast<HWND>(Registry().nextHandle++);
        Registry().windows.emplace(Key(raw->hwnd), std::move(record));
    }
    raw->proc = wc.lpfnWndProc;
    raw->classStyle = wc.style;
    // Visibility is kept in the record's visible flag alone; GetWindowLongA adds the bit back when
    // the style is read.
    raw->style = style & ~WS_VISIBLE;
    raw->exStyle = exStyle;
    raw->sdl = sdl;
    raw->text = title ? title : "";

    HWND hwnd = raw->hwnd;
    CREATESTRUCTA cs{};
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    // The procedure sees the outer numbers as the caller gave them, CW_USEDEFAULT included, not
    // the client size worked out above.
    cs.cx = width;
    cs.cy = height;
    cs.x = x;
    cs.y = y;
    cs.style = static_cast<LONG>(style);
    cs.lpszName = title;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;
    // A refused window goes through DestroyWindow, so its procedure still gets WM_DESTROY and
    // WM_NCDESTROY and must cope with a half-finished creation.
    if (SendMessageA(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    // The procedure may destroy the window during WM_CREATE without answering -1. The record
    // behind raw is then freed, so this test must come before raw is used again.
    if (!IsWindow(hwnd))
        return nullptr;
    SendSizeAndMove(*raw);
    if (style & WS_VISIBLE)
        ShowWindow(hwnd, SW_SHOWNORMAL);
    return hwnd;
}

// The record stays in the map while WM_DESTROY and WM_NCDESTROY are handled, so handlers can still
// use the handle. After that it leaves the map, and its SDL window goes last.
BOOL DestroyWindow(HWND hwnd)
{
    CWindowRecord* record = FindWindowRecord(hwnd);
    if (!record)
        return FALSE;
    if (record->visible) {
        SDL_HideWindow(record->sdl);
        record->visible = false;
    }
    SendMessageA(hwnd, WM_DESTROY, 0, 0);
    SendMessageA(hwnd, WM_NCDESTROY, 0, 0);
    // Done after both sends, so that messages the handlers posted to this window are dropped too.
    DropMessagesFor(hwnd);
    std::unique_ptr<CWindowRecord> owned;
    {
        std::lock_guard<std::mutex> guard(Registry().lock);
        auto it = Registry().windows.find(Key(hwnd));
        if (it == Registry().windows.end())
            return TRUE;  // destroyed again from inside WM_DESTROY
        // Moving the record out keeps it alive after the erase, so the SDL calls below can use it
        // without holding the lock.
        owned = std::move(it->second);
        Registry().windows.erase(it);
    }
    // SDL leaves a window's renderer behind it, and with it the renderer's
    // event watch, which would go on rescaling the mouse events of a later
    // window that happens to get the same address.
    if (SDL_Renderer* renderer = SDL_GetRenderer(owned->sdl))
        SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(owned->sdl);
    bool anyLeft = false;
    ForEachWindow([](CWindowRecord&, void* any) { *static_cast<bool*>(any) = true; }, &anyLeft);
    // Cleared without WM_ACTIVATEAPP, as no window is left to receive it. The next window shown
    // then counts as a fresh activation and gets the message.
    if (!anyLeft)
        Registry().active = false;
    return TRUE;
}

BOOL IsWindow(HWND hwnd) { return IsLiveWindow(hwnd) ? TRUE : FALSE; }

BOOL ShowWindow(HWND hwnd, int command)
{
    CWindowRecord* record = FindWindowRecord(hwnd);
    if (!record)
        return FALSE;
    // Both earlier states are saved before anything changes: one is the return value, and together
    // they decide whether the window is raised.
    BOOL wasVisible = record->visible ? TRUE : FALSE;
    const bool wasMinimized = record->minimized;
    switch (command) {
    case SW_HIDE:
        SDL_HideWindow(record->sdl);
        record->visible = false;
        return wasVisible;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
        SDL_MinimizeWindow(record->sdl);
        // The visible flag is left alone, so a minimised window still counts as visible to
        // IsWindowVisible.
        record->minimized = true;
        return wasVisible;
    default:
        break;
    }
    // On failure the record's flags stay as they were, and the reason noted here is what
    // GetNoDisplayReason returns from then on.
    if (!MapOnDisplay(record->sdl)) {
        SayThereIsNoDisplay("the desktop did not show the window");
        return wasVisible;
    }
    if (command == SW_RESTORE)
        SDL_RestoreWindow(record->sdl);
    SDL_ShowWindow(record->sdl);
    record->visible = true;
    record->minimized = false;
    record->needsPaint = true;
    // A window shown again, or brought back from the task bar, comes to the
    // front: restored alone it could stay behind the desktop.
    if (!wasVisible || wasMinimized) {
        SDL_RaiseWindow(record->sdl);
        // A window shown by the foreground program takes the focus.
        SetApplicationActive(true, true);
    }
    // A WM_ACTIVATEAPP handler may have destroyed the window by now, so this returns the saved
    // value and does not touch the record.
    return wasVisible;
}

BOOL IsWindowVisible(HWND hwnd)
{
    CWindowRecord* record = FindWindowRecord(hwnd);
    return record && record->visible ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd)
{
    CWindowRecord* record = FindWindowRecord(hwnd);
    return record && record->minimized ? TRUE : FALSE;
}

BOOL SetWindowTextA(HWND hwnd, const char* text)
{
    CWindowRecord* record = FindWindowRecord(hwnd);
    if (!record)
        return FALSE;
    record->text = text ? text : "";
    SDL_SetWindowTitle(record->sdl, record->text.c_str());
    return TRUE;
}

int GetWindowTextA(HWND hwnd, char* buffer, int size)
{
    CWindowRecord* record = FindWindowRecord(hwnd);
    if (!buffer || size <= 0)
        return 0;
    // Emptied before the handle is checked, so a call with an unknown window still leaves a
    // terminated string.
    buffer[0] = '\0';
    if (!record)
        return 0;
    // One byte is kept for the terminator: with a size of 4, the title "Hello" is cut to "Hel" and
    // 3 is returned.
    size_t n = std::min(record->text.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, record->text.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

BOOL GetClientRect(HWND hwnd, RECT* rect)
{
    CWindowRecord* record = FindWindowRecord(hwnd);
    if (!record || !rect)
        return FALSE;
    int w = 0, h = 0;
    SDL_GetWindowSize(record->sdl, &w, &h);
    *rect = RECT{0, 0, w, h};
    return TRUE;
}

namespace {
// Moves a point by the client area's screen position (sign +1 or -1).
BOOL OffsetByClientOrigin(HWND hwnd, POINT* point, int sign)
{
    CWindowRecord* record = FindWindowRecord(hwnd);
    if (!record || !point)
        return FALSE;
    int x = 0, y = 0;
    SDL_GetWindowPosition(record->sdl, &x, &y);
    // For a client area at 100, 50 the point 10, 10 becomes 110, 60 with sign +1, and sign -1
    // takes it back.
    point->x += sign * x;
    point->y += sign * y;
    return TRUE;
}
}  // namespace

BOOL ClientToScreen(HWND hwnd, POINT* point) { return OffsetByClientOrigin(hwnd, point, 1); }

BOOL ScreenToClient(HWND hwnd, POINT* point) { return OffsetByClientOrigin(hwnd, point, -1); }

// Each follow-up goes out through SendMessageA rather than being carried out here, so the window's
// own procedure can act on SC_CLOSE or WM_CLOSE before the default destroys the window.
LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_PAINT:
        ValidateRect(hwnd, nullptr);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_SYSKEYDOWN:
        if (wParam == static_cast<WPARAM>(VK_F4) && (lParam & KF_ALTDOWN_BIT))
            SendMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_SYSCOMMAND:
        // Windows reserves the low four bits of the command for itself, so they are masked off:
        // 0xF063 is handled as 0xF060.
        switch (wParam & 0xFFF0) {
        case SC_CLOSE:
            SendMessageA(hwnd, WM_CLOSE, 0, 0);
            break;
        case SC_MINIMIZE:
            ShowWindow(hwnd, SW_MINIMIZE);
            break;
        case SC_RESTORE:
            ShowWindow(hwnd, SW_RESTORE);
            break;
        default:
            break;
        }
        return 0;
    default:
        return 0;
    }
}

// The rectangle is ignored and the whole window is marked. No message is sent here; repeated calls
// before the next paint merge into one flag.
BOOL InvalidateRect(HWND hwnd, const RECT*, BOOL)
{
    CWindowRecord* record = FindWindowRecord(hwnd);
    if (!record)
        return FALSE;
    record->needsPaint = true;
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT*)
{
    CWindowRecord* record = FindWindowRecord(hwnd);
    if (!record)
        return FALSE;
    record->needsPaint = false;
    return TRUE;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint)
{
    CWindowRecord* record = FindWindowRecord(hwnd);
    if (!record)
        return nullptr;
    // Cleared at the start, not in EndPaint, so an InvalidateRect made while painting still asks
    // for another WM_PAINT.
    record->needsPaint = false;
    HDC dc = reinterpret_cast<HDC>(hwnd);  // a token: drawing goes through the display stand-in
    if (paint) {
        paint->hdc = dc;
        paint->fErase = FALSE;
        // No partial regions are tracked, so the area to paint is the full client area.
        GetClientRect(hwnd, &paint->rcPaint);
    }
    return dc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT*) { return TRUE; }

HMENU LoadMenuA(HINSTANCE, const char*) { return nullptr; }

HICON LoadIconA(HINSTANCE, const char* name) { return reinterpret_cast<HICON>(const_cast<char*>(name)); }

// The pointer value itself becomes the handle. IDC_ARROW and IDC_WAIT are numbers in pointer form,
// so it must never be read as text.
HCURSOR LoadCursorA(HINSTANCE, const char* name) { return reinterpret_cast<HCURSOR>(const_cast<char*>(name)); }

// The choice is recorded even before video runs, but SDL's cursor is changed only once it does.
// Each system cursor is created on first use and kept for later calls.
HCURSOR SetCursor(HCURSOR cursor)
{
    static SDL_Cursor* arrow = nullptr;
    static SDL_Cursor* wait = nullptr;
    HCURSOR old = Registry().cursor;
    Registry().cursor = cursor;
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return old;
    const char* name = reinterpret_cast<const char*>(cursor);
    // A reference to one of the two statics, so the cursor created below is stored there. The
    // names are compared as pointers, and anything but IDC_WAIT, null included, gets the arrow.
    SDL_Cursor*& chosen = name == IDC_WAIT ? wait : arrow;
    if (!chosen)
        chosen = SDL_CreateSystemCursor(name == IDC_WAIT ? SDL_SYSTEM_CURSOR_WAIT : SDL_SYSTEM_CURSOR_ARROW);
    if (chosen)
        SDL_SetCursor(chosen);
    return old;
}

int ShowCursor(BOOL show)
{
    // Calls must balance: two hides take the count from 0 to -2, and a single show brings it to
    // -1, which is still hidden.
    int count = Registry().cursorCount += show ? 1 : -1;
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_ShowCursor(count >= 0 ? SDL_ENABLE : SDL_DISABLE);
    return count;
}

// One is added so that index 0 does not give a null handle; BLACK_BRUSH, 4, becomes 5.
HBRUSH GetStockObject(int index) { return reinterpret_cast<HBRUSH>(static_cast<intptr_t>(index + 1)); }
