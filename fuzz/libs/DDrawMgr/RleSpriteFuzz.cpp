// Feeds arbitrary bytes to the run-length sprite loader at one display
// depth (TL_FUZZ_RLE_DEPTH: 8, 16 or 32 bits, a target each, so that the
// channel format and its blend tables are made once) and draws what loaded
// whole, clipped and mirrored in every mode.
#include <algorithm>
#include <cstdlib>

#include "fuzz/support/FuzzDDrawMgr.h"
#include "libs/DDrawMgr/DDrawMgr.h"
#include "libs/DDrawMgr/DirSurf.h"
#include "libs/DDrawMgr/RleSprite.h"

namespace {

// Full tables for every mode, so that the table paths run too.
const SRleTable& Table()
{
    static const SRleTable table = [] {
        SRleTable t;
        t.bytes.assign(65536, 0x11);
        t.words.assign(65536, 0x2222);
        return t;
    }();
    return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    constexpr int kDepth = TL_FUZZ_RLE_DEPTH;
    static const bool kFormatSet = (kDepth == 16 ? SetChannelFormat(0xF800, 0x07E0, 0x001F)
                                                 : SetChannelFormat(0xFF0000, 0x00FF00, 0x0000FF),
                                    true);
    (void)kFormatSet;
    CRleSprite::SetShadeLookup(&Table());
    CRleSprite sprite;
    CDirSurf* surface = sprite.LoadFromPid(data, size, kDepth)
                            ? FuzzDDrawMgr().CreateBlankSurface(64, 64, kDepth, 0, 0xFFFFFFFFu)
                            : nullptr;
    if (surface) {
        const int w = std::min(sprite.GetWidth(), 64), h = std::min(sprite.GetHeight(), 64);
        const RECT whole{0, 0, w - 1, h - 1};
        const RECT inner{w / 4, h / 4, w - 1 - w / 4, h - 1 - h / 4};
        for (int mode = 0; mode <= 12; ++mode) {
            sprite.SetMode(mode, mode % 2 ? &Table() : nullptr);
            sprite.SetLevel(mode * 37);
            sprite.Draw(whole, surface, whole, false, false);
            sprite.Draw(RECT{1, 2, 1 + inner.right - inner.left, 2 + inner.bottom - inner.top}, surface, inner,
                        mode % 3 == 0, mode % 4 == 0);
        }
        FuzzDDrawMgr().DestroySurface(surface);
    }
    CRleSprite::SetShadeLookup(nullptr);
    return 0;
}
