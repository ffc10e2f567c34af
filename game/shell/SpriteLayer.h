// Draws image-set frames, images and texts straight onto a display surface
// (the work buffer unless another target is set), colour-keyed or
// translucent, and presents the work buffer. Every message box owns one and
// draws through it; with the box statics (game/shell/BoxStatics.h) it keeps
// a copy of the covered screen. Depends on the engine's display and image
// sets and on the text renderer.
#pragma once
#include "platform/win32/Win32Types.h"

class CDirSurf;
class CEngineCore;
class CImage;
class CZubText;

class CSpriteLayer {
public:
    // False without a core, or when the engine is not ready or has no
    // display. With useStatics the box statics are made (again when their
    // depth is not the work buffer's); with refreshStatics the back buffer
    // is copied into the covered screen.
    bool Init(CEngineCore* core, bool colourKeyed, bool useStatics, bool refreshStatics);
    void Term() {}

    // Null draws into the work buffer.
    void SetTarget(CDirSurf* surface) { m_pTarget = surface; }
    CDirSurf* GetTarget() const;
    // level: 0 opaque to 255 invisible.
    void SetBlendMode(bool translucent, BYTE level) { m_bTranslucent = translucent, m_nLevel = level; }
    // Null: the image's own rectangle, and the source moved to the point.
    void SetSourceRect(const RECT* rect);
    void SetDestRect(const RECT* rect);
    void SetFastBlit(bool on) { m_bFastBlit = on; }
    bool IsDirty() const { return m_bDirty; }
    bool IsInitialized() const { return m_bInitialized; }

    bool DrawImage(int x, int y, CImage* image);
    bool DrawFrameCentered(int x, int y, const char* imageSet, int frame);
    // A text through a text box (game/shell/TextBox.h) on the surface; the
    // face defaults to "Comic Sans MS".
    bool DrawText(CDirSurf* surface, const char* text, int left, int top, int right, int bottom, int size,
                  int shadowDx, int shadowDy, const char* face, CZubText* renderer, BYTE opacity,
                  BYTE shadowOpacity);
    bool DrawTextColored(CDirSurf* surface, const char* text, int left, int top, int right, int bottom, int size,
                         int shadowDx, int shadowDy, const char* face, CZubText* renderer, BYTE opacity,
                         BYTE shadowOpacity, BYTE r, BYTE g, BYTE b);
    // Work buffer to back buffer, then on the screen; only when something
    // was drawn or when forced.
    bool Present(bool force);
    // Keeps percent of the surface's brightness.
    bool Darken(CDirSurf* surface, int percent);

private:
    bool CanDraw() const;

    bool m_bInitialized = false;
    bool m_bDirty = false;
    bool m_bColourKeyed = false;
    bool m_bUseStatics = false;
    bool m_bRefreshStatics = false;
    bool m_bTranslucent = false;
    RECT m_SourceRect{0, 0, 0, 0};
    RECT m_DestRect{0, 0, 0, 0};
    const RECT* m_pSourceRect = nullptr;
    const RECT* m_pDestRect = nullptr;
    CDirSurf* m_pTarget = nullptr;
    BYTE m_nLevel = 0;
    bool m_bFastBlit = true;
    CEngineCore* m_pCore = nullptr;
};
