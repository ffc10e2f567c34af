// Text drawn onto a display surface: the surface is locked while the target
// lives and pixels are blended in its own format (16-bit 5-6-5 or 5-5-5,
// 24 or 32 bits, channels placed by the display's channel format).
#pragma once
#include "libs/text/TextTarget.h"

class CDirSurf;

class CSurfaceTextTarget : public CTextTarget {
public:
    explicit CSurfaceTextTarget(CDirSurf& surface);
    ~CSurfaceTextTarget() override;
    CSurfaceTextTarget(const CSurfaceTextTarget&) = delete;
    CSurfaceTextTarget& operator=(const CSurfaceTextTarget&) = delete;

    bool IsLocked() const { return m_pBits != nullptr; }
    int GetWidth() const override;
    int GetHeight() const override;
    void BlendPixel(int x, int y, COLORREF colour, int alpha) override;
    void BlendRow(int x, int y, const BYTE* alphas, int count, COLORREF colour) override;

private:
    BYTE* At(int x, int y) const;
    void Blend(BYTE* p, int bytes, COLORREF colour, int alpha) const;

    CDirSurf& m_Surface;
    BYTE* m_pBits = nullptr;
};
