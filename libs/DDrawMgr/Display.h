// The engine's screen: a front buffer (the primary surface), a back buffer
// that every frame is drawn into, and a work buffer for a static background
// or a saved screen; presenting, copies between them, screen capture,
// restoring lost buffers and rebuilding for a window-mode switch. Also the
// window state kept across the switch, and the engine core's display slots.
// Depends on libs/DDrawMgr (manager, surfaces) and libs/core (engine core).
#pragma once
#include "libs/DDrawMgr/DDrawMgr.h"
#include "libs/DDrawMgr/DirSurf.h"
#include "libs/core/EngineCore.h"

class CRezItem;

// Display error codes, kept in the engine core's first error.
enum EDisplayError {
    DISPLAY_ERROR_FRONT = 2001,
    DISPLAY_ERROR_BACK = 2002,
    DISPLAY_ERROR_WORK = 2003,
    DISPLAY_ERROR_DDRAW = 3001,
    DISPLAY_ERROR_PRIMARY = 3002,
    DISPLAY_ERROR_DDRAW_CODE = 33000,  // plus 1 to 5 for the manager codes 1001 to 1005
    DISPLAY_ERROR_BACK_SIZE = 4001,
    DISPLAY_ERROR_WORK_SIZE = 4002,
    DISPLAY_ERROR_BACK_SURFACE = 4003,
    DISPLAY_ERROR_WORK_SURFACE = 4004,
};

// Buffer kinds (the engine object's id).
enum EBufferKind { BUFFER_FRONT = 0, BUFFER_BACK = 1, BUFFER_WORK = 2, BUFFER_ATTACHED = 99 };

// A work buffer surface in system memory (creation flag).
constexpr DWORD BUFFER_FLAG_SYSMEM = 0x10000;

class CDisplayBuffer : public CEngineObject {
public:
    CDisplayBuffer(CEngineCore* core, int kind) : CEngineObject(core, static_cast<uint32_t>(kind), 0) {}
    bool IsValid() const override;
    void Reset() override { m_nWidth = 0; }
    bool SetSize(int width, int height, int bpp);
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    int GetBpp() const { return m_nBpp; }
    const RECT& GetRect() const { return m_rect; }
    CDirSurf* GetSurface() const { return m_pSurface; }
    int Kind() const { return static_cast<int>(GetId()); }
    // Records the display's first error.
    static void SetError(int code);

protected:
    CDDrawMgr* Mgr() const;

    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nBpp = 0;
    RECT m_rect{0, 0, 0, 0};
    CDirSurf* m_pSurface = nullptr;
};

class CFrontBuffer : public CDisplayBuffer {
public:
    explicit CFrontBuffer(CEngineCore* core) : CDisplayBuffer(core, BUFFER_FRONT) {}
    bool Create(int width, int height, int bpp);
    bool Present(CDisplayBuffer* back);
    bool PresentBuffer(CDisplayBuffer* buffer);
    bool PresentRect(CDisplayBuffer* buffer, const RECT& rect);
    bool Restore();
    bool IsFullScreen() const;

private:
    friend class CDisplay;
    // Through CDisplay::ChangeMode, which moves the back buffer to the new chain.
    bool ChangeMode(int width, int height, int bpp);
};

class CBackBuffer : public CDisplayBuffer {
public:
    CBackBuffer(CEngineCore* core, int kind) : CDisplayBuffer(core, kind) {}
    ~CBackBuffer() override { Release(); }
    void Release();
    bool Create(int width, int height, int bpp, DWORD flags, CFrontBuffer* front);
    bool Resize(int width, int height, int bpp, CFrontBuffer* front);
    void AttachSurface(CDirSurf* surface);
    bool LoadFromRezItem(CRezItem* item);
    bool LoadFromFile(const char* path);
    bool Restore();

private:
    bool MakeSurface(CFrontBuffer* front, bool systemMemory);
    bool m_bOwnsSurface = false;
};

class CDisplay : public CEngineObject {
public:
    explicit CDisplay(CEngineCore* core) : CEngineObject(core, 0, 0) {}
    ~CDisplay() override { Release(); }
    // Creates the buffers at the core's size and depth.
    bool Init() override { return m_pCore && Create(m_pCore->GetWidth(), m_pCore->GetHeight(), m_pCore->GetDisplayDepth(), m_pCore->GetFlags()); }
    bool IsValid() const override { return m_pFront && m_pBack && m_pWork; }
    int Type() const override { return 15; }

    bool Create(int width, int height, int bpp, uint32_t engineFlags);
    void Release();
    bool Present();
    bool Clear(DWORD color);
    bool ClearAllBuffers(DWORD color);
    bool SaveBackToWork();
    bool RestoreBackFromWork();
    bool CaptureScreen(CDisplayBuffer* buffer);
    bool CaptureScreenToWork();
    bool LoadBufferFromRez(CRezItem* item, int which);
    bool RestoreLost();
    // Full screen at another size or depth: a new flip chain, the back
    // buffer on it and the work buffer at the new size.
    bool ChangeMode(int width, int height, int bpp);
    // Made again for the engine's current window mode; the images keep
    // their surfaces when the depth stays.
    bool Rebuild(int width, int height, int bpp);
    bool SwitchToWindowed();

    CFrontBuffer* GetFront() const { return m_pFront; }
    CBackBuffer* GetBack() const { return m_pBack; }
    CBackBuffer* GetWork() const { return m_pWork; }

private:
    static bool CopyWhole(CDisplayBuffer* from, CDisplayBuffer* to);
    CFrontBuffer* m_pFront = nullptr;
    CBackBuffer* m_pBack = nullptr;
    CBackBuffer* m_pWork = nullptr;
};

// The window's state across a switch. Our windows have no styles or menus to
// change: SDL's desktop full screen (set by the DirectDraw level) does it.
class CWindowState {
public:
    bool Init(HWND window, int width, int height);
    void Term() { *this = CWindowState(); }
    void Reset() { Term(); }
    void SaveWindowRect() {}
    void EnterFullScreen();
    void LeaveFullScreen();
    bool IsFullScreen() const { return m_bFullScreen; }

private:
    bool m_bValid = false;
    HWND m_hWindow = nullptr;
    bool m_bFullScreen = false;
    int m_nScreenWidth = 0;
    int m_nScreenHeight = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
};

// Gives the engine core its display and DirectDraw managers and the window
// side of its mode switches.
void RegisterDisplayManagers(CEngineCore& core);
// Starts the engine core with its display at 800 by 600 or the size given:
// full screen at the depth asked for; a refused 32 bits tries 16 bits full
// screen, then 16 bits in a window (the log says so). A window (flag
// ENGINE_WINDOWED) or 16 bits gets one try. The desktop's depth follows the
// depth asked for, so a game set to 16 bits draws 16-bit surfaces in a window
// too. False when the last try failed; the caller reports it.
bool StartEngineDisplay(CEngineCore& core, HWND window, int width, int height, int depth, uint32_t flags);

// The first display error since start (or the last reset), 0 for none.
int GetDisplayError();
void ResetDisplayError();
// The display of the core, or null.
CDisplay* GetDisplay(CEngineCore& core);
