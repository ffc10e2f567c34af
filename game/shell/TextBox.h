// The settings of one call of the text renderer, kept so that a screen or a
// box sets them once and draws texts with them: face, size, rectangle,
// colour, alignment, opacity and an optional drop shadow. Draws onto one
// surface through a CZubText (libs/text/ZubText.h).
#pragma once
#include <string>

#include "libs/text/ZubText.h"

class CDirSurf;

// The face of the screens' own texts.
constexpr const char* kScreenTextFace = "Comic Sans MS";

// Alignment bits: horizontal in bits 0-1, vertical in bits 2-3, no wrap.
enum ETextBoxAlign : int {
    TBA_LEFT = 0,
    TBA_CENTRE = 1,
    TBA_RIGHT = 2,
    TBA_HORIZONTAL = 0x3,
    TBA_TOP = 0,
    TBA_MIDDLE = 4,
    TBA_BOTTOM = 8,
    TBA_VERTICAL = 0xC,
    TBA_NO_WRAP = 0x20,
};

class CTextBox {
public:
    static constexpr size_t kMaxFace = 255;

    // Every setting to its default: "Arial" at 10 points in white over the
    // whole surface, centred, no shadow offset, opacity 255 and shadow 63.
    bool Init(CDirSurf* surface, CZubText* renderer);
    void Term() { m_bEnabled = false; }

    void SetFace(const char* name);
    void SetSize(int points) { m_nSize = points; }
    void SetOpacity(BYTE opacity) { m_nOpacity = opacity; }
    void SetShadowOpacity(BYTE opacity) { m_nShadowOpacity = opacity; }
    void SetRect(int left, int top, int right, int bottom) { m_Rect = RECT{left, top, right, bottom}; }
    void SetColor(BYTE r, BYTE g, BYTE b) { m_nR = r, m_nG = g, m_nB = b; }
    void SetAlign(int bits) { m_nAlign = bits; }
    void SetShadowOffset(int dx, int dy) { m_nShadowDx = dx, m_nShadowDy = dy; }
    void SetVCentre(bool on) { m_bVCentre = on; }
    void SetTightBounds(bool on) { m_bTightBounds = on; }
    void SetClip(bool on) { m_bClip = on; }

    // With a shadow offset, a black pass moved by it, then the text itself;
    // the renderer adds its own shadow behind both.
    bool Draw(const char* text);

    // The rectangle (moved and clamped to the surface) and the renderer's
    // settings of one pass.
    void MakePass(int dx, int dy, COLORREF colour, RECT& rect, CTextStyle& style) const;

private:
    bool DrawPass(const char* text, int dx, int dy, COLORREF colour);

    bool m_bEnabled = false;
    CDirSurf* m_pSurface = nullptr;
    int m_nWidth = 0;
    int m_nHeight = 0;
    CZubText* m_pRenderer = nullptr;
    std::string m_sFace = "Arial";
    int m_nSize = 10;
    RECT m_Rect{0, 0, 0, 0};
    BYTE m_nR = 255, m_nG = 255, m_nB = 255;
    int m_nShadowDx = 0;
    int m_nShadowDy = 0;
    BYTE m_nOpacity = 255;
    BYTE m_nShadowOpacity = 63;
    int m_nAlign = TBA_CENTRE | 0x10;
    bool m_bVCentre = true;
    bool m_bTightBounds = true;
    bool m_bClip = false;
};
