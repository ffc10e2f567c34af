// The engine core: creates, starts in a fixed order, owns and deletes the
// engine's media managers, remembers the window and the start-up flags, and
// switches a running display between full screen and a window.
//
// The managers live in the libraries above this one (graphics, sound), so
// the core holds them by their common base (libs/core/EngineObject.h) in
// named slots. Each manager's library gives the core a factory for its slot;
// a manager's Init reads what it needs (window, size, depth, flags) from the
// core. A slot without a factory stays empty and its start-up step is passed
// over, so IsReady tells whether the engine is complete.
#pragma once
#include <cstdint>

#include "libs/core/EngineObject.h"
#include "platform/win32/Win32Types.h"

// Bits of the flags word given to CEngineCore::Init.
enum EEngineFlags : uint32_t {
    ENGINE_NO_WORK_BUFFER = 0x1,       // the display makes no work-buffer surface
    ENGINE_TWO_BACK_BUFFERS = 0x2,     // two back buffers in the full-screen flip chain
    ENGINE_NO_SOUND = 0x4,             // the sound manager is deleted right after its start-up
    ENGINE_SOUND_REQUIRED = 0x8,       // a failed sound start-up is fatal (error 1009)
    ENGINE_EMULATED_FRONT = 0x10,      // the front buffer uses the emulation-only driver
    ENGINE_LEVEL_FLAG = 0x20,          // the level gets its flag 0x4 at start-up
    ENGINE_ANIM_FLAG = 0x40,           // read by the animation player
    ENGINE_PRIORITY_SOUND = 0x80,      // sound cooperative level 2 (priority) instead of 1
    ENGINE_FIRST_IMAGE_ONLY = 0x100,   // image sets load only their first image
    ENGINE_WINDOWED = 0x200,           // windowed; clear in full screen
    ENGINE_SYSMEM_COPIES = 0x400,      // off-screen surfaces keep a system-memory copy
    ENGINE_PRELOAD_MARKED = 0x800,     // image sets also load the items marked for it
    ENGINE_CAP_LOGIC_TIME = 0x1000,    // sprite logics cap an elapsed time above 100 ms
};

// The managers, in the order the core creates them. Each one's Init runs in
// CEngineCore::Init and reads what it needs from the core: the display
// (ENGINE_MGR_DISPLAY) is made at GetWidth by GetHeight and GetDisplayDepth
// with GetFlags, the level takes GetWidth by GetHeight as its view, the
// sound manager starts on GetWindow at GetSoundCooperativeLevel. The
// DirectDraw manager is created but not started here (the display starts
// it); it takes its shadow option from ENGINE_SYSMEM_COPIES and calls
// GetRestoreHandler after lost surfaces.
enum EEngineManager {
    ENGINE_MGR_DISPLAY,     // CDisplay
    ENGINE_MGR_SPRITES,     // CSpriteMgr
    ENGINE_MGR_OBJECTS,     // CObjectMgr
    ENGINE_MGR_IMAGESETS,   // CImageSetMgr
    ENGINE_MGR_LOGICS,      // CLogicMgr
    ENGINE_MGR_PALETTES,    // CPaletteMgr
    ENGINE_MGR_LEVEL,       // CLevel
    ENGINE_MGR_SOUNDSETS,   // CSoundSetMgr
    ENGINE_MGR_ANIS,        // CAniMgr
    ENGINE_MGR_DDRAW,       // CDDrawMgr
    ENGINE_MGR_SOUND,       // CEngineSndMgr
    ENGINE_MGR_COUNT
};

// The first start-up failure, kept across Init and Term.
enum EEngineError {
    ENGINE_ERROR_NONE = 0,
    ENGINE_ERROR_SPRITES = 1001,
    ENGINE_ERROR_OBJECTS = 1002,
    ENGINE_ERROR_IMAGESETS = 1003,
    ENGINE_ERROR_LOGICS = 1004,
    ENGINE_ERROR_PALETTES = 1005,
    ENGINE_ERROR_ANIS = 1006,
    ENGINE_ERROR_LEVEL = 1007,
    ENGINE_ERROR_DISPLAY = 1008,
    ENGINE_ERROR_SOUND = 1009,
    ENGINE_ERROR_SOUNDSETS = 1010,
};

class CEngineCore;
using EngineManagerFactory = CEngineObject* (*)(CEngineCore& core);
using EngineRestoreHandler = bool (*)();
using EngineLoadProgress = void (*)(CEngineCore& core);

// The window and display side of a mode switch, given by the display's
// library: it keeps the window's style and rectangle and rebuilds the display.
class IEngineScreenModes {
public:
    virtual ~IEngineScreenModes() = default;
    // Keeps the window's state; in full screen makes it a topmost popup
    // without a menu (the start of CEngineCore::Init).
    virtual void Attach(CEngineCore& core) = 0;
    virtual void Detach(CEngineCore& core) = 0;
    // The switches themselves; the core has already set or cleared
    // ENGINE_WINDOWED and raised its busy flag.
    virtual bool ToWindowed(CEngineCore& core) = 0;
    virtual bool ToFullScreen(CEngineCore& core) = 0;
};

class CEngineCore {
public:
    CEngineCore() = default;
    CEngineCore(const CEngineCore&) = delete;
    CEngineCore& operator=(const CEngineCore&) = delete;
    virtual ~CEngineCore();

    // True when the display, sprite, object, image-set and logic managers and
    // the level exist and the display is valid.
    virtual bool IsReady() const;
    // Starts from scratch: creates every manager that has a factory and
    // starts them in order; the first failure ends it (false) and records
    // its code when none is recorded yet. A manager whose factory makes
    // none fails as its start-up would; a slot without a factory is left
    // out (a core of a few managers, as the tests build).
    virtual bool Init(HWND window, int width, int height, int depth, uint32_t flags);
    // Deletes every manager.
    virtual void Term();

    void SetManagerFactory(EEngineManager slot, EngineManagerFactory factory);
    void SetScreenModes(IEngineScreenModes* modes) { m_pScreenModes = modes; }
    CEngineObject* GetManager(EEngineManager slot) const;
    // The manager in its own class, for the library that knows that class.
    template <class T>
    T* GetManagerAs(EEngineManager slot) const { return static_cast<T*>(GetManager(slot)); }

    // The function the display layer calls after lost surfaces; null clears it.
    void SetRestoreHandler(EngineRestoreHandler handler) { m_pfnRestoreHandler = handler; }
    EngineRestoreHandler GetRestoreHandler() const { return m_pfnRestoreHandler; }

    // Display-mode switches; true at once when already in that mode.
    bool SetWindowed();
    bool SetFullScreen();

    // Called once per item by the directory loaders (the loading bar).
    void SetLoadProgress(EngineLoadProgress callback) { m_pfnLoadProgress = callback; }
    void ReportLoadProgress()
    {
        if (m_pfnLoadProgress)
            m_pfnLoadProgress(*this);
    }

    HWND GetWindow() const { return m_hWindow; }
    uint32_t GetFlags() const { return m_nFlags; }
    bool HasFlag(uint32_t flag) const { return (m_nFlags & flag) != 0; }
    bool IsWindowed() const { return HasFlag(ENGINE_WINDOWED); }
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    // The depth asked for at Init, and the one the display is made with
    // (0, the desktop's, in a window).
    int GetRequestedDepth() const { return m_nRequestedDepth; }
    int GetDisplayDepth() const { return IsWindowed() ? 0 : m_nRequestedDepth; }
    // DirectSound cooperative level for the sound manager's start-up.
    int GetSoundCooperativeLevel() const { return HasFlag(ENGINE_PRIORITY_SOUND) ? 2 : 1; }
    int GetErrorCode() const { return m_nErrorCode; }
    // Set while Init or a mode switch runs; drawing is skipped meanwhile.
    bool IsBusy() const { return m_bBusy; }

private:
    // A factory was given for the slot but made no manager.
    bool IsMissing(EEngineManager slot) const { return m_apfnFactories[slot] && !m_apManagers[slot]; }
    bool StartManager(EEngineManager slot, int errorCode);
    bool StartSound();
    void DeleteManager(EEngineManager slot);
    bool Fail(int errorCode);

    CEngineObject* m_apManagers[ENGINE_MGR_COUNT] = {};
    EngineManagerFactory m_apfnFactories[ENGINE_MGR_COUNT] = {};
    IEngineScreenModes* m_pScreenModes = nullptr;
    EngineRestoreHandler m_pfnRestoreHandler = nullptr;
    EngineLoadProgress m_pfnLoadProgress = nullptr;
    HWND m_hWindow = nullptr;
    uint32_t m_nFlags = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nRequestedDepth = 0;
    int m_nErrorCode = ENGINE_ERROR_NONE;
    bool m_bBusy = false;
    bool m_bScreenAttached = false;
};

extern CEngineCore g_EngineCore;
