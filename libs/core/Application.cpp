// The application object: window class, window and ticker set-up, the
// message loop and the orderly end.
#include "libs/core/Application.h"

#include <cstdio>
#include <cstring>

#include "libs/core/MainWindow.h"
#include "libs/core/Ticker.h"
#include "platform/win32/Messages.h"

namespace {
// How long the loop sleeps at most while no frame runs.
constexpr DWORD kIdleWaitMs = 50;

// A null text leaves the field untouched, and a longer one is cut to N - 1 characters plus the
// terminator. The text goes through "%s", so a percent sign in a title or command line is copied
// literally.
template <size_t N>
void CopyText(char (&field)[N], const char* text)
{
    if (!text)
        return;
    std::snprintf(field, N, "%s", text);
}
}  // namespace

bool CApplication::Init(HINSTANCE instance, const char* title, const char* name, const char* commandLine,
                        DWORD flags, int width, int height)
{
    // Zeroed first, so null texts read as empty and className stays empty, which makes Create
    // derive it.
    AppSettings settings{};
    settings.size = AppSettings::kSize;
    settings.flags = flags;
    settings.instance = instance;
    settings.width = width;
    settings.height = height;
    CopyText(settings.title, title);
    CopyText(settings.name, name);
    CopyText(settings.commandLine, commandLine);
    return Create(&settings, nullptr, nullptr);
}

bool CApplication::InitSimple(HINSTANCE instance, const char* name)
{
    return Init(instance, name, name, "", 0, CW_USEDEFAULT, CW_USEDEFAULT);
}

// Settles the instance and names first, then the window class and creation parameters, because the
// fill functions point into m_Settings. Registration, window and ticker follow in that order, each
// needing the one before.
bool CApplication::Create(const AppSettings* settings, const WNDCLASSA* windowClass, const CREATESTRUCTA* createParams)
{
    // The size field is compared with a fixed mark, not with sizeof, so a caller filling its own
    // block must set kSize.
    if (!settings || settings->size != AppSettings::kSize)
        return false;
    if (windowClass && !windowClass->lpszClassName)
        return false;
    // The block is copied, so the caller may discard its own after the call.
    m_Settings = *settings;
    m_bRunning = true;
    m_bQuitRequested = false;
    m_nExitCode1 = m_nExitCode2 = 0;

    // The first non-null instance wins: settings, then window class, then creation parameters.
    // With none, nothing can be registered.
    m_hInstance = m_Settings.instance;
    if (!m_hInstance && windowClass)
        m_hInstance = windowClass->hInstance;
    if (!m_hInstance && createParams)
        m_hInstance = createParams->hInstance;
    if (!m_hInstance)
        return false;
    m_Settings.instance = m_hInstance;
    // The name is cut to 122 characters, leaving room in the 128 bytes for the five letters of
    // "Class" and the terminator. A long name therefore never loses the suffix.
    if (!m_Settings.className[0])
        std::snprintf(m_Settings.className, sizeof m_Settings.className, "%.*sClass",
                      static_cast<int>(sizeof m_Settings.className - 6), m_Settings.name);
    if (!m_Settings.title[0])
        CopyText(m_Settings.title, m_Settings.name);

    if (windowClass)
        m_WndClass = *windowClass;
    else
        FillWindowClass(&m_WndClass);
    if (createParams)
        m_CreateParams = *createParams;
    else
        FillCreateParams(&m_CreateParams);

    if (!RegisterClassA(&m_WndClass))
        return false;
    // The result is ignored because accelerators are optional; Run skips translation while
    // m_hAccel is null.
    LoadAccelerators(m_Settings.name);

    m_pWindow = CreateWindowObject();
    if (!m_pWindow)
        return false;
    m_pTicker = CreateTicker();
    if (!m_pTicker)
        return false;

    int show = (m_Settings.flags & APP_HIDDEN) ? SW_HIDE : SW_SHOWNORMAL;
    bool tickerFailed = false;
    if (m_pWindow->Create(&m_CreateParams, this, show)) {
        // The ticker is initialised only once the window exists, since it receives the window
        // object.
        if (m_pTicker->Init(m_pWindow, m_Settings.commandLine))
            return true;
        tickerFailed = true;
    }
    // A ticker whose Init failed is deleted before the window it was given.
    if (tickerFailed) {
        DeleteTicker(m_pTicker);
        m_pTicker = nullptr;
    }
    DeleteWindowObject(m_pWindow);
    m_pWindow = nullptr;
    return false;
}

// The class name is a pointer into m_Settings, not a copy, so the block must outlive the
// registration call.
void CApplication::FillWindowClass(WNDCLASSA* wc)
{
    *wc = WNDCLASSA{};
    if (m_Settings.flags & APP_DOUBLE_CLICKS)
        wc->style |= CS_DBLCLKS;
    if (m_Settings.flags & APP_OWN_DC)
        wc->style |= CS_OWNDC;
    wc->lpfnWndProc = &CMainWindow::WindowProc;
    wc->hInstance = m_hInstance;
    wc->hIcon = LoadIconA(m_hInstance, m_Settings.name);
    // A null instance selects the system arrow; full screen loads the application's own cursor by
    // resource name.
    wc->hCursor = (m_Settings.flags & APP_WINDOWED) ? LoadCursorA(nullptr, IDC_ARROW) : LoadCursorA(m_hInstance, m_Settings.name);
    wc->hbrBackground = GetStockObject(BLACK_BRUSH);
    wc->lpszMenuName = nullptr;
    wc->lpszClassName = m_Settings.className;
}

// Windowed mode takes its size from the settings, while full screen is a topmost popup at 0,0
// covering the primary screen.
void CApplication::FillCreateParams(CREATESTRUCTA* cs)
{
    *cs = CREATESTRUCTA{};
    DWORD flags = m_Settings.flags;
    DWORD style = 0;
    DWORD exStyle = 0;
    if (flags & APP_WINDOWED) {
        if (!(flags & APP_NO_MENU))
            cs->hMenu = LoadMenuA(m_hInstance, m_Settings.name);
        cs->cx = m_Settings.width;
        cs->cy = m_Settings.height;
        if (flags & APP_POPUP_BORDER) {
            style = WS_POPUP | WS_BORDER;
        } else {
            style = (flags & APP_SMALL_FRAME) ? (WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX) : WS_OVERLAPPEDWINDOW;
            exStyle = WS_EX_APPWINDOW;
        }
        if (flags & APP_CENTRED) {
            // On a 1920 pixel wide screen a window 800 wide starts at 960 - 400 = 560.
            cs->x = GetSystemMetrics(SM_CXSCREEN) / 2 - cs->cx / 2;
            cs->y = GetSystemMetrics(SM_CYSCREEN) / 2 - cs->cy / 2;
        } else {
            cs->x = cs->y = CW_USEDEFAULT;
        }
    } else {
        style = WS_POPUP | WS_SYSMENU;
        exStyle = WS_EX_APPWINDOW | WS_EX_TOPMOST;
        cs->cx = GetSystemMetrics(SM_CXSCREEN);
        cs->cy = GetSystemMetrics(SM_CYSCREEN);
    }
    // Only WS_OVERLAPPEDWINDOW brings in the sizing border, so this changes nothing for the other
    // styles.
    if (flags & APP_NO_SIZING)
        style &= ~WS_THICKFRAME;
    cs->style = static_cast<LONG>(style);
    cs->dwExStyle = exStyle;
    cs->hInstance = m_hInstance;
    cs->lpszName = m_Settings.title;
    cs->lpszClass = m_Settings.className;
}

HWND CApplication::GetMainWindowHandle() const { return m_pWindow ? m_pWindow->GetHandle() : nullptr; }

// Frames run only when the queue is empty, so waiting messages are handled before the next Tick.
int CApplication::Run()
{
    HWND main = GetMainWindowHandle();
    if (!main)
        return 0;
    MSG msg;
    for (;;) {
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // The only way out once the loop has begun. Quit merely posts WM_CLOSE, so messages
            // keep flowing while the window closes.
            if (msg.message == WM_QUIT)
                return 1;
            // Keys sent to other windows, such as child controls, are not tried as accelerators.
            if (m_hAccel && msg.hwnd == GetMainWindowHandle())
                TranslateAcceleratorA(msg.hwnd, m_hAccel, &msg);
            // The key of an accelerator still arrives as a key.
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        } else {
            Idle();
            // No frame runs: a bounded sleep instead of a spin, so that a
            // change of state without a message is still seen soon.
            if (!IsTicking())
                MsgWaitForMultipleObjects(0, nullptr, FALSE, kIdleWaitMs, QS_ALLINPUT);
        }
    }
}

bool CApplication::IsTicking() const { return m_bActive && m_bRunning && m_pTicker; }

void CApplication::Idle()
{
    if (IsTicking())
        m_pTicker->Tick();
}

// Clearing m_bRunning stops the frames at once, while the loop goes on until WM_QUIT. Later calls
// return early, so the first exit codes stand.
void CApplication::Quit(int exitCode1, int exitCode2)
{
    if (m_bQuitRequested)
        return;
    m_bQuitRequested = true;
    // Posted rather than sent, so Quit returns without waiting for the window to handle the
    // message. A window already closing is not asked again.
    if (m_pWindow && !m_pWindow->IsClosing())
        PostMessageA(m_pWindow->GetHandle(), WM_CLOSE, 0, 0);
    m_bRunning = false;
    m_nExitCode1 = exitCode1;
    m_nExitCode2 = exitCode2;
}

// Each handle is nulled after release, so a second call does not free it twice.
void CApplication::Term()
{
    if (m_hAccel) {
        DestroyAcceleratorTable(m_hAccel);
        m_hAccel = nullptr;
    }
    // The ticker goes first because it was initialised with the window.
    if (m_pTicker) {
        DeleteTicker(m_pTicker);
        m_pTicker = nullptr;
    }
    // The window must go before the class, as Windows refuses to unregister a class that still has
    // windows.
    if (m_pWindow) {
        DeleteWindowObject(m_pWindow);
        m_pWindow = nullptr;
    }
    // The class goes with the application, so that it can be made again.
    if (m_Settings.className[0])
        UnregisterClassA(m_Settings.className, m_hInstance);
}

// Forgets the pointers without freeing anything, so Term has to run first if they are still owned.
// The settings and m_bRunning keep their values.
void CApplication::Reset()
{
    m_pWindow = nullptr;
    m_pTicker = nullptr;
    m_hInstance = nullptr;
    m_hAccel = nullptr;
    m_bActive = false;
    m_bQuitRequested = false;
    m_nExitCode1 = m_nExitCode2 = 0;
}

// Afterwards IsTicking is false, so Run keeps handling messages but draws no more frames.
void CApplication::ReleaseTicker()
{
    if (m_pTicker)
        DeleteTicker(m_pTicker);
    m_pTicker = nullptr;
}

bool CApplication::OnCommand(int, int, LPARAM) { return false; }

// An empty name keeps the current table. Otherwise the old one is destroyed before loading, so a
// failed load leaves none.
bool CApplication::LoadAccelerators(const char* name)
{
    if (!name || !*name)
        return false;
    if (m_hAccel)
        DestroyAcceleratorTable(m_hAccel);
    m_hAccel = LoadAcceleratorsA(m_hInstance, name);
    return m_hAccel != nullptr;
}

// A subclass that allocates its window or ticker differently must override the matching delete
// function too, as cleanup goes through it.
CMainWindow* CApplication::CreateWindowObject() { return new CMainWindow; }
CTicker* CApplication::CreateTicker() { return new CTicker; }
void CApplication::DeleteWindowObject(CMainWindow* window) { delete window; }
void CApplication::DeleteTicker(CTicker* ticker) { delete ticker; }
