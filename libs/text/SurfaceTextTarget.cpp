// Text onto display surfaces (see SurfaceTextTarget.h).
#include "libs/text/SurfaceTextTarget.h"

#include "libs/DDrawMgr/DirSurf.h"
#include "libs/core/ByteOrder.h"

// Locks the surface on construction, blends text colours straight into its memory and unlocks it
// on destruction. Both blend calls find the pixel's address with At and mix it in Blend, which
// unpacks each channel to 8 bits and packs it again. At other depths, or when the lock fails, the
// size reads as 0 by 0, so a caller that clips to it draws nothing.
CSurfaceTextTarget::CSurfaceTextTarget(CDirSurf& surface) : m_Surface(surface)
{
    const int bpp = surface.GetBpp();
    if (bpp == 16 || bpp == 24 || bpp == 32) m_pBits = surface.Lock(nullptr);
}

CSurfaceTextTarget::~CSurfaceTextTarget()
{
    if (m_pBits) m_Surface.Unlock();
}

int CSurfaceTextTarget::GetWidth() const { return m_pBits ? m_Surface.GetWidth() : 0; }
int CSurfaceTextTarget::GetHeight() const { return m_pBits ? m_Surface.GetHeight() : 0; }

BYTE* CSurfaceTextTarget::At(int x, int y) const
{
    return m_pBits + static_cast<ptrdiff_t>(y) * m_Surface.GetPitch() +
           static_cast<ptrdiff_t>(x) * m_Surface.GetBytesPerPixel();
}

void CSurfaceTextTarget::BlendPixel(int x, int y, COLORREF colour, int alpha)
{
    Blend(At(x, y), m_Surface.GetBytesPerPixel(), colour, alpha);
}

void CSurfaceTextTarget::BlendRow(int x, int y, const BYTE* alphas, int count, COLORREF colour)
{
    const int bytes = m_Surface.GetBytesPerPixel();
    BYTE* p = At(x, y);
    for (int i = 0; i < count; ++i, p += bytes)
        if (alphas[i]) Blend(p, bytes, colour, alphas[i]);
}

void CSurfaceTextTarget::Blend(BYTE* p, int bytes, COLORREF colour, int alpha) const
{
    const DWORD value = ReadLeBytes(p, bytes);
    const SChannelFormat& format = GetChannelFormat();
    const int wanted[3] = {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
    // Starting from the old value keeps bits that belong to no channel.
    DWORD out = value;
    for (int c = 0; c < 3; ++c) {
        const int shift = format.shift[c], loss = format.loss[c];
        if (shift < 0) continue;
        const DWORD mask = (0xFFu >> loss) << shift;
        int channel = static_cast<int>((value & mask) >> shift) << loss;
        // Copies the top bits into the empty low ones, so full strength stays full: a 5-bit 31
        // becomes 248, then 248 | 7 = 255.
        if (loss > 0) channel |= channel >> (8 - loss);  // widen to 8 bits
        channel = BlendTextChannel(channel, wanted[c], alpha);
        out = (out & ~mask) | ((static_cast<DWORD>(channel) >> loss) << shift);
    }
    WriteLeBytes(p, bytes, out);
}
