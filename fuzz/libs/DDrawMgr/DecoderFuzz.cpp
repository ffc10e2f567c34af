// Feeds arbitrary bytes to one of the engine's decoders (TL_FUZZ_IMAGE_FORMAT):
// into a new surface at 32 bits, and into existing 32- and 16-bit surfaces.
#include <cstdlib>

#include "fuzz/support/FuzzDDrawMgr.h"
#include "libs/DDrawMgr/DDrawMgr.h"
#include "libs/DDrawMgr/DirSurf.h"
#include "libs/DDrawMgr/ImageDecoders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CDDrawMgr& mgr = FuzzDDrawMgr();
    static const bool kFormatSet = (SetChannelFormat(0xFF0000, 0x00FF00, 0x0000FF), true);
    (void)kFormatSet;
    CDirSurf* created = mgr.CreateImageSurface(data, TL_FUZZ_IMAGE_FORMAT, static_cast<DWORD>(size), 0, 0xFF00FF);
    if (created)
        mgr.DestroySurface(created);
    for (int bpp : {32, 16}) {
        CDirSurf* existing = mgr.CreateBlankSurface(16, 8, bpp, 0, 0xFFFFFFFFu);
        if (existing) {
            existing->LoadFromMemory(&mgr, data, TL_FUZZ_IMAGE_FORMAT, static_cast<DWORD>(size), 0xFF00FF);
            mgr.DestroySurface(existing);
        }
    }
    return 0;
}
