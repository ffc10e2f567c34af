// Feeds arbitrary bytes to the palette loaders: as a PAL, BMP and PCX file,
// as the end of a block of data, and draws an 8-bit surface through what
// loaded onto a 32-bit one.
#include <cstdio>
#include <string>

#include "fuzz/support/FuzzDDrawMgr.h"
#include "fuzz/support/FuzzFiles.h"
#include "libs/DDrawMgr/DDrawMgr.h"
#include "libs/DDrawMgr/DirPal.h"
#include "libs/DDrawMgr/DirSurf.h"

namespace {

void Use(CDirPal* palette)
{
    if (!palette)
        return;
    static CDirSurf* indices = FuzzDDrawMgr().CreateBlankSurface(8, 4, 8, 0, 3);
    static CDirSurf* target = FuzzDDrawMgr().CreateBlankSurface(8, 4, 32, 0, 0xFFFFFFFFu);
    if (indices && target && indices->SetPalette(palette))
        target->BltFast(0, 0, indices, nullptr, DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY);
    palette->MergeSystemColors();
    FuzzDDrawMgr().DestroyPalette(palette);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CDDrawMgr& mgr = FuzzDDrawMgr();
    Use(mgr.CreatePaletteFromDataEnd(data, size, DDPCAPS_8BIT | DDPCAPS_ALLOW256));
    for (const char* extension : {"pal", "BMP", "pcx"}) {
        const std::string path = FuzzScratchFolder("fuzz_palette") + "palette." + extension;
        if (FILE* file = std::fopen(path.c_str(), "wb")) {
            std::fwrite(data, 1, size, file);
            std::fclose(file);
            Use(mgr.CreatePaletteFromFile(path.c_str(), DDPCAPS_8BIT | DDPCAPS_ALLOW256));
            std::remove(path.c_str());
        }
    }
    return 0;
}
