#include "platform/ddraw/SdlPresenter.h"

#include <algorithm>
#include <cstring>

#include "platform/ddraw/DDraw.h"
#include "platform/win32/DisplayWatch.h"
#include "platform/win32/SdlBridge.h"
#include "platform/win32/ProcessLifetime.h"

namespace {
// Whether anyone sees the windows of SDL's video driver. A headless run's
// driver shows nothing: there the texture, which a read-back draws again,
// is all a present needs, and drawing it into the unseen window at every
// present would be most of the cost of a headless frame.
bool IsOutputSeen()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    return !driver || (std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0);
}
}  // namespace

CSdlPresenter& CSdlPresenter::Get()
{
    return ProcessLifetime<CSdlPresenter>();
}

void CSdlPresenter::Drop()
{
    // The window destroys its renderer (and the renderer its texture) when it
    // goes; only forget them then.
    m_pWindow = nullptr;
    m_pRenderer = nullptr;
    m_pTexture = nullptr;
}

bool CSdlPresenter::Prepare(SDL_Window* window, DWORD width, DWORD height, DWORD bpp)
{
    if (window != m_pWindow || !m_pRenderer || SDL_GetRenderer(window) != m_pRenderer) {
        Drop();
        // The software renderer writes the window's framebuffer directly:
        // under X11 its first frame and each present are far quicker than an
        // OpenGL context on a software rasteriser. SDL_RENDER_DRIVER overrides.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        SDL_Renderer* renderer = SDL_GetRenderer(window);
        if (!renderer)
            renderer = SDL_CreateRenderer(window, -1, 0);
        if (!renderer)
            return false;
        m_pWindow = window;
        m_pRenderer = renderer;
        m_nWidth = m_nHeight = m_nBpp = 0;
    }
    if (!m_pTexture || width != m_nWidth || height != m_nHeight || bpp != m_nBpp) {
        if (m_pTexture)
            SDL_DestroyTexture(m_pTexture);
        const Uint32 format = bpp == 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888;
        m_pTexture = SDL_CreateTexture(m_pRenderer, format, SDL_TEXTUREACCESS_STREAMING, static_cast<int>(width),
                                       static_cast<int>(height));
        if (!m_pTexture)
            return false;
        SDL_RenderSetLogicalSize(m_pRenderer, static_cast<int>(width), static_cast<int>(height));
        m_nWidth = width;
        m_nHeight = height;
        m_nBpp = bpp;
    }
    return true;
}

void CSdlPresenter::Draw()
{
    SDL_SetRenderDrawColor(m_pRenderer, 0, 0, 0, 255);
    SDL_RenderClear(m_pRenderer);
    SDL_RenderCopy(m_pRenderer, m_pTexture, nullptr, nullptr);
}

DWORD DDrawSurfacePixel(const IDirectDrawSurface3& surface, DWORD x, DWORD y)
{
    const BYTE* at = surface.Pixels() + static_cast<size_t>(y) * surface.Pitch();
    if (surface.BitCount() == 32) {
        DWORD p;
        std::memcpy(&p, at + x * 4, 4);
        return p & 0xFFFFFF;
    }
    if (surface.BitCount() == 16) {
        const DWORD p = static_cast<DWORD>(at[x * 2] | (at[x * 2 + 1] << 8));
        const DWORD r = (p >> 11) & 31, g = (p >> 5) & 63, b = p & 31;
        return ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
    }
    if (surface.BitCount() == 8 && surface.Palette()) {
        const PALETTEENTRY& e = surface.Palette()->Entries()[at[x]];
        return (DWORD(e.peRed) << 16) | (DWORD(e.peGreen) << 8) | e.peBlue;
    }
    return 0;
}

// Keeps the frame as XRGB8888 for reading back.
static void KeepFrame(const IDirectDrawSurface3& primary, std::vector<DWORD>& frame)
{
    const DWORD w = primary.Width();
    const DWORD h = primary.Height();
    frame.resize(static_cast<size_t>(w) * h);
    for (DWORD y = 0; y < h; ++y) {
        DWORD* out = &frame[static_cast<size_t>(y) * w];
        if (primary.BitCount() == 32) {
            // The common depth row by row, its unused top byte cleared.
            std::memcpy(out, primary.Pixels() + static_cast<size_t>(y) * primary.Pitch(), w * sizeof(DWORD));
            for (DWORD x = 0; x < w; ++x)
                out[x] &= 0xFFFFFF;
        } else {
            for (DWORD x = 0; x < w; ++x)
                out[x] = DDrawSurfacePixel(primary, x, y);
        }
    }
}

void CSdlPresenter::Present(HWND window, const IDirectDrawSurface3& primary, bool unchanged)
{
    ++m_nPresents;
    if (!unchanged || !StillShown(window, primary))
        Show(window, primary);
    NotePresent();
    if (m_PresentHook)
        m_PresentHook(primary);
}

// Whether the window (or the frame kept without one) still holds what this
// primary last presented. An 8-bit primary's colours may change with its
// palette alone, so it is always shown again.
bool CSdlPresenter::StillShown(HWND window, const IDirectDrawSurface3& primary) const
{
    if (&primary != m_pShown || primary.BitCount() == 8)
        return false;
    SDL_Window* sdl = window ? GetSdlWindow(window) : nullptr;
    if (!sdl)
        return !m_frame.empty();
    return sdl == m_pWindow && m_pTexture && SDL_GetRenderer(sdl) == m_pRenderer &&
           GetSdlWindowRepaints(window) == m_nShownRepaints;
}

void CSdlPresenter::Show(HWND window, const IDirectDrawSurface3& primary)
{
    ++m_nShown;
    m_pShown = &primary;
    m_nShownRepaints = window ? GetSdlWindowRepaints(window) : 0;
    SDL_Window* sdl = window ? GetSdlWindow(window) : nullptr;
    if (primary.BitCount() == 8) {
        // Indices are shown through the primary's palette as XRGB8888.
        KeepFrame(primary, m_frame);
        m_nFrameWidth = primary.Width();
        m_nFrameHeight = primary.Height();
        if (sdl && Prepare(sdl, primary.Width(), primary.Height(), 32)) {
            SDL_UpdateTexture(m_pTexture, nullptr, m_frame.data(), static_cast<int>(primary.Width() * 4));
            ShowTexture();
        } else if (!sdl) {
            Drop();
        }
        return;
    }
    if (!sdl || (primary.BitCount() != 16 && primary.BitCount() != 32) ||
        !Prepare(sdl, primary.Width(), primary.Height(), primary.BitCount())) {
        // Nowhere to show it: keep the frame for reading back.
        if (!sdl)
            Drop();
        KeepFrame(primary, m_frame);
        m_nFrameWidth = primary.Width();
        m_nFrameHeight = primary.Height();
        return;
    }
    m_frame.clear();
    SDL_UpdateTexture(m_pTexture, nullptr, primary.Pixels(), static_cast<int>(primary.Pitch()));
    ShowTexture();
}

void CSdlPresenter::ShowTexture()
{
    if (!IsOutputSeen())
        return;
    if (!CheckDisplay()) {
        // The window went with the display: keep nothing that draws on it.
        Drop();
        return;
    }
    Draw();
    SDL_RenderPresent(m_pRenderer);
}

void CSdlPresenter::SetFullScreen(HWND window, bool fullScreen)
{
    SDL_Window* sdl = window ? GetSdlWindow(window) : nullptr;
    if (!sdl)
        return;
    const bool now = (SDL_GetWindowFlags(sdl) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (now != fullScreen) {
        SDL_SetWindowFullscreen(sdl, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        m_pShown = nullptr;
    }
}

bool CSdlPresenter::ReadBack(std::vector<DWORD>& pixels, DWORD& width, DWORD& height)
{
    if (!m_frame.empty()) {
        pixels = m_frame;
        width = m_nFrameWidth;
        height = m_nFrameHeight;
        return true;
    }
    if (!m_pRenderer || !m_pTexture || m_nPresents == 0)
        return false;
    // Draw the frame again and read the whole output, then sample the
    // letter-boxed picture at the centre of each of its pixels.
    SDL_RenderSetLogicalSize(m_pRenderer, 0, 0);
    SDL_RenderSetViewport(m_pRenderer, nullptr);
    SDL_RenderSetScale(m_pRenderer, 1.0f, 1.0f);
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(m_pRenderer, &outW, &outH);
    SDL_RenderSetLogicalSize(m_pRenderer, static_cast<int>(m_nWidth), static_cast<int>(m_nHeight));
    Draw();
    std::vector<DWORD> output(static_cast<size_t>(outW) * outH);
    SDL_RenderSetLogicalSize(m_pRenderer, 0, 0);
    SDL_RenderSetViewport(m_pRenderer, nullptr);
    const bool read = outW > 0 && outH > 0 &&
                      SDL_RenderReadPixels(m_pRenderer, nullptr, SDL_PIXELFORMAT_RGB888, output.data(), outW * 4) == 0;
    SDL_RenderSetLogicalSize(m_pRenderer, static_cast<int>(m_nWidth), static_cast<int>(m_nHeight));
    if (!read)
        return false;
    const double scale = std::min(static_cast<double>(outW) / m_nWidth, static_cast<double>(outH) / m_nHeight);
    const double left = (outW - m_nWidth * scale) / 2.0;
    const double top = (outH - m_nHeight * scale) / 2.0;
    width = m_nWidth;
    height = m_nHeight;
    pixels.resize(static_cast<size_t>(width) * height);
    for (DWORD y = 0; y < height; ++y) {
        const int oy = std::min(outH - 1, static_cast<int>(top + (y + 0.5) * scale));
        for (DWORD x = 0; x < width; ++x) {
            const int ox = std::min(outW - 1, static_cast<int>(left + (x + 0.5) * scale));
            pixels[static_cast<size_t>(y) * width + x] = output[static_cast<size_t>(oy) * outW + ox] & 0xFFFFFF;
        }
    }
    return true;
}
