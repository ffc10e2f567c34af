// The one main window: its procedure turns each window message into a call
// of a virtual handler; by default commands go to the application, then the
// window, then the ticker, and paint and keyboard messages go to the ticker.
// Depends on the platform's windows and message queue.
#pragma once
#include "platform/win32/Messages.h"
#include "platform/win32/Window.h"

class CApplication;
class CTicker;

class CMainWindow {
public:
    CMainWindow() = default;
    virtual ~CMainWindow();
    CMainWindow(const CMainWindow&) = delete;
    CMainWindow& operator=(const CMainWindow&) = delete;

    // False without parameters or application, or while another window
    // object is registered; registers this one, creates the window and
    // shows it with showCommand.
    virtual bool Create(const CREATESTRUCTA* params, CApplication* application, int showCommand);
    // Destroys the window when it still exists, then Reset.
    virtual void Destroy();
    // Clears the fields and the registration.
    virtual void Reset();

    // Asked before every message; true = handled (the procedure returns 0).
    virtual bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    virtual bool HandleCommand(int notifyCode, int commandId, LPARAM lParam);
    virtual bool OnCreate(LPARAM createStruct);
    virtual bool OnClose();
    virtual bool OnMove(int x, int y);
    virtual bool OnSize(WPARAM type, int width, int height);
    virtual bool OnPaint();
    virtual bool OnChar(WPARAM charCode, LPARAM flags);
    virtual bool OnImeChar(WPARAM charCode, LPARAM flags);
    virtual bool OnImeComposition(HWND hwnd, WPARAM wParam, LPARAM lParam);
    virtual bool OnUniChar(WPARAM charCode, LPARAM flags);
    virtual bool OnKeyDown(WPARAM virtualKey, LPARAM flags);
    virtual bool OnKeyUp(WPARAM virtualKey, LPARAM flags);
    virtual bool OnSysKeyDown(WPARAM virtualKey, LPARAM flags);
    virtual bool OnSysCommand(WPARAM command);
    virtual bool OnActivateApp(WPARAM active, LPARAM threadId);
    virtual bool OnDestroy();
    virtual bool OnLButtonDown(WPARAM keys, int x, int y);
    virtual bool OnRButtonDown(WPARAM keys, int x, int y);
    virtual bool OnLButtonUp(WPARAM keys, int x, int y);
    virtual bool OnRButtonUp(WPARAM keys, int x, int y);
    virtual bool OnMouseMove(WPARAM keys, int x, int y);
    virtual bool OnLButtonDblClk(WPARAM keys, int x, int y);
    virtual bool OnRButtonDblClk(WPARAM keys, int x, int y);
    virtual bool OnCommand(WPARAM wParam, LPARAM lParam);

    // Removes up to count queued messages of this number, stopping at the
    // first miss.
    void FlushMessages(UINT message, int count);

    HWND GetHandle() const { return m_hWnd; }
    CApplication* GetApplication() const { return m_pApplication; }
    CTicker* GetTicker() const { return m_pTicker; }
    bool IsClosing() const { return m_bClosing; }

    // The registered window object, the procedure's only way to find it.
    static CMainWindow* GetInstance();
    // The procedure of the engine's window class.
    static LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

private:
    // The message to its handler; true = handled.
    bool Route(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_hWnd = nullptr;
    CApplication* m_pApplication = nullptr;
    CTicker* m_pTicker = nullptr;
    bool m_bClosing = false;
};
