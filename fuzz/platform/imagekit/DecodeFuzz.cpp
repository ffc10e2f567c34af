// Feeds arbitrary bytes to one of the kit's decoders (TL_FUZZ_KIT_TYPE) and
// runs the operations callers apply to what decodes. Images are capped at
// the puzzle picture's size: a decode's work follows the size its header
// declares, so a larger cap only slows the search.
#include <cstddef>
#include <cstdint>

#include "platform/imagekit/xImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CxImage image;
    image.SetMaxDimensions(320, 240);
    if (!image.Decode(data, static_cast<DWORD>(size), TL_FUZZ_KIT_TYPE))
        return 0;
    image.IncreaseBpp(24);
    CxImage thumb;
    image.Resample(16, 12, CXIMAGE_RESAMPLE_NEAREST, &thumb);
    image.GetPixelColor(static_cast<long>(image.GetWidth()) - 1, 0);
    return 0;
}
