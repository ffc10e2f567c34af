/*
 * Puts the engine's picture on the screen through DirectDraw, in a window or full screen. A front
 * buffer holds the primary surface, a back buffer is filled and then presented, and a work buffer
 * can keep a copy of the back buffer. The buffers get their surfaces from the surface manager,
 * which they look up through the core, and the front buffer is made first because the full-screen
 * back buffer is attached to its flip chain. Mode switches from the core arrive through a
 * screen-modes object, which rebuilds the display and then updates the window state. Failures go
 * into one shared error code that keeps the first one reported.
 */
#include "libs/DDrawMgr/Display.h"

#include "libs/DDrawMgr/ImageDecoders.h"
#include "libs/core/LogFile.h"
#include "libs/rez/RezMgr.h"
#include "platform/win32/Window.h"

namespace {

// Holds the first failure since the last reset; 0 means none.
int g_nDisplayError = 0;

// The window side of the engine core's mode switches.
class CDisplayScreenModes : public IEngineScreenModes {
public:
    void Attach(CEngineCore& core) override
    {
        m_state.Init(core.GetWindow(), core.GetWidth(), core.GetHeight());
        if (!core.IsWindowed())
            m_state.EnterFullScreen();
    }
    void Detach(CEngineCore&) override { m_state.Term(); }
    // Rebuild and Create read the windowed flag from the core, so the core must already carry the
    // new mode when this is called.
    bool ToWindowed(CEngineCore& core) override
    {
        CDisplay* display = GetDisplay(core);
        if (!display)
            return false;
        // The window stays hidden while the surfaces are torn down and made again; LeaveFullScreen
        // shows it once that has worked.
        ShowWindow(core.GetWindow(), SW_HIDE);
        if (!display->SwitchToWindowed())
            return false;
        m_state.LeaveFullScreen();
        // Comes after the window is shown, so the fresh back buffer is presented to a visible
        // client area.
        display->Clear(0);
        return true;
    }
    bool ToFullScreen(CEngineCore& core) override
    {
        CDisplay* display = GetDisplay(core);
        if (!display || !display->GetFront())
            return false;
        // Has to come before the window is hidden and the mode changes, while the rectangle is
        // still that of the normal window.
        m_state.SaveWindowRect();
        // The size is read now because Rebuild deletes this front buffer.
        const int width = display->GetFront()->GetWidth();
        const int height = display->GetFront()->GetHeight();
        ShowWindow(core.GetWindow(), SW_HIDE);
        // Uses the depth requested from the core, since the front buffer's own depth in a window
        // is whatever its primary surface reported.
        if (!display->Rebuild(width, height, core.GetRequestedDepth()))
            return false;
        m_state.EnterFullScreen();
        return true;
    }

private:
    CWindowState m_state;
};

// Static lifetime, because its address is handed to the core. It carries one window state, so it
// serves one window at a time.
CDisplayScreenModes g_ScreenModes;

CEngineObject* MakeDisplay(CEngineCore& core) { return new CDisplay(&core); }

CEngineObject* MakeDDrawMgr(CEngineCore& core)
{
    auto* mgr = new CDDrawMgr();
    mgr->SetCore(&core);
    mgr->SetId(0);
    mgr->SetShadowOption(core.HasFlag(ENGINE_SYSMEM_COPIES));
    return mgr;
}

}  // namespace

int GetDisplayError() { return g_nDisplayError; }
void ResetDisplayError() { g_nDisplayError = 0; }

// Only hands over function pointers and the mode-switch object; no display or surface manager is
// created here.
void RegisterDisplayManagers(CEngineCore& core)
{
    core.SetManagerFactory(ENGINE_MGR_DISPLAY, MakeDisplay);
    core.SetManagerFactory(ENGINE_MGR_DDRAW, MakeDDrawMgr);
    core.SetScreenModes(&g_ScreenModes);
}

// Tries up to three setups. A full-screen start at 32 bits that fails is repeated at 16 bits full
// screen, then at 16 bits in a window. A windowed start, or a depth other than 32, gets one try.
// Nothing here clears the error code between tries, so go by the return value: a code from an
// earlier try may remain after a later one succeeds.
bool StartEngineDisplay(CEngineCore& core, HWND window, int width, int height, int depth, uint32_t flags)
{
    DDrawSetDesktopBitCount(static_cast<DWORD>(depth));
    if (core.Init(window, width, height, depth, flags))
        return true;
    if ((flags & ENGINE_WINDOWED) || depth != 32)
        return false;
    LogPrintf("Trying to initialize VEXOR again but in full-screen 16-bit color this time...\n");
    if (core.Init(window, width, height, 16, flags))
        return true;
    return core.Init(window, width, height, 16, flags | ENGINE_WINDOWED);
}

CDisplay* GetDisplay(CEngineCore& core) { return core.GetManagerAs<CDisplay>(ENGINE_MGR_DISPLAY); }

// Buffers.

bool CDisplayBuffer::IsValid() const
{
    // Front and back buffers also need a surface. Other kinds pass without one, so code that
    // copies still has to test GetSurface itself.
    if (m_nWidth <= 0 || !m_pCore || GetId() == kNoId)
        return false;
    return (Kind() != BUFFER_FRONT && Kind() != BUFFER_BACK) || m_pSurface;
}

// Records the size without touching any surface. An unsupported depth is refused before a field
// changes, so the old values stay intact.
bool CDisplayBuffer::SetSize(int width, int height, int bpp)
{
    if (bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return false;
    m_nWidth = width;
    m_nHeight = height;
    m_nBpp = bpp;
    m_rect = RECT{0, 0, width, height};
    return true;
}

CDDrawMgr* CDisplayBuffer::Mgr() const { return m_pCore ? m_pCore->GetManagerAs<CDDrawMgr>(ENGINE_MGR_DDRAW) : nullptr; }

// Later codes are dropped, so the precise cause set deep in a call survives the general code its
// caller adds on the way out.
void CDisplayBuffer::SetError(int code)
{
    if (g_nDisplayError == 0)
        g_nDisplayError = code;
}

// Without a core this reports false, the same as in a window.
bool CFrontBuffer::IsFullScreen() const { return m_pCore && !m_pCore->IsWindowed(); }

bool CFrontBuffer::Create(int width, int height, int bpp)
{
    CDDrawMgr* mgr = Mgr();
    if (!mgr)
        return false;
    m_nWidth = width;
    m_nHeight = height;
    m_nBpp = bpp;
    m_rect = RECT{0, 0, width, height};
    // These are the full-screen settings; widths up to 320 also allow Mode X. In a window they are
    // replaced below by the normal cooperative level and a mode of zeros.
    DWORD cooperative = DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE | (width <= 320 ? DDSCL_ALLOWMODEX : 0);
    int modeWidth = width, modeHeight = height, modeBpp = bpp;
    if (!IsFullScreen()) {
        modeWidth = modeHeight = modeBpp = 0;
        cooperative = DDSCL_NORMAL;
    }
    GUID* driver = m_pCore->HasFlag(ENGINE_EMULATED_FRONT) ? DDCREATE_EMULATIONONLY : nullptr;
    if (!mgr->Init(m_pCore->GetWindow(), driver, modeWidth, modeHeight, modeBpp, cooperative)) {
        const int code = mgr->GetErrorCode();
        // Manager codes 1001 to 1005 map to their own display errors: 1003 becomes
        // DISPLAY_ERROR_DDRAW_CODE + 3. Any other code gives the general DISPLAY_ERROR_DDRAW.
        SetError(code >= 1001 && code <= 1005 ? DISPLAY_ERROR_DDRAW_CODE + (code - 1000) : DISPLAY_ERROR_DDRAW);
        return false;
    }
    m_pSurface = IsFullScreen()
                     ? mgr->CreateFlippingPrimary(m_pCore->HasFlag(ENGINE_TWO_BACK_BUFFERS) ? 2 : 1)
                     : mgr->CreatePrimaryWithClipper(0, 0, 0, width, height);
    if (!m_pSurface || !m_pSurface->IsValid()) {
        SetError(DISPLAY_ERROR_PRIMARY);
        return false;
    }
    // The surface's real depth replaces the requested one, which matters in a window, where the
    // desktop decides it.
    m_nBpp = m_pSurface->GetBpp();
    return true;
}

bool CFrontBuffer::ChangeMode(int width, int height, int bpp)
{
    CDDrawMgr* mgr = Mgr();
    if (!mgr)
        return false;
    // The old primary goes before the mode is set, and the pointer is cleared so that a failed
    // switch leaves no dangling surface. After such a failure the front buffer has no surface and
    // Present returns false.
    mgr->DestroySurface(m_pSurface);
    m_pSurface = nullptr;
    if (FAILED(mgr->SetDisplayMode(width, height, bpp, 0, 0)))
        return false;
    m_pSurface = mgr->CreateFlippingPrimary(m_pCore->HasFlag(ENGINE_TWO_BACK_BUFFERS) ? 2 : 1);
    return m_pSurface && m_pSurface->IsValid() && SetSize(width, height, bpp);
}

// The client area's rectangle on the screen.
static RECT ClientScreenRect(HWND window, int width, int height)
{
    // Without a window the result is the given size at the screen's origin.
    RECT client{0, 0, width, height};
    if (window)
        GetClientRect(window, &client);
    POINT origin{0, 0};
    if (window)
        ClientToScreen(window, &origin);
    return RECT{client.left + origin.x, client.top + origin.y, client.right + origin.x, client.bottom + origin.y};
}

bool CFrontBuffer::Present(CDisplayBuffer* back)
{
    if (!m_pSurface)
        return false;
    // The flip ignores the buffer passed in: the full-screen back buffer is already part of the
    // primary's flip chain. In a window its pixels are copied instead.
    if (IsFullScreen())
        return SUCCEEDED(m_pSurface->Flip(nullptr));
    return PresentBuffer(back);
}

bool CFrontBuffer::PresentBuffer(CDisplayBuffer* buffer)
{
    if (!m_pSurface || !buffer || !buffer->GetSurface())
        return false;
    if (IsFullScreen()) {
        // A pending flip must finish first, or the copy could reach the surface that is about to
        // leave the screen.
        m_pSurface->WaitForFlip();
        return SUCCEEDED(m_pSurface->BltFrom(buffer->GetSurface()));
    }
    // The target is the current client area in screen coordinates. With its corner at (100, 80)
    // and a size of 640 by 480 it is {100, 80, 740, 560}. Blt stretches the buffer if the client
    // size differs.
    RECT dst = ClientScreenRect(m_pCore->GetWindow(), m_nWidth, m_nHeight);
    RECT src = buffer->GetRect();
    return SUCCEEDED(m_pSurface->Blt(&dst, buffer->GetSurface(), &src, DDBLT_WAIT, nullptr));
}

bool CFrontBuffer::PresentRect(CDisplayBuffer* buffer, const RECT& rect)
{
    if (!m_pSurface || !buffer || !buffer->GetSurface())
        return false;
    RECT src = rect;
    RECT dst = rect;
    if (!IsFullScreen()) {
        const RECT client = ClientScreenRect(m_pCore->GetWindow(), m_nWidth, m_nHeight);
        // The rectangle is moved by the client corner but not scaled: {10, 20, 110, 70} with the
        // corner at (100, 80) lands at {110, 100, 210, 150}.
        dst = RECT{rect.left + client.left, rect.top + client.top, rect.right + client.left, rect.bottom + client.top};
    }
    return SUCCEEDED(m_pSurface->Blt(&dst, buffer->GetSurface(), &src, DDBLT_WAIT, nullptr));
}

bool CFrontBuffer::Restore()
{
    if (!m_pSurface || m_pSurface->IsLost() == DD_OK)
        return true;
    // A failed restore gets one more try. Restoring brings back the memory, not the picture, so
    // the contents must be drawn again.
    return SUCCEEDED(m_pSurface->Restore()) || SUCCEEDED(m_pSurface->Restore());
}

bool CBackBuffer::MakeSurface(CFrontBuffer* front, bool systemMemory)
{
    CDDrawMgr* mgr = Mgr();
    if (!mgr)
        return false;
    // A full-screen back buffer takes the surface attached to the primary, so the front must
    // already exist. A work buffer, or a back buffer in a window, gets a separate surface of its
    // own size.
    if (Kind() == BUFFER_BACK && front && front->IsFullScreen())
        m_pSurface = mgr->GetAttachedSurface(front->GetSurface(), DDSCAPS_BACKBUFFER);
    else if (systemMemory)
        m_pSurface = mgr->CreateSysMemSurface(m_nWidth, m_nHeight, 0, 0, 0xFFFFFFFFu);
    else
        m_pSurface = mgr->CreateBlankSurface(m_nWidth, m_nHeight, 0, 0, 0xFFFFFFFFu);
    m_bOwnsSurface = m_pSurface != nullptr;
    return m_pSurface != nullptr;
}

bool CBackBuffer::Create(int width, int height, int bpp, DWORD flags, CFrontBuffer* front)
{
    SetFlags(flags);
    const bool back = Kind() == BUFFER_BACK;
    if (width < 1 || height < 1) {
        SetError(back ? DISPLAY_ERROR_BACK_SIZE : DISPLAY_ERROR_WORK_SIZE);
        return false;
    }
    m_nWidth = width;
    m_nHeight = height;
    m_nBpp = bpp;
    m_rect = RECT{0, 0, width, height};
    if (!MakeSurface(front, (flags & BUFFER_FLAG_SYSMEM) != 0)) {
        SetError(back ? DISPLAY_ERROR_BACK_SURFACE : DISPLAY_ERROR_WORK_SURFACE);
        return false;
    }
    // Keeps the depth the surface really got, which may differ from the one asked for.
    m_nBpp = m_pSurface->GetBpp();
    return true;
}

void CBackBuffer::Release()
{
    if (m_pSurface && m_bOwnsSurface)
        if (CDDrawMgr* mgr = Mgr())
            mgr->DestroySurface(m_pSurface);
    m_pSurface = nullptr;
    m_bOwnsSurface = false;
    // A zero width makes IsValid fail and keeps a later Resize from taking its unchanged-size
    // shortcut.
    m_nWidth = 0;
}

bool CBackBuffer::Resize(int width, int height, int bpp, CFrontBuffer* front)
{
    if (width == m_nWidth && height == m_nHeight && bpp == m_nBpp)
        return true;
    // Read before Release, which clears the surface pointer; the new surface then stays in the
    // same kind of memory.
    const bool systemMemory = m_pSurface && m_pSurface->IsSystemMemory();
    Release();
    // MakeSurface takes its size from these fields, and Release has just zeroed the width.
    m_nWidth = width;
    m_nHeight = height;
    return MakeSurface(front, systemMemory) && SetSize(width, height, bpp);
}

void CBackBuffer::AttachSurface(CDirSurf* surface)
{
    if (!surface)
        return;
    m_pSurface = surface;
    // The surface is borrowed: Release forgets it without destroying it, so its owner must keep it
    // alive while it is attached.
    m_bOwnsSurface = false;
    SetId(BUFFER_ATTACHED);
    SetSize(surface->GetWidth(), surface->GetHeight(), surface->GetBpp());
}

bool CBackBuffer::LoadFromRezItem(CRezItem* item)
{
    if (!item || !m_pSurface)
        return false;
    const int format = ImageFormatFromType(item->GetType());
    if (!format || format == IMAGE_FORMAT_RID)
        return false;
    const BYTE* data = item->GetData();
    const bool ok = data && m_pSurface->LoadFromMemory(Mgr(), data, format, item->GetSize(), 0xFFFFFFFFu);
    // Runs whether or not decoding worked, so the item's data pointer must not be used after this.
    item->FreeData();
    return ok;
}

bool CBackBuffer::LoadFromFile(const char* path) { return m_pSurface && m_pSurface->LoadFromFile(Mgr(), path, 0xFFFFFFFFu); }

bool CBackBuffer::Restore()
{
    if (!m_pSurface || m_pSurface->IsLost() == DD_OK)
        return true;
    const HRESULT hr = m_pSurface->Restore();
    // DirectDraw refuses to restore a back buffer that was created along with its primary; it
    // comes back when the primary is restored. That answer therefore counts as success.
    return SUCCEEDED(hr) || hr == DDERR_IMPLICITLYCREATED;
}

// The display.

bool CDisplay::Create(int width, int height, int bpp, uint32_t engineFlags)
{
    Release();
    m_pFront = new CFrontBuffer(m_pCore);
    m_pBack = new CBackBuffer(m_pCore, BUFFER_BACK);
    m_pWork = new CBackBuffer(m_pCore, BUFFER_WORK);
    if (!m_pFront->Create(width, height, bpp)) {
        CDisplayBuffer::SetError(DISPLAY_ERROR_FRONT);
        return false;
    }
    // In a window the other buffers follow the depth the front buffer found, so 32-bit buffers are
    // made on a 32-bit desktop even if 16 was asked for.
    const int depth = (engineFlags & ENGINE_WINDOWED) ? m_pFront->GetBpp() : bpp;
    if (!m_pBack->Create(width, height, depth, 0, m_pFront)) {
        CDisplayBuffer::SetError(DISPLAY_ERROR_BACK);
        return false;
    }
    // With ENGINE_NO_WORK_BUFFER the work object still exists but gets no surface, so a non-null
    // m_pWork does not prove there is one.
    if (!(engineFlags & ENGINE_NO_WORK_BUFFER) && !m_pWork->Create(width, height, depth, 0, m_pFront)) {
        CDisplayBuffer::SetError(DISPLAY_ERROR_WORK);
        return false;
    }
    return true;
}

void CDisplay::Release()
{
    // Surfaces go first, while their manager still stands.
    delete m_pWork;
    delete m_pBack;
    // The front's surface goes last, after the back buffer attached to it has been deleted.
    if (m_pFront && m_pFront->GetSurface())
        if (CDDrawMgr* mgr = CDDrawMgr::GetCurrent())
            mgr->DestroySurface(m_pFront->GetSurface());
    delete m_pFront;
    m_pFront = nullptr;
    m_pBack = m_pWork = nullptr;
}

bool CDisplay::Present() { return m_pFront && m_pFront->Present(m_pBack); }

bool CDisplay::Clear(DWORD color)
{
    if (!m_pBack || !m_pBack->GetSurface())
        return false;
    // The fill's result is not passed on; the return value tells only whether presenting worked.
    m_pBack->GetSurface()->Fill(color);
    return Present();
}

bool CDisplay::ClearAllBuffers(DWORD color)
{
    // Each Clear fills one page and flips it away, so the chain's full length is needed to reach
    // them all: two pages, or three with two back buffers.
    const int pages = (m_pCore && m_pCore->HasFlag(ENGINE_TWO_BACK_BUFFERS)) ? 3 : 2;
    bool ok = true;
    for (int i = 0; i < pages; ++i)
        ok = Clear(color) && ok;
    return ok;
}

bool CDisplay::CopyWhole(CDisplayBuffer* from, CDisplayBuffer* to)
{
    if (!from || !to || !from->GetSurface() || !to->GetSurface())
        return false;
    RECT src = from->GetRect();
    // DirectDraw's BltFast does not stretch, so both buffers should have the same size.
    return SUCCEEDED(to->GetSurface()->BltFast(0, 0, from->GetSurface(), &src, DDBLTFAST_WAIT));
}

bool CDisplay::SaveBackToWork() { return m_pWork && m_pWork->IsValid() && CopyWhole(m_pBack, m_pWork); }

bool CDisplay::RestoreBackFromWork() { return m_pWork && m_pWork->IsValid() && CopyWhole(m_pWork, m_pBack); }

bool CDisplay::CaptureScreen(CDisplayBuffer* buffer)
{
    if (!m_pFront || !m_pFront->GetSurface() || !buffer || !buffer->GetSurface())
        return false;
    // Our primary holds exactly the client area, in a window as in full screen.
    return SUCCEEDED(buffer->GetSurface()->BltFrom(m_pFront->GetSurface()));
}

bool CDisplay::CaptureScreenToWork() { return m_pWork && m_pWork->IsValid() && CaptureScreen(m_pWork); }

bool CDisplay::LoadBufferFromRez(CRezItem* item, int which)
{
    // Any value other than BUFFER_WORK selects the back buffer.
    CBackBuffer* buffer = which == BUFFER_WORK ? m_pWork : m_pBack;
    return buffer && buffer->LoadFromRezItem(item);
}

bool CDisplay::RestoreLost()
{
    // The front comes first because restoring the primary also brings back its attached back
    // buffer. The chain stops at the first failure, and missing buffers count as restored.
    return (!m_pFront || m_pFront->Restore()) && (!m_pBack || m_pBack->Restore()) && (!m_pWork || m_pWork->Restore());
}

bool CDisplay::ChangeMode(int width, int height, int bpp)
{
    if (!m_pFront)
        return false;
    if (width == m_pFront->GetWidth() && height == m_pFront->GetHeight() && bpp == m_pFront->GetBpp())
        return true;
    // The old flip chain, and the back buffer attached to it, go with the old primary.
    if (m_pBack)
        m_pBack->Release();
    // The new primary must exist before the back buffer can attach to it. The released back buffer
    // has zero width, so its Resize makes a surface again. The work buffer is resized only if it
    // has a surface.
    return m_pFront->ChangeMode(width, height, bpp) && (!m_pBack || m_pBack->Resize(width, height, bpp, m_pFront)) &&
           (!m_pWork || !m_pWork->GetSurface() || m_pWork->Resize(width, height, bpp, m_pFront));
}

bool CDisplay::Rebuild(int width, int height, int bpp)
{
    CDDrawMgr* mgr = m_pCore ? m_pCore->GetManagerAs<CDDrawMgr>(ENGINE_MGR_DDRAW) : nullptr;
    if (!m_pFront || !mgr)
        return false;
    // In a window the desktop sets the depth, so the requested one is not compared. Going from
    // 16-bit full screen to a 32-bit desktop thus takes the full shutdown below.
    const int newDepth = m_pCore->IsWindowed() ? CDDrawMgr::GetDesktopDepth() : bpp;
    // Worked out before Release, which deletes the front buffer.
    const bool sameDepth = newDepth == m_pFront->GetBpp();
    Release();
    // At the same depth every image keeps its surface; at another the
    // surfaces die and the images are made again from their sources.
    if (sameDepth)
        mgr->LeaveScreen(true);
    else
        mgr->Shutdown(true);
    return Create(width, height, bpp, m_pCore->GetFlags());
}

bool CDisplay::SwitchToWindowed()
{
    if (!m_pFront)
        return false;
    // The values are passed as copies, so they outlive the front buffer that Rebuild deletes.
    return Rebuild(m_pFront->GetWidth(), m_pFront->GetHeight(), m_pFront->GetBpp());
}

// The window state.

bool CWindowState::Init(HWND window, int width, int height)
{
    Reset();
    if (!window)
        return false;
    m_hWindow = window;
    m_nWidth = width;
    m_nHeight = height;
    m_nScreenWidth = GetSystemMetrics(SM_CXSCREEN);
    m_nScreenHeight = GetSystemMetrics(SM_CYSCREEN);
    // Set only once a window is known; without it, entering and leaving full screen do nothing.
    m_bValid = true;
    return true;
}

// Changes no display mode: it shows the window and records the state, after the display has been
// set up.
void CWindowState::EnterFullScreen()
{
    if (!m_bValid)
        return;
    ShowWindow(m_hWindow, SW_SHOW);
    m_bFullScreen = true;
}

void CWindowState::LeaveFullScreen()
{
    if (!m_bValid)
        return;
    ShowWindow(m_hWindow, SW_SHOW);
    m_bFullScreen = false;
}
