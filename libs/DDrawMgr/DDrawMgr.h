// The engine's single owner of DirectDraw: cooperative level, display mode,
// the sorted mode list, and the factory and owner of every surface and
// palette. Beside it
// the error reporter that every DirectDraw call site hands its failures to.
// Depends on platform/ddraw and libs/core (the engine object base).
#pragma once
#include <list>
#include <memory>
#include <vector>

#include "libs/core/EngineObject.h"
#include "platform/ddraw/DDraw.h"

class CDirPal;
class CDirSurf;

// Manager error codes (the first failure of Init is kept).
enum EDDrawMgrError {
    DDMGR_ERROR_NONE = 0,
    DDMGR_ERROR_CREATE = 1001,
    DDMGR_ERROR_COOPERATIVE = 1002,
    DDMGR_ERROR_SETMODE = 1004,
    DDMGR_ERROR_READMODE = 1005,
    DDMGR_ERROR_QUERY = 1007,
};

using DDrawRestoreHandler = bool (*)();

// Held by the engine core in its DirectDraw slot, hence the engine-object base.
class CDDrawMgr : public CEngineObject {
public:
    CDDrawMgr();
    ~CDDrawMgr() override;
    CDDrawMgr(const CDDrawMgr&) = delete;
    CDDrawMgr& operator=(const CDDrawMgr&) = delete;

    // After LeaveScreen the DirectDraw object and its surfaces are kept.
    bool Init(HWND window, GUID* driver, int width, int height, int bpp, DWORD coopFlags);
    using CEngineObject::Init;
    // Destroys every surface (a new surface generation begins) and the
    // DirectDraw object.
    void Shutdown(bool restoreMode);
    // Ends the screen's mode and clipper but keeps the DirectDraw object and
    // every surface, for an Init at the same depth.
    void LeaveScreen(bool restoreMode);
    // Grows each time Shutdown destroys surfaces: a surface taken under an
    // older generation no longer exists.
    static uint32_t GetSurfaceGeneration();
    // The depth a window's surfaces take.
    static int GetDesktopDepth() { return static_cast<int>(IDirectDraw2::DesktopBitCount()); }
    HRESULT SetDisplayMode(int width, int height, int bpp, DWORD refreshRate, DWORD flags);
    bool ReadDisplayFormat();
    void EnumerateModes();

    // Surface factories: a registered surface, or null (a failed one is deleted).
    CDirSurf* CreateImageSurface(const BYTE* data, int format, DWORD size, DWORD caps, DWORD colorKey);
    CDirSurf* CreateSurfaceFromFile(const char* path, DWORD caps, DWORD colorKey);
    CDirSurf* CreateBlankSurface(int width, int height, int bpp, DWORD caps, DWORD colorKey);
    CDirSurf* CreateSysMemSurface(int width, int height, int bpp, DWORD caps, DWORD colorKey);
    // The windowed primary; our stand-in's primary takes the given picture
    // size (0 for the window's client area).
    CDirSurf* CreatePrimaryWithClipper(DWORD caps, DWORD descFlags, DWORD backBufferCount, int width = 0,
                                       int height = 0);
    CDirSurf* CreateFlippingPrimary(DWORD backBufferCount);
    CDirSurf* GetAttachedSurface(CDirSurf* surface, DWORD caps);
    void RegisterSurface(CDirSurf* surface);
    void DestroySurface(CDirSurf* surface);

    // Palette factories: a registered palette, or null (a failed one is deleted).
    CDirPal* CreatePaletteFromFile(const char* path, DWORD caps);
    CDirPal* CreatePaletteFromRgb(const BYTE* rgb, size_t size, DWORD caps);
    CDirPal* CreatePalette(const PALETTEENTRY* entries, DWORD caps);
    CDirPal* CreatePaletteFromDataEnd(const BYTE* data, size_t size, DWORD caps);
    void DestroyPalette(CDirPal* palette);
    size_t GetPaletteCount() const { return m_palettes.size(); }

    // Every failing DirectDraw call comes here with its source file and line.
    static void ReportError(const char* file, int line, HRESULT code);
    static void SetRestoreHandler(DDrawRestoreHandler handler);
    static DDrawRestoreHandler GetRestoreHandler();
    static CDDrawMgr* GetCurrent();

    IDirectDraw2* GetDirectDraw() const { return m_pDD2; }
    int GetDisplayBpp() const { return m_nDisplayBpp; }
    int GetErrorCode() const { return m_nError; }
    bool IsWindowed() const { return m_bWindowed; }
    HWND GetWindow() const { return m_hWindow; }
    const std::vector<DDSURFACEDESC>& GetModes() const { return m_modes; }
    size_t GetSurfaceCount() const { return m_surfaces.size(); }
    void SetShadowOption(bool on) { m_bShadowOption = on; }
    bool GetShadowOption() const { return m_bShadowOption; }
    // The palette the decoders use for an 8-bit display: never filled here.
    const BYTE* GetDecoderPalette() const { return m_bPaletteValid ? m_palette : nullptr; }

private:
    bool FailInit(int code);
    CDirSurf* Keep(std::unique_ptr<CDirSurf> surface, bool created);
    CDirPal* Keep(std::unique_ptr<CDirPal> palette, bool created);
    template <class Load>
    CDirPal* MakePalette(Load load);

    IDirectDraw2* m_pDD2 = nullptr;
    IDirectDraw* m_pDD = nullptr;
    DDCAPS m_driverCaps{};
    DDCAPS m_emulationCaps{};
    std::list<CDirSurf*> m_surfaces;
    std::list<CDirPal*> m_palettes;
    std::vector<DDSURFACEDESC> m_modes;
    int m_nDisplayBpp = 0;
    BYTE m_palette[1024] = {};
    bool m_bPaletteValid = false;
    int m_nError = DDMGR_ERROR_NONE;
    bool m_bWindowed = false;
    HWND m_hWindow = nullptr;
    IDirectDrawClipper* m_pClipper = nullptr;
    bool m_bShadowOption = false;
};

// The reporter's switches, all off in the game: a failing call then shows
// only as its result.
struct DDrawReportSettings {
    bool beep = false;
    void (*callback)(void* context, const char* file, int line, HRESULT code) = nullptr;
    void* context = nullptr;
    bool trace = false;
    bool messageBox = false;
};
DDrawReportSettings& DDrawReporter();
// The symbolic name and text of a code ("Unknown Error Code", "Unknown Error Message").
const char* DDrawErrorName(HRESULT code);
const char* DDrawErrorText(HRESULT code);
