/*
 * Owns the DirectDraw objects of the screen, the surfaces and palettes made from them, and the
 * reporting of DirectDraw errors. Init creates the objects, sets the cooperative level and, when
 * asked, the display mode; the create functions need it to have succeeded. Each of them builds a
 * wrapper, lets it load or create itself, and hands it to Keep, which puts it in the manager's
 * list or discards it. Callers get plain pointers that stay the manager's property until the
 * matching destroy call. Shutdown ends the surfaces and the DirectDraw objects, while palettes
 * last until the destructor.
 */
#include "libs/DDrawMgr/DDrawMgr.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "libs/DDrawMgr/DirPal.h"
#include "libs/DDrawMgr/DirSurf.h"
#include "libs/DDrawMgr/ImageDecoders.h"
#include "libs/core/EngineCore.h"
#include "libs/core/LogFile.h"
#include "platform/win32/MessageBox.h"

// A macro and not a function, so that __LINE__ is the line of the failing call.
#define REPORT(code) CDDrawMgr::ReportError("Ddrawmgr", __LINE__, (code))

namespace {

// The manager whose Init last succeeded, until its own Shutdown clears it.
CDDrawMgr* g_pCurrent = nullptr;
// Goes up when Shutdown deletes surfaces, so a holder of surface pointers can compare it with the
// number it noted and tell that they are gone.
uint32_t g_nSurfaceGeneration = 1;
DDrawRestoreHandler g_pfnRestoreHandler = nullptr;

// A null text means the code has a name but no description; DDrawErrorText then answers "No
// message".
struct SErrorName {
    HRESULT code;
    const char* name;
    const char* text;
};

const SErrorName kErrors[] = {
    {DD_OK, "DD_OK", "No error"},
    {DDERR_UNSUPPORTED, "DDERR_UNSUPPORTED", "Action not supported"},
    {DDERR_GENERIC, "DDERR_GENERIC", "Generic failure"},
    {DDERR_OUTOFMEMORY, "DDERR_OUTOFMEMORY", nullptr},
    {DDERR_INVALIDPARAMS, "DDERR_INVALIDPARAMS", nullptr},
    {DDERR_INVALIDCAPS, "DDERR_INVALIDCAPS", "One or more of the caps bits passed to the callback are incorrect"},
    {DDERR_INVALIDMODE, "DDERR_INVALIDMODE", nullptr},
    {DDERR_INVALIDOBJECT, "DDERR_INVALIDOBJECT", nullptr},
    {DDERR_INVALIDPIXELFORMAT, "DDERR_INVALIDPIXELFORMAT", "Pixel format was invalid as specified."},
    {DDERR_INVALIDRECT, "DDERR_INVALIDRECT", nullptr},
    {DDERR_LOCKEDSURFACES, "DDERR_LOCKEDSURFACES", nullptr},
    {DDERR_NO3D, "DDERR_NO3D", nullptr},
    {DDERR_NOALPHAHW, "DDERR_NOALPHAHW", nullptr},
    {DDERR_NOCOLORCONVHW, "DDERR_NOCOLORCONVHW", nullptr},
    {DDERR_NOCOOPERATIVELEVELSET, "DDERR_NOCOOPERATIVELEVELSET",
     "Create function called without DirectDraw object method SetCooperativeLevel being called"},
    {DDERR_NOEXCLUSIVEMODE, "DDERR_NOEXCLUSIVEMODE", nullptr},
    {DDERR_NOGDI, "DDERR_NOGDI", "There is no GDI present"},
    {DDERR_NOMIRRORHW, "DDERR_NOMIRRORHW",
     "Operation could not be carried out because there is no hardware present or available."},
    {DDERR_NOTFOUND, "DDERR_NOTFOUND", "Request item was not found"},
    {DDERR_NOOVERLAYHW, "DDERR_NOOVERLAYHW", nullptr},
    {DDERR_NORASTEROPHW, "DDERR_NORASTEROPHW", nullptr},
    {DDERR_NOROTATEHW, "DDERR_NOROTATEHW", nullptr},
    {DDERR_NOSTRETCHHW, "DDERR_NOSTRETCHHW", nullptr},
    {DDERR_NOT8BITCOLOR, "DDERR_NOT8BITCOLOR", nullptr},
    {DDERR_NOTEXTUREHW, "DDERR_NOTEXTUREHW", nullptr},
    {DDERR_NOVSYNCHW, "DDERR_NOVSYNCHW", nullptr},
    {DDERR_NOZBUFFERHW, "DDERR_NOZBUFFERHW", nullptr},
    {DDERR_OUTOFCAPS, "DDERR_OUTOFCAPS", nullptr},
    {DDERR_OUTOFVIDEOMEMORY, "DDERR_OUTOFVIDEOMEMORY", nullptr},
    {DDERR_PALETTEBUSY, "DDERR_PALETTEBUSY", nullptr},
    {DDERR_SURFACEBUSY, "DDERR_SURFACEBUSY", nullptr},
    {DDERR_SURFACEISOBSCURED, "DDERR_SURFACEISOBSCURED", nullptr},
    {DDERR_SURFACELOST, "DDERR_SURFACELOST", nullptr},
    {DDERR_SURFACENOTATTACHED, "DDERR_SURFACENOTATTACHED", "The requested surface is not attached"},
    {DDERR_TOOBIGSIZE, "DDERR_TOOBIGSIZE", nullptr},
    {DDERR_TOOBIGWIDTH, "DDERR_TOOBIGWIDTH", nullptr},
    {DDERR_VERTICALBLANKINPROGRESS, "DDERR_VERTICALBLANKINPROGRESS", nullptr},
    {DDERR_WASSTILLDRAWING, "DDERR_WASTILLDRAWING",
     "The previous Blt which is transfering information to or from this Surface is incomplete"},
    {DDERR_XALIGN, "DDERR_XALIGN", "Rectangle provided was not horizontally aligned on a DWORD boundary"},
    {DDERR_DIRECTDRAWALREADYCREATED, "DDERR_DIRECTDRAWALREADYCREATED", nullptr},
    {DDERR_NODIRECTDRAWHW, "DDERR_NODIRECTDRAWHW", nullptr},
    {DDERR_PRIMARYSURFACEALREADYEXISTS, "DDERR_PRIMARYSURFACEALREADYEXISTS",
     "This process already has created a primary surface"},
    {DDERR_HWNDSUBCLASSED, "DDERR_HWNDSUBCLASSED", nullptr},
    {DDERR_HWNDALREADYSET, "DDERR_HWNDALREADYSET", nullptr},
    {DDERR_NOPALETTEHW, "DDERR_NOPALETTEHW", "No hardware support for 16 or 256 color palettes"},
    {DDERR_EXCLUSIVEMODEALREADYSET, "DDERR_EXCLUSIVEMODEALREADYSET", nullptr},
    {DDERR_NOTFLIPPABLE, "DDERR_NOTFLIPPABLE", "An attempt has been made to flip a surface that is not flippable."},
    {DDERR_NOTLOCKED, "DDERR_NOTLOCKED", nullptr},
    {DDERR_WRONGMODE, "DDERR_WRONGMODE",
     "This surface can not be restored because it was created in a different mode."},
};

// Returns nullptr for a code outside the table, which the two public functions turn into their
// "Unknown" strings.
const SErrorName* FindError(HRESULT code)
{
    for (const SErrorName& e : kErrors)
        if (e.code == code)
            return &e;
    return nullptr;
}

// The description is copied because it belongs to DirectDraw and is valid only during the
// callback. DDENUMRET_OK asks for the next mode.
HRESULT CALLBACK_EnumMode(DDSURFACEDESC* desc, void* context)
{
    static_cast<std::vector<DDSURFACEDESC>*>(context)->push_back(*desc);
    return DDENUMRET_OK;
}

// Orders by width, then height, then colour depth: 640x480x16 comes before 640x480x32, and both
// before 800x600x16.
bool ModeLess(const DDSURFACEDESC& a, const DDSURFACEDESC& b)
{
    if (a.dwWidth != b.dwWidth)
        return a.dwWidth < b.dwWidth;
    if (a.dwHeight != b.dwHeight)
        return a.dwHeight < b.dwHeight;
    return a.ddpfPixelFormat.dwRGBBitCount < b.ddpfPixelFormat.dwRGBBitCount;
}

}  // namespace

// Returned by reference, so a change made by a caller holds for every later report. The local
// static is built on first use, whichever file calls first.
DDrawReportSettings& DDrawReporter()
{
    static DDrawReportSettings settings;
    return settings;
}

const char* DDrawErrorName(HRESULT code)
{
    const SErrorName* e = FindError(code);
    return e ? e->name : "Unknown Error Code";
}

const char* DDrawErrorText(HRESULT code)
{
    const SErrorName* e = FindError(code);
    return e ? (e->text ? e->text : "No message") : "Unknown Error Message";
}

// Sends one error to each output switched on in the settings: beep, callback, debug trace and
// message box. It only reports; the caller still has to handle the failure.
void CDDrawMgr::ReportError(const char* file, int line, HRESULT code)
{
    const DDrawReportSettings& s = DDrawReporter();
    if (s.beep)
        MessageBeep(MB_ICONEXCLAMATION);
    if (s.callback)
        s.callback(s.context, file, line, code);
    // The text is built only for the trace and the message box, so the work ends here when both
    // are off.
    if (!s.trace && !s.messageBox)
        return;
    // The low 16 bits are the code number within DirectDraw's range: DDERR_SURFACELOST,
    // 0x887601C2, is shown as 450.
    const int number = static_cast<int>(static_cast<DWORD>(code) & 0xFFFF);
    char text[1024];
    // Without a file name or with a line below 1, the message leaves the place out.
    const bool where = file && line >= 1;
    if (s.trace) {
        if (where)
            std::snprintf(text, sizeof(text), "%s, line %i: %s (%i) - %s\n", file, line, DDrawErrorName(code), number,
                          DDrawErrorText(code));
        else
            std::snprintf(text, sizeof(text), "%s (%i) - %s\n", DDrawErrorName(code), number, DDrawErrorText(code));
        // Passed as an argument and not as the format, so a percent sign in the text is printed as
        // it stands.
        DebugPrintf("%s", text);
    }
    if (s.messageBox) {
        if (where)
            std::snprintf(text, sizeof(text), "%s, line %i\n\n%s (%i)\n\n%s", file, line, DDrawErrorName(code), number,
                          DDrawErrorText(code));
        else
            std::snprintf(text, sizeof(text), "%s (%i)\n\n%s", DDrawErrorName(code), number, DDrawErrorText(code));
        MessageBoxA(nullptr, text, "DirectDrawMgr", MB_ICONEXCLAMATION);
    }
}

void CDDrawMgr::SetRestoreHandler(DDrawRestoreHandler handler) { g_pfnRestoreHandler = handler; }

// The handler set here wins over the engine core's; the result is nullptr when neither exists.
DDrawRestoreHandler CDDrawMgr::GetRestoreHandler()
{
    // The engine core keeps the game's handler too; either one serves.
    if (g_pfnRestoreHandler)
        return g_pfnRestoreHandler;
    return (g_pCurrent && g_pCurrent->GetCore()) ? g_pCurrent->GetCore()->GetRestoreHandler() : nullptr;
}

CDDrawMgr* CDDrawMgr::GetCurrent() { return g_pCurrent; }

CDDrawMgr::CDDrawMgr() = default;

CDDrawMgr::~CDDrawMgr()
{
    // Runs first so that the surfaces are gone before the palettes are deleted; it also restores
    // the display mode.
    Shutdown(true);
    // Palettes outlive a shutdown for a mode switch: their owners keep them.
    for (CDirPal* palette : m_palettes)
        delete palette;
}

// Keeps only the first error, which is the most exact one: when SetDisplayMode has already noted
// DDMGR_ERROR_READMODE, the DDMGR_ERROR_SETMODE that Init adds afterwards does not replace it.
// Returns false so that callers can return its result directly.
bool CDDrawMgr::FailInit(int code)
{
    if (m_nError == DDMGR_ERROR_NONE)
        m_nError = code;
    return false;
}

// Can be called again after LeaveScreen to take the screen back with the same objects. A width or
// height below 1 leaves the display mode alone. On failure the objects made so far stay until
// Shutdown, and this manager does not become the current one.
bool CDDrawMgr::Init(HWND window, GUID* driver, int width, int height, int bpp, DWORD coopFlags)
{
    m_hWindow = window;
    // CreatePrimaryWithClipper reads this later to decide whether the primary needs a clipper.
    m_bWindowed = !(coopFlags & DDSCL_FULLSCREEN);
    HRESULT hr = DD_OK;
    // A screen left by LeaveScreen keeps its DirectDraw object and surfaces.
    if (!m_pDD2) {
        hr = DirectDrawCreate(driver, &m_pDD, nullptr);
        if (FAILED(hr)) {
            REPORT(hr);
            return FailInit(DDMGR_ERROR_CREATE);
        }
        hr = m_pDD->QueryInterface(&m_pDD2);
        if (FAILED(hr)) {
            REPORT(hr);
            return FailInit(DDMGR_ERROR_QUERY);
        }
    }
    // DirectDraw wants the cooperative level set before a mode change or the creation of surfaces,
    // so this precedes both.
    hr = m_pDD2->SetCooperativeLevel(window, coopFlags);
    if (FAILED(hr)) {
        REPORT(hr);
        return FailInit(DDMGR_ERROR_COOPERATIVE);
    }
    // DirectDraw reads dwSize to learn the layout of the structure it fills, so both are set
    // before GetCaps. A failure there is reported but does not stop Init.
    m_driverCaps.dwSize = m_emulationCaps.dwSize = 364;
    hr = m_pDD2->GetCaps(&m_driverCaps, &m_emulationCaps);
    if (FAILED(hr))
        REPORT(hr);
    m_bPaletteValid = false;
    EnumerateModes();
    if (width >= 1 && height >= 1) {
        if (FAILED(SetDisplayMode(width, height, bpp, 0, 0)))
            return FailInit(DDMGR_ERROR_SETMODE);
        m_nDisplayBpp = bpp;
    }
    // With no depth asked for, the display's own is used; this also replaces the 0 stored just
    // above when a size was given with bpp 0.
    if (bpp == 0) {
        DDSURFACEDESC desc{};
        desc.dwSize = sizeof(desc);
        if (SUCCEEDED(m_pDD2->GetDisplayMode(&desc)))
            m_nDisplayBpp = static_cast<int>(desc.ddpfPixelFormat.dwRGBBitCount);
    }
    // Reached only when every required step has worked, so GetCurrent does not return a manager
    // whose first Init failed.
    g_pCurrent = this;
    return true;
}

// Succeeds only if the new mode's pixel format could be read as well, since the channel masks must
// match the mode in use. Either failure is noted through FailInit, and the mode may already have
// changed when E_FAIL is returned.
HRESULT CDDrawMgr::SetDisplayMode(int width, int height, int bpp, DWORD refreshRate, DWORD flags)
{
    if (!m_pDD2)
        return DDERR_INVALIDOBJECT;
    HRESULT hr = m_pDD2->SetDisplayMode(static_cast<DWORD>(width), static_cast<DWORD>(height), static_cast<DWORD>(bpp),
                                        refreshRate, flags);
    if (FAILED(hr)) {
        REPORT(hr);
        FailInit(DDMGR_ERROR_SETMODE);
        return hr;
    }
    if (!ReadDisplayFormat()) {
        FailInit(DDMGR_ERROR_READMODE);
        return E_FAIL;
    }
    return DD_OK;
}

// Passes the display's red, green and blue masks to SetChannelFormat. In a 5-6-5 mode, for
// example, they are 0xF800, 0x07E0 and 0x001F.
bool CDDrawMgr::ReadDisplayFormat()
{
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof(desc);
    HRESULT hr = m_pDD2 ? m_pDD2->GetDisplayMode(&desc) : DDERR_INVALIDOBJECT;
    if (FAILED(hr)) {
        REPORT(hr);
        return false;
    }
    SetChannelFormat(desc.ddpfPixelFormat.dwRBitMask, desc.ddpfPixelFormat.dwGBitMask, desc.ddpfPixelFormat.dwBBitMask);
    return true;
}

// Fills m_modes afresh from the driver. If the enumeration fails, the error is reported and the
// list holds whatever was collected until then, possibly nothing.
void CDDrawMgr::EnumerateModes()
{
    m_modes.clear();
    std::vector<DDSURFACEDESC> offered;
    HRESULT hr = m_pDD2 ? m_pDD2->EnumDisplayModes(0, nullptr, &offered, CALLBACK_EnumMode) : DDERR_INVALIDOBJECT;
    if (FAILED(hr))
        REPORT(hr);
    m_modes = std::move(offered);
    // Stable, so modes equal in size and depth keep the driver's order.
    std::stable_sort(m_modes.begin(), m_modes.end(), ModeLess);
}

uint32_t CDDrawMgr::GetSurfaceGeneration() { return g_nSurfaceGeneration; }

// Gives up the mode list and the clipper but keeps the DirectDraw objects, surfaces and palettes,
// so that a later Init can go on with them. Shutdown uses it as its first step.
void CDDrawMgr::LeaveScreen(bool restoreMode)
{
    if (restoreMode && m_pDD2)
        m_pDD2->RestoreDisplayMode();
    m_modes.clear();
    if (m_pClipper) {
        m_pClipper->Release();
        m_pClipper = nullptr;
    }
}

// Deletes the surfaces before releasing the DirectDraw objects they were made from. Each pointer
// is cleared once released, so a second call, such as the destructor's, finds nothing left to
// release.
void CDDrawMgr::Shutdown(bool restoreMode)
{
    LeaveScreen(restoreMode);
    // Raised only when there are surfaces to delete, so an empty shutdown does not make holders
    // reload.
    if (!m_surfaces.empty())
        ++g_nSurfaceGeneration;
    while (!m_surfaces.empty()) {
        CDirSurf* surface = m_surfaces.front();
        // Taken off the list before the delete, so the list never holds a dead surface.
        m_surfaces.pop_front();
        delete surface;
    }
    // Another manager may have become current since, and it must stay so.
    if (g_pCurrent == this)
        g_pCurrent = nullptr;
    if (m_pDD2) {
        m_pDD2->Release();
        m_pDD2 = nullptr;
    }
    if (m_pDD) {
        m_pDD->Release();
        m_pDD = nullptr;
    }
}

// Takes ownership. The surface remembers its place in the list, which lets DestroySurface remove
// it without a search; the container must therefore keep iterators valid through other insertions
// and removals, as std::list does.
void CDDrawMgr::RegisterSurface(CDirSurf* surface)
{
    m_surfaces.push_back(surface);
    surface->m_listPosition = std::prev(m_surfaces.end());
}

// The surface must be in this manager's list, because its stored position is used unchecked. The
// generation does not change, so the caller must drop its own copies of the pointer.
void CDDrawMgr::DestroySurface(CDirSurf* surface)
{
    if (!surface)
        return;
    m_surfaces.erase(surface->m_listPosition);
    delete surface;
}

// The one way from a finished wrapper to a listed surface. When created is false, the unique_ptr
// deletes the wrapper on return and the caller gets nullptr.
CDirSurf* CDDrawMgr::Keep(std::unique_ptr<CDirSurf> surface, bool created)
{
    if (!created)
        return nullptr;
    CDirSurf* kept = surface.release();
    RegisterSurface(kept);
    return kept;
}

CDirSurf* CDDrawMgr::CreateImageSurface(const BYTE* data, int format, DWORD size, DWORD caps, DWORD colorKey)
{
    auto surface = std::make_unique<CDirSurfImage>();
    // Stored in a variable first because the order in which arguments are evaluated is not fixed:
    // inside the call to Keep, the move could come before the load.
    const bool created = surface->LoadFromMemory(this, data, format, size, caps, colorKey);
    return Keep(std::move(surface), created);
}

CDirSurf* CDDrawMgr::CreateSurfaceFromFile(const char* path, DWORD caps, DWORD colorKey)
{
    auto surface = std::make_unique<CDirSurfImage>();
    const bool created = surface->LoadFromFile(this, path, caps, colorKey);
    return Keep(std::move(surface), created);
}

// A bpp of 0 means the display's depth, so m_nDisplayBpp must be known by then.
CDirSurf* CDDrawMgr::CreateBlankSurface(int width, int height, int bpp, DWORD caps, DWORD colorKey)
{
    auto surface = std::make_unique<CDirSurfImage>();
    const bool created = surface->CreateBlank(this, width, height, bpp ? bpp : m_nDisplayBpp, caps, colorKey);
    return Keep(std::move(surface), created);
}

// Adds the two caps to those given, so the surface is placed in system memory and not in video
// memory.
CDirSurf* CDDrawMgr::CreateSysMemSurface(int width, int height, int bpp, DWORD caps, DWORD colorKey)
{
    return CreateBlankSurface(width, height, bpp, caps | DDSCAPS_SYSTEMMEMORY | DDSCAPS_OFFSCREENPLAIN, colorKey);
}

// Creates the primary surface and, in windowed mode, ties its drawing to the visible part of the
// window. The clipper is a member, released by LeaveScreen.
CDirSurf* CDDrawMgr::CreatePrimaryWithClipper(DWORD caps, DWORD descFlags, DWORD backBufferCount, int width,
                                               int height)
{
    auto surface = std::make_unique<CDirSurfPrimary>();
    if (!surface->CreatePrimary(this, caps, descFlags, backBufferCount, width, height))
        return nullptr;
    m_nDisplayBpp = surface->GetBpp();
    // A clipper from an earlier primary is released first, as CreateClipper would overwrite the
    // pointer and leak it.
    if (m_pClipper) {
        m_pClipper->Release();
        m_pClipper = nullptr;
    }
    // The clipper binds the primary to the window; its failures do not matter.
    if (m_bWindowed && SUCCEEDED(m_pDD2->CreateClipper(0, &m_pClipper, nullptr))) {
        m_pClipper->SetHWnd(0, m_hWindow);
        surface->GetSurface()->SetClipper(m_pClipper);
    }
    return Keep(std::move(surface), true);
}

// Makes a primary with one or two back buffers: a request for 0 gives 1 and one for 5 gives 2. No
// clipper is attached here, unlike in CreatePrimaryWithClipper.
CDirSurf* CDDrawMgr::CreateFlippingPrimary(DWORD backBufferCount)
{
    auto surface = std::make_unique<CDirSurfPrimary>();
    if (!surface->CreatePrimary(this, DDSCAPS_FLIP | DDSCAPS_COMPLEX, DDSD_CAPS | DDSD_BACKBUFFERCOUNT,
                                std::clamp<DWORD>(backBufferCount, 1, 2)))
        return nullptr;
    m_nDisplayBpp = surface->GetBpp();
    return Keep(std::move(surface), true);
}

// Finds a surface attached to the given one by its caps, such as the back buffer of a flipping
// primary. Each successful call adds a new wrapper to the list, so the result is best kept and not
// asked for every frame.
CDirSurf* CDDrawMgr::GetAttachedSurface(CDirSurf* surface, DWORD caps)
{
    if (!surface || !surface->GetSurface())
        return nullptr;
    DDSCAPS wanted{caps};
    IDirectDrawSurface3* attached = nullptr;
    HRESULT hr = surface->GetSurface()->GetAttachedSurface(&wanted, &attached);
    if (FAILED(hr)) {
        REPORT(hr);
        return nullptr;
    }
    auto wrapped = std::make_unique<CDirSurf>();
    wrapped->Attach(attached);
    return Keep(std::move(wrapped), true);
}

// Does for palettes what the other Keep does for surfaces, with a list of their own that Shutdown
// does not touch.
CDirPal* CDDrawMgr::Keep(std::unique_ptr<CDirPal> palette, bool created)
{
    if (!created)
        return nullptr;
    CDirPal* kept = palette.release();
    m_palettes.push_back(kept);
    kept->m_listPosition = std::prev(m_palettes.end());
    return kept;
}

// Holds the steps shared by the four palette functions: load gets an empty CDirPal and returns
// whether it could fill it. The lambdas may capture by reference because load runs before this
// returns.
template <class Load>
CDirPal* CDDrawMgr::MakePalette(Load load)
{
    auto palette = std::make_unique<CDirPal>();
    const bool created = load(*palette);
    return Keep(std::move(palette), created);
}

CDirPal* CDDrawMgr::CreatePaletteFromFile(const char* path, DWORD caps)
{
    return MakePalette([&](CDirPal& p) { return p.LoadFile(m_pDD2, path, caps); });
}

CDirPal* CDDrawMgr::CreatePaletteFromRgb(const BYTE* rgb, size_t size, DWORD caps)
{
    return MakePalette([&](CDirPal& p) { return p.CreateFromRgb(m_pDD2, rgb, size, caps); });
}

CDirPal* CDDrawMgr::CreatePalette(const PALETTEENTRY* entries, DWORD caps)
{
    return MakePalette([&](CDirPal& p) { return p.Create(m_pDD2, entries, caps); });
}

CDirPal* CDDrawMgr::CreatePaletteFromDataEnd(const BYTE* data, size_t size, DWORD caps)
{
    return MakePalette([&](CDirPal& p) { return p.CreateFromDataEnd(m_pDD2, data, size, caps); });
}

// The palette must be in this manager's list, since its stored position is used to remove it. Null
// is ignored.
void CDDrawMgr::DestroyPalette(CDirPal* palette)
{
    if (!palette)
        return;
    m_palettes.erase(palette->m_listPosition);
    delete palette;
}
