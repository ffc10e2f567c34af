// Shows the primary surface in its SDL window: one streaming texture in the
// surface's format, scaled by SDL to the window with the aspect ratio kept,
// and SDL's desktop full screen for the exclusive level. Internal to the
// DirectDraw stand-in.
#pragma once
#include <SDL.h>

#include <functional>
#include <vector>

#include "platform/win32/Win32Types.h"

class IDirectDrawSurface3;

class CSdlPresenter {
public:
    static CSdlPresenter& Get();

    // Uploads the surface and presents it; a handle without an SDL window
    // only keeps the frame for reading back. A primary unchanged since its
    // last present is not shown again while the window still shows it.
    void Present(HWND window, const IDirectDrawSurface3& primary, bool unchanged);
    void SetFullScreen(HWND window, bool fullScreen);
    // The last frame as XRGB8888 at the surface's size: sampled from the
    // window's output, or the frame kept when there was no window.
    bool ReadBack(std::vector<DWORD>& pixels, DWORD& width, DWORD& height);
    DWORD PresentCount() const { return m_nPresents; }
    DWORD ShownCount() const { return m_nShown; }
    void SetPresentHook(std::function<void(const IDirectDrawSurface3&)> hook) { m_PresentHook = std::move(hook); }

private:
    void Show(HWND window, const IDirectDrawSurface3& primary);
    bool StillShown(HWND window, const IDirectDrawSurface3& primary) const;
    bool Prepare(SDL_Window* window, DWORD width, DWORD height, DWORD bpp);
    void Draw();
    // Draws the texture into the window and presents it, where it is seen.
    void ShowTexture();
    void Drop();

    SDL_Window* m_pWindow = nullptr;
    SDL_Renderer* m_pRenderer = nullptr;
    SDL_Texture* m_pTexture = nullptr;
    DWORD m_nWidth = 0;
    DWORD m_nHeight = 0;
    DWORD m_nBpp = 0;
    std::vector<DWORD> m_frame;  // the last frame when there was no window, XRGB8888
    DWORD m_nFrameWidth = 0;
    DWORD m_nFrameHeight = 0;
    DWORD m_nPresents = 0;
    DWORD m_nShown = 0;
    const IDirectDrawSurface3* m_pShown = nullptr;  // the primary last shown (null: none, or gone from view)
    DWORD m_nShownRepaints = 0;                     // the window's repaint count when it was shown
    std::function<void(const IDirectDrawSurface3&)> m_PresentHook;
};
