// The photo pipeline: kit types, cover size, crop rectangle.
#include "game/pictures/PictureFit.h"

#include <cstdio>
#include <cstring>

#include "game/pictures/PictureFile.h"

// Decodes stored picture bytes and fits photo files to a wanted size. LoadPictureCovering scales a
// photo with ComputeCoverSize until it covers the target, then cuts off what sticks out with
// ComputeCropRect. Both helpers also return false when there is nothing to scale or cut, and the
// picture then goes on as it is.
DWORD KitTypeOfPictureType(uint32_t pictureType)
{
    switch (pictureType) {
    case 1: return CXIMAGE_FORMAT_BMP;
    case 2: return CXIMAGE_FORMAT_PCX;
    case PictureFile::PT_JPEG: return CXIMAGE_FORMAT_JPG;
    case PictureFile::PT_PNG: return CXIMAGE_FORMAT_PNG;
    case PictureFile::PT_JPEG2000: return CXIMAGE_FORMAT_JP2;
    default: return CXIMAGE_FORMAT_UNKNOWN;
    }
}

bool DecodePictureBytes(const uint8_t* bytes, uint32_t size, uint32_t pictureType, long maxW, long maxH,
                        CxImage& image)
{
    if (maxW < 1 || maxH < 1) {
        image.Destroy();
        return false;
    }
    image.SetMaxDimensions(static_cast<DWORD>(maxW), static_cast<DWORD>(maxH));
    const bool ok = image.Decode(bytes, size, KitTypeOfPictureType(pictureType));
    // The limits are set back whether or not the decode worked, so they do not outlive this call
    // in the caller's image.
    image.SetMaxDimensions(0, 0);
    return ok;
}

bool ComputeCoverSize(long w, long h, long targetW, long targetH, long& newW, long& newH)
{
    if (w < 1 || h < 1 || targetW < 1 || targetH < 1 || (w == targetW && h == targetH))
        return false;
    newW = targetW;
    // The width is fitted first, and the height only if that leaves a gap. For a target of 320 by
    // 240, 600 by 800 becomes 320 by 426; 1000 by 500 would be just 160 high, so it becomes 480 by
    // 240.
    newH = h * targetW / w;
    if (newH < targetH) {
        newH = targetH;
        newW = w * targetH / h;
    }
    return true;
}

bool ComputeCropRect(long w, long h, long targetW, long targetH, long& left, long& top, long& right, long& bottom)
{
    if (w < 1 || h < 1 || targetW < 1 || targetH < 1)
        return false;
    bool across = w > targetW;
    bool down = h > targetH;
    left = across ? (w - targetW) / 2 : 0;
    right = left + targetW;
    // One fifth of the excess above, four fifths below, so faces near the top stay.
    top = down ? (h - targetH) / 5 : 0;
    // A picture of 320 by 426 cut to 240 rows has 186 too many: top is 37 and bottom 277, which
    // leaves 149 rows cut off below.
    bottom = top + targetH;
    return across || down;
}

namespace {
bool IsTooSmall(const CxImage& image)
{
    return image.GetWidth() < kSmallestPictureSide || image.GetHeight() < kSmallestPictureSide;
}
}  // namespace

bool IsPictureTooSmall(const char* path)
{
    CxImage image;
    // A file that does not load also gives false, so false alone does not mean the picture is
    // usable.
    return image.Load(path, CXIMAGE_FORMAT_UNKNOWN) && IsTooSmall(image);
}

bool LoadPictureCovering(const char* path, long targetW, long targetH, CxImage& image, CxImage& result, bool& bScaled,
                         bool& bCropped, long& left, long& top, long& right, long& bottom)
{
    bScaled = bCropped = false;
    // Typed by its bytes: ".jpeg", ".JPE" and ".j2k" are pictures too.
    if (!image.Load(path, CXIMAGE_FORMAT_UNKNOWN))
        return false;
    if (IsTooSmall(image))
        return false;
    // Colours are raised to 24 bits before scaling, since the blended colours of a bicubic
    // resample need not be in a palette.
    if (image.GetBpp() < 24 && !image.IncreaseBpp(24))
        return false;
    long w = targetW, h = targetH;
    if (ComputeCoverSize(image.GetWidth(), image.GetHeight(), targetW, targetH, w, h)) {
        if (!image.Resample(w, h, CXIMAGE_RESAMPLE_BICUBIC))
            return false;
        bScaled = true;
    }
    // The size is read back from the image, which may or may not have been scaled above.
    w = image.GetWidth();
    h = image.GetHeight();
    if (ComputeCropRect(w, h, targetW, targetH, left, top, right, bottom)) {
        if (!image.Crop(left, top, right, bottom, &result))
            return false;
        std::printf("crop image to %li %li %li %li\n", left, top, right, bottom);
        bCropped = true;
    } else {
        result = image;
        left = top = 0;
        right = w;
        bottom = h;
    }
    return true;
}
