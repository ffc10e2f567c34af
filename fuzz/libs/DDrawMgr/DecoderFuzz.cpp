// Feeds arbitrary bytes to one of the engine's decoders (TL_FUZZ_IMAGE_FORMAT):
// into a new surface at 32 bits, and into existing 32- and 16-bit surfaces.
#include <cstdlib>

#include "libs/DDrawMgr/DDrawMgr.h"
#include "libs/DDrawMgr/DirSurf.h"
#include "libs/DDrawMgr/ImageDecoders.h"

namespace {

CDDrawMgr& Manager()
{
    static CDDrawMgr* mgr = [] {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        auto* m = new CDDrawMgr();
        m->Init(nullptr, nullptr, 0, 0, 0, DDSCL_NORMAL);
        SetChannelFormat(0xFF0000, 0x00FF00, 0x0000FF);
        return m;
    }();
    return *mgr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CDDrawMgr& mgr = Manager();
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
