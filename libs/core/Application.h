// The application frame: registers the engine's window class, creates the
// main window object and the ticker through overridable factories, loads the
// accelerators and owns the message loop (one frame whenever the queue is
// empty and the application is active). Depends on the platform's windows,
// queue and accelerators.
#pragma once
#include "platform/win32/Accelerators.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Window.h"

class CMainWindow;
class CTicker;

// Window flags of the settings block.
enum EAppFlags : DWORD {
    APP_WINDOWED = 0x1,        // framed window of the block's size, menu, arrow cursor
    APP_SMALL_FRAME = 0x2,     // caption, system menu and minimise box only
    APP_CENTRED = 0x4,
    APP_DOUBLE_CLICKS = 0x8,   // class style CS_DBLCLKS
    APP_OWN_DC = 0x10,         // class style CS_OWNDC
    APP_NO_MENU = 0x20,
    APP_POPUP_BORDER = 0x40,   // windowed as a bordered popup, no extended style
    APP_HIDDEN = 0x80,
    APP_NO_SIZING = 0x100,     // no sizing border
};

// The settings block that Init fills or a caller hands to Create.
struct AppSettings {
    static constexpr DWORD kSize = 788;  // the one size mark Create accepts

    DWORD size;
    DWORD flags;
    HINSTANCE instance;
    char commandLine[256];
    char name[128];       // resource name of icon, cursor, menu, accelerators
    char title[128];      // empty: the name
    char reserved[128];
    char className[128];  // empty: name + "Class"
    LONG width;           // outer size when windowed
    LONG height;
};

class CApplication {
public:
    CApplication() = default;
    virtual ~CApplication() = default;
    CApplication(const CApplication&) = delete;
    CApplication& operator=(const CApplication&) = delete;

    // See Init below; windowClass and createParams replace the filled ones.
    virtual bool Create(const AppSettings* settings, const WNDCLASSA* windowClass, const CREATESTRUCTA* createParams);
    // Fills a settings block (size mark, flags, instance, sizes, the texts
    // given) and calls Create with it.
    virtual bool Init(HINSTANCE instance, const char* title, const char* name, const char* commandLine,
                      DWORD flags, int width, int height);
    // Init with the name as title, no command line, flags 0, default sizes.
    virtual bool InitSimple(HINSTANCE instance, const char* name);
    virtual void Term();
    virtual void Reset();
    // The message loop; 1 on WM_QUIT, 0 when there is no window. While no
    // frame runs (inactive or quitting) it sleeps until the next message.
    virtual int Run();
    // Only the first call acts: asks the window to close and keeps the codes.
    virtual void Quit(int exitCode1, int exitCode2);
    // One frame when active and running.
    virtual void Idle();
    bool IsTicking() const;
    virtual void ReleaseTicker();
    // First taker of WM_COMMAND.
    virtual bool OnCommand(int notifyCode, int commandId, LPARAM lParam);
    virtual bool LoadAccelerators(const char* name);
    // Called on WM_DESTROY after a Quit.
    virtual void OnQuit() {}
    virtual CMainWindow* CreateWindowObject();
    virtual CTicker* CreateTicker();
    virtual void DeleteWindowObject(CMainWindow* window);
    virtual void DeleteTicker(CTicker* ticker);
    virtual void FillWindowClass(WNDCLASSA* windowClass);
    virtual void FillCreateParams(CREATESTRUCTA* createParams);

    void SetActive(bool active) { m_bActive = active; }
    bool IsActive() const { return m_bActive; }
    bool IsRunning() const { return m_bRunning; }
    bool IsQuitRequested() const { return m_bQuitRequested; }
    int GetExitCode1() const { return m_nExitCode1; }
    int GetExitCode2() const { return m_nExitCode2; }
    CMainWindow* GetWindowObject() const { return m_pWindow; }
    CTicker* GetTicker() const { return m_pTicker; }
    HINSTANCE GetInstance() const { return m_hInstance; }
    HACCEL GetAccelerators() const { return m_hAccel; }
    HWND GetMainWindowHandle() const;
    const AppSettings& GetSettings() const { return m_Settings; }

private:
    CMainWindow* m_pWindow = nullptr;
    CTicker* m_pTicker = nullptr;
    HINSTANCE m_hInstance = nullptr;
    HACCEL m_hAccel = nullptr;
    AppSettings m_Settings{};
    WNDCLASSA m_WndClass{};
    CREATESTRUCTA m_CreateParams{};
    bool m_bActive = false;
    bool m_bRunning = false;
    bool m_bQuitRequested = false;
    int m_nExitCode1 = 0;
    int m_nExitCode2 = 0;
};
