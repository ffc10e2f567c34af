// The main window object and the engine's window procedure.
#include "libs/core/MainWindow.h"

#include "libs/core/Application.h"
#include "libs/core/Ticker.h"

namespace {
// Set by Create and cleared by Reset. WindowProc is static and finds its object only through this
// pointer, so one window object can be registered at a time.
CMainWindow* g_pMainWindow = nullptr;

// The cast to short keeps the sign, since a point may lie left of or above the origin: a low word
// of 0xFFF6 gives -10, not 65526.
int LowX(LPARAM lParam) { return static_cast<short>(LOWORD(static_cast<uintptr_t>(lParam))); }
int HighY(LPARAM lParam) { return static_cast<short>(HIWORD(static_cast<uintptr_t>(lParam))); }
}  // namespace

CMainWindow::~CMainWindow()
{
    // A window object deleted while its window exists takes the window along.
    if (g_pMainWindow == this)
        Destroy();
}

CMainWindow* CMainWindow::GetInstance() { return g_pMainWindow; }

bool CMainWindow::Create(const CREATESTRUCTA* params, CApplication* application, int showCommand)
{
    if (!params || !application || g_pMainWindow)
        return false;
    // Registered before CreateWindowExA, which sends messages such as WM_CREATE before it returns;
    // without this they would bypass the handlers.
    g_pMainWindow = this;
    m_pApplication = application;
    // Kept as a copy: a ticker that the application gets after this point receives no messages
    // from this window.
    m_pTicker = application->GetTicker();
    m_bClosing = false;
    // Null tells WindowProc to take the handle from the first message that arrives during
    // creation.
    m_hWnd = nullptr;
    HWND hwnd = CreateWindowExA(params->dwExStyle, params->lpszClass, params->lpszName, static_cast<DWORD>(params->style),
                                params->x, params->y, params->cx, params->cy, params->hwndParent, params->hMenu,
                                params->hInstance, params->lpCreateParams);
    if (!hwnd) {
        // Gives up the registration, so that Create can be tried again.
        Reset();
        return false;
    }
    m_hWnd = hwnd;
    ShowWindow(hwnd, showCommand);
    // A window the desktop never showed is one nobody can play in: the start
    // ends as one without a display does.
    if (GetNoDisplayReason()) {
        Destroy();
        return false;
    }
    return true;
}

void CMainWindow::Destroy()
{
    // After OnClose the handle may still be stored although its window is gone, hence the IsWindow
    // test. DestroyWindow sends WM_DESTROY before it returns, and OnDestroy needs the application
    // pointer, so Reset has to follow.
    if (m_hWnd && IsWindow(m_hWnd))
        DestroyWindow(m_hWnd);
    Reset();
}

void CMainWindow::Reset()
{
    m_hWnd = nullptr;
    m_pApplication = nullptr;
    m_pTicker = nullptr;
    m_bClosing = false;
    // Only the registered object may clear the pointer; resetting another one leaves the
    // registration alone.
    if (g_pMainWindow == this)
        g_pMainWindow = nullptr;
}

void CMainWindow::FlushMessages(UINT message, int count)
{
    MSG msg;
    // The same number as lower and upper bound limits the search to this one message.
    for (int i = 0; i < count; ++i)
        if (!PeekMessageA(&msg, m_hWnd, message, message, PM_REMOVE))
            break;
}

// Offers a message to OnMessage, then to the handler that Route picks, and last to the system's
// default. The first to return true ends the chain, and the system gets 0.
LRESULT CMainWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CMainWindow* window = g_pMainWindow;
    if (!window)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    if (!window->m_hWnd)
        window->m_hWnd = hwnd;  // messages sent while CreateWindowExA runs
    if (window->OnMessage(message, wParam, lParam))
        return 0;
    if (window->Route(hwnd, message, wParam, lParam))
        return 0;
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// A false from a handler, or a message without a case, sends the message on to DefWindowProcA. The
// two halves of lParam are a position for move and mouse messages, and width and height for
// WM_SIZE.
bool CMainWindow::Route(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: return OnCreate(lParam);
    case WM_DESTROY: return OnDestroy();
    case WM_MOVE: return OnMove(LowX(lParam), HighY(lParam));
    case WM_SIZE: return OnSize(wParam, LowX(lParam), HighY(lParam));
    case WM_PAINT: return OnPaint();
    case WM_CLOSE: return OnClose();
    case WM_ACTIVATEAPP: return OnActivateApp(wParam, lParam);
    case WM_KEYDOWN: return OnKeyDown(wParam, lParam);
    case WM_KEYUP: return OnKeyUp(wParam, lParam);
    case WM_CHAR: return OnChar(wParam, lParam);
    case WM_SYSKEYDOWN: return OnSysKeyDown(wParam, lParam);
    case WM_UNICHAR: return OnUniChar(wParam, lParam);
    case WM_IME_COMPOSITION: return OnImeComposition(hwnd, wParam, lParam);
    case WM_IME_CHAR: return OnImeChar(wParam, lParam);
    case WM_COMMAND: return OnCommand(wParam, lParam);
    case WM_SYSCOMMAND: return OnSysCommand(wParam);
    case WM_MOUSEMOVE: return OnMouseMove(wParam, LowX(lParam), HighY(lParam));
    case WM_LBUTTONDOWN: return OnLButtonDown(wParam, LowX(lParam), HighY(lParam));
    case WM_LBUTTONUP: return OnLButtonUp(wParam, LowX(lParam), HighY(lParam));
    case WM_LBUTTONDBLCLK: return OnLButtonDblClk(wParam, LowX(lParam), HighY(lParam));
    case WM_RBUTTONDOWN: return OnRButtonDown(wParam, LowX(lParam), HighY(lParam));
    case WM_RBUTTONUP: return OnRButtonUp(wParam, LowX(lParam), HighY(lParam));
    case WM_RBUTTONDBLCLK: return OnRButtonDblClk(wParam, LowX(lParam), HighY(lParam));
    default: return false;
    }
}

bool CMainWindow::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The high word is the notification and the low word the command: 0x00010064 gives 1 and 100.
    int notifyCode = HIWORD(wParam);
    int commandId = LOWORD(wParam);
    // The application comes first, so a command it handles reaches neither HandleCommand nor the
    // ticker.
    if (m_pApplication && m_pApplication->OnCommand(notifyCode, commandId, lParam))
        return true;
    if (HandleCommand(notifyCode, commandId, lParam))
        return true;
    return m_pTicker && m_pTicker->OnCommand(notifyCode, commandId, lParam);
}

// This and the next eight handlers pass the message to the ticker. Without one they return false,
// so the system's default still answers once OnDestroy has cleared the pointer.
bool CMainWindow::OnPaint() { return m_pTicker && m_pTicker->OnPaint(); }
bool CMainWindow::OnChar(WPARAM c, LPARAM f) { return m_pTicker && m_pTicker->OnChar(c, f); }
bool CMainWindow::OnImeChar(WPARAM c, LPARAM f) { return m_pTicker && m_pTicker->OnImeChar(c, f); }
bool CMainWindow::OnUniChar(WPARAM c, LPARAM f) { return m_pTicker && m_pTicker->OnUniChar(c, f); }
bool CMainWindow::OnImeComposition(HWND h, WPARAM w, LPARAM l) { return m_pTicker && m_pTicker->OnImeComposition(h, w, l); }
bool CMainWindow::OnKeyDown(WPARAM k, LPARAM f) { return m_pTicker && m_pTicker->OnKeyDown(k, f); }
bool CMainWindow::OnKeyUp(WPARAM k, LPARAM f) { return m_pTicker && m_pTicker->OnKeyUp(k, f); }
bool CMainWindow::OnSysKeyDown(WPARAM k, LPARAM f) { return m_pTicker && m_pTicker->OnSysKeyDown(k, f); }
bool CMainWindow::OnSysCommand(WPARAM command) { return m_pTicker && m_pTicker->OnSysCommand(command); }

bool CMainWindow::OnActivateApp(WPARAM active, LPARAM)
{
    if (m_pApplication)
        m_pApplication->SetActive(active != 0);
    // False even after SetActive, so the default handling of the activation runs as well.
    return false;
}

bool CMainWindow::OnClose()
{
    // A further WM_CLOSE while the window is being destroyed is swallowed, so DestroyWindow isn't
    // called twice. Reset and Create clear the flag.
    if (m_bClosing)
        return true;
    m_bClosing = true;
    DestroyWindow(m_hWnd);
    // True keeps DefWindowProcA from acting on WM_CLOSE, which would destroy the window itself.
    return true;
}

bool CMainWindow::OnDestroy()
{
    // The ticker is released while the application pointer is still set; Destroy clears that
    // pointer only after this handler has returned.
    if (m_pApplication)
        m_pApplication->ReleaseTicker();
    // Dropped right after the release, so that later messages don't reach a ticker the application
    // has given up.
    m_pTicker = nullptr;
    if (m_pApplication && m_pApplication->IsQuitRequested())
        m_pApplication->OnQuit();
    // Puts WM_QUIT in the thread's queue, which ends a message loop; OnQuit, if called, has
    // finished by then.
    PostQuitMessage(0);
    return false;
}

// This and the handlers below are defaults for derived classes to override. False means not
// handled: here it lets Route go on, in HandleCommand it passes the command to the ticker, and in
// the others it leaves the message to the system.
bool CMainWindow::OnMessage(UINT, WPARAM, LPARAM) { return false; }
bool CMainWindow::HandleCommand(int, int, LPARAM) { return false; }
bool CMainWindow::OnCreate(LPARAM) { return false; }
bool CMainWindow::OnMove(int, int) { return false; }
bool CMainWindow::OnSize(WPARAM, int, int) { return false; }
bool CMainWindow::OnLButtonDown(WPARAM, int, int) { return false; }
bool CMainWindow::OnRButtonDown(WPARAM, int, int) { return false; }
bool CMainWindow::OnLButtonUp(WPARAM, int, int) { return false; }
bool CMainWindow::OnRButtonUp(WPARAM, int, int) { return false; }
bool CMainWindow::OnMouseMove(WPARAM, int, int) { return false; }
bool CMainWindow::OnLButtonDblClk(WPARAM, int, int) { return false; }
bool CMainWindow::OnRButtonDblClk(WPARAM, int, int) { return false; }
