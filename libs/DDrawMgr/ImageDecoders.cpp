/*
 * Turns encoded image bytes, or a ready kit image, into the pixels of a DirectDraw surface. The
 * public calls bundle manager, surface and the choice between making and filling into a Target,
 * and Decode picks the reader for the format. A reader checks its header first, then calls
 * Target::Prepare for the surface, and only then writes rows, so a refused header leaves the
 * surface alone. Pixels go in through the surface's own run-length decoders when the depths match,
 * otherwise through ConvertDepth. State shared between calls is the registered custom decoder here
 * and the decoder palette held by the manager.
 */
#include "libs/DDrawMgr/ImageDecoders.h"

#include <cstring>
#include <vector>

#include "libs/core/ByteOrder.h"
#include "libs/core/WholeFile.h"
#include "libs/DDrawMgr/DDrawMgr.h"
#include "libs/DDrawMgr/DirSurf.h"
#include "libs/rez/RezType.h"

namespace {

// Borrowed pointer: nothing here deletes it, so the decoder must outlive its registration. Null
// means no custom format.
CImageDecoder* g_pCustomDecoder = nullptr;

// The cast through int16_t keeps the sign: the bytes FF FF give -1, not 65535.
inline int Le16Signed(const BYTE* p) { return static_cast<int16_t>(ReadLe16(p)); }

// Both sides must lie in 1 to 4096. Later size arithmetic relies on this: the largest 24-bit image
// is 4096 * 4096 * 3 = 50331648 bytes, which still fits an int.
bool SizeAllowed(long width, long height)
{
    return width >= 1 && height >= 1 && width <= kMaxImageSide && height <= kMaxImageSide;
}

// The target of a decode: a new surface made at the decoded size, or the
// existing one, which must have exactly that size.
struct Target {
    CDDrawMgr& mgr;
    CDirSurf& surface;
    // True for the calls that make a surface; false means the surface must already exist and is
    // only filled.
    bool create;
    // Read only when create is set, which is why the filling calls pass 0.
    DWORD caps;

    // Must follow the header checks, because with create set it makes a surface at the display's
    // depth. Without create it changes nothing and only compares sizes; there is no scaling or
    // cropping.
    bool Prepare(long width, long height)
    {
        // A kit image handed in by a caller meets the size limit only here.
        if (!SizeAllowed(width, height))
            return false;
        if (!create)
            return surface.IsValid() && surface.GetWidth() == width && surface.GetHeight() == height;
        return surface.Create(&mgr, static_cast<int>(width), static_cast<int>(height), mgr.GetDisplayBpp(),
                              caps | DDSCAPS_OFFSCREENPLAIN);
    }
};

// Converts palette entries of blue, green, red, unused (files) to red,
// green, blue, 0 (the conversions).
void PaletteFromBgrx(const BYTE* bgrx, int count, BYTE* rgbx)
{
    // Clears all 256 entries first, so the fourth bytes and entries past count are 0. The output
    // needs 1024 bytes and must not overlap the input.
    std::memset(rgbx, 0, 1024);
    for (int i = 0; i < count; ++i) {
        rgbx[i * 4] = bgrx[i * 4 + 2];
        rgbx[i * 4 + 1] = bgrx[i * 4 + 1];
        rgbx[i * 4 + 2] = bgrx[i * 4];
    }
}

// Widens 768 bytes of packed triples to the 1024-byte layout the conversions take; entry 2 moves
// from byte 6 to byte 8.
void PaletteFromRgb(const BYTE* rgb, BYTE* rgbx)
{
    for (int i = 0; i < 256; ++i) {
        rgbx[i * 4] = rgb[i * 3];
        rgbx[i * 4 + 1] = rgb[i * 3 + 1];
        rgbx[i * 4 + 2] = rgb[i * 3 + 2];
        rgbx[i * 4 + 3] = 0;
    }
}

// Rows written with a source stride; the stride is cleared again afterwards.
bool ConvertWithStride(CDirSurf& surface, const BYTE* bits, size_t size, int bpp, const BYTE* palette, int order,
                       int stride)
{
    surface.SetSourceStride(stride);
    // The result is kept rather than returned at once, so the stride is cleared after a failed
    // conversion too and can't affect the next one.
    const bool ok = surface.ConvertDepth(bits, size, bpp, palette, order);
    surface.SetSourceStride(0);
    return ok;
}

bool DecodeBmp(Target target, const BYTE* data, size_t size)
{
    // 54 bytes cover the file header and the info header, so the fixed offsets read below are
    // inside the data.
    if (size < 54 || data[0] != 'B' || data[1] != 'M')
        return false;
    const DWORD offset = ReadLe32(data + 10);
    const long width = static_cast<int32_t>(ReadLe32(data + 18));
    const long height = static_cast<int32_t>(ReadLe32(data + 22));
    const int bits = data[28] | (data[29] << 8);
    // A negative height marks a top-down BMP; those are refused, as the conversion below is told
    // the rows run bottom-up.
    if ((bits != 8 && bits != 24) || height < 1 || !SizeAllowed(width, height))
        return false;
    // BMP rows are padded to four bytes: width 5 at 24 bits gives (15 + 3) & ~3 = 16, at 8 bits (5
    // + 3) & ~3 = 8.
    const size_t stride = (static_cast<size_t>(width) * (bits / 8) + 3) & ~static_cast<size_t>(3);
    // The offset is tested first so that size - offset can't wrap below zero.
    if (offset > size || stride * static_cast<size_t>(height) > size - offset)
        return false;
    BYTE palette[1024];
    // A full table of 256 entries is required between the headers and the pixels, so the pixels
    // can start at byte 1078 at the earliest.
    if (bits == 8) {
        if (size < 54 + 1024 || offset < 54 + 1024)
            return false;
        PaletteFromBgrx(data + 54, 256, palette);
    }
    if (!target.Prepare(width, height))
        return false;
    return ConvertWithStride(target.surface, data + offset, size - offset, bits, bits == 8 ? palette : nullptr,
                             kRowsBottomUp, static_cast<int>(stride));
}

bool DecodePcx(Target target, const BYTE* data, size_t size)
{
    if (size < 128)
        return false;
    const long xMin = Le16Signed(data + 4), yMin = Le16Signed(data + 6);
    const long xMax = Le16Signed(data + 8), yMax = Le16Signed(data + 10);
    const int planes = data[65];
    if (xMax < xMin || yMax < yMin || (planes != 1 && planes != 3))
        return false;
    // The corners are inclusive: 0 to 639 is 640 pixels.
    const long width = xMax - xMin + 1;
    const long height = yMax - yMin + 1;
    if (!SizeAllowed(width, height))
        return false;
    // Lines are taken as padded to an even length: width 5 gives 6, width 6 stays 6.
    const int lineBytes = static_cast<int>((width + 1) & ~1L);
    size_t end = size;
    BYTE palette[1024];
    if (planes == 1) {
        if (size < 128 + 768)
            return false;
        // The palette is the last 768 bytes, and end keeps it out of the run-length data. The size
        // test above also ensures that end - 128 doesn't wrap.
        end = size - 768;
        PaletteFromRgb(data + size - 768, palette);
    }
    if (!PcxRunLengthCanFill(end - 128, uint64_t{static_cast<uint32_t>(lineBytes)} * planes * height) ||
        !target.Prepare(width, height))
        return false;
    CDirSurf& surface = target.surface;
    const int depth = planes == 1 ? 8 : 24;
    // At equal depth the rows decode straight into the surface. The 8-bit call takes no palette,
    // so the file's own one matters only when the depth is converted.
    if (surface.GetBpp() == depth)
        return planes == 1 ? surface.DecodePcxRle8(data + 128, end - 128, lineBytes)
                           : surface.DecodePcxRle24(data + 128, end - 128, lineBytes);
    // Planes red, green, blue stored per pixel, then converted top-down.
    std::vector<BYTE> pixels(static_cast<size_t>(width) * height * planes);
    if (!DecodePcxRunLength(data + 128, end - 128, lineBytes, planes, static_cast<int>(width), static_cast<int>(height),
                            pixels.data(), width * planes, planes, nullptr))
        return false;
    return surface.ConvertDepth(pixels.data(), pixels.size(), depth, planes == 1 ? palette : nullptr, 0);
}

bool DecodePid(Target target, const BYTE* data, size_t size, DWORD colorKey, bool& keySet)
{
    if (size < kPidHeaderSize)
        return false;
    const DWORD flags = ReadLe32(data + 4);
    const long width = static_cast<int32_t>(ReadLe32(data + 8));
    const long height = static_cast<int32_t>(ReadLe32(data + 12));
    // Compressed PIDs are sprites of their own (drawn by the RLE sprite code),
    // never surfaces.
    if ((flags & PID_COMPRESSED) || width % 4 != 0 || !SizeAllowed(width, height))
        return false;
    size_t end = size;
    BYTE palette[1024];
    // The manager's palette is the fallback; one stored in the PID replaces it below.
    const BYTE* usedPalette = target.mgr.GetDecoderPalette();
    if (flags & PID_PALETTE) {
        if (size < kPidHeaderSize + 768)
            return false;
        end = size - 768;
        PaletteFromRgb(data + end, palette);
        usedPalette = palette;
    }
    // A palette is demanded even for an 8-bit surface, where the indices are decoded without it.
    if (!usedPalette || !PcxRunLengthCanFill(end - kPidHeaderSize, uint64_t{static_cast<uint32_t>(width)} * height))
        return false;
    // The memory flags count only for a new surface. When both are set, PID_SYSMEM wins because it
    // is applied last. The target was passed by value, so the caller's caps stay as they were.
    if (target.create) {
        if (flags & PID_NOT_SYSMEM)
            target.caps &= ~DDSCAPS_SYSTEMMEMORY;
        if (flags & PID_SYSMEM)
            target.caps = (target.caps & ~DDSCAPS_VIDEOMEMORY) | DDSCAPS_SYSTEMMEMORY;
    }
    if (!target.Prepare(width, height))
        return false;
    CDirSurf& surface = target.surface;
    bool ok;
    if (surface.GetBpp() == 8) {
        ok = surface.DecodePcxRle8(data + kPidHeaderSize, end - kPidHeaderSize, static_cast<int>(width));
    } else {
        std::vector<BYTE> pixels(static_cast<size_t>(width) * height);
        ok = DecodePcxRunLength(data + kPidHeaderSize, end - kPidHeaderSize, static_cast<int>(width), 1,
                                static_cast<int>(width), static_cast<int>(height), pixels.data(), width, 1, nullptr) &&
             surface.ConvertDepth(pixels.data(), pixels.size(), 8, usedPalette, 0);
    }
    // The key goes on only after the pixels have succeeded, and keySet tells the loader that this
    // has been done.
    if (ok && (flags & PID_TRANSPARENT)) {
        surface.SetColorKey(colorKey);
        keySet = true;
    }
    return ok;
}

// The kit's rows into the surface: bottom-up, blue, green, red.
bool CopyKitImage(Target target, const CxImage& image)
{
    if (!image.IsValid() || image.GetBpp() != 24)
        return false;
    if (!target.Prepare(static_cast<long>(image.GetWidth()), static_cast<long>(image.GetHeight())))
        return false;
    // GetEffWidth is the row length in bytes with padding, 16 for a 24-bit row of 5 pixels, so it
    // serves as the stride.
    return ConvertWithStride(target.surface, image.GetBits(), image.GetSize(), 24, nullptr, kRowsBottomUp,
                             static_cast<int>(image.GetEffWidth()));
}

bool DecodeWithKit(Target target, const BYTE* data, size_t size, int format)
{
    CxImage image;
    // Set before decoding, so that the limit is in force while the kit reads the data.
    image.SetMaxDimensions(kMaxImageSide, kMaxImageSide);
    bool decoded = false;
    switch (format) {
    case IMAGE_FORMAT_JPG: decoded = image.Decode(data, static_cast<DWORD>(size), CXIMAGE_FORMAT_JPG); break;
    case IMAGE_FORMAT_PNG:
        // PNG art of other depths is raised; the other formats must be 24 bits.
        decoded = image.Decode(data, static_cast<DWORD>(size), CXIMAGE_FORMAT_PNG) && image.IncreaseBpp(24);
        break;
    case IMAGE_FORMAT_JP2: decoded = image.Decode(data, static_cast<DWORD>(size), CXIMAGE_FORMAT_JP2); break;
    case IMAGE_FORMAT_TGA: decoded = image.Decode(data, static_cast<DWORD>(size), CXIMAGE_FORMAT_TGA); break;
    case IMAGE_FORMAT_CUSTOM:
        // With no decoder registered, decoded stays false and the image is refused.
        decoded = g_pCustomDecoder && g_pCustomDecoder->Decode(&image, data, static_cast<DWORD>(size));
        break;
    // RID, the ready-kit format and 0 end here, as they have no byte decoder.
    default: return false;
    }
    return decoded && CopyKitImage(target, image);
}

bool Decode(Target target, const BYTE* data, size_t size, int format, DWORD colorKey, bool& keySet)
{
    // Cleared before any early return, so the caller can read it after a failure too. Only the PID
    // reader sets it.
    keySet = false;
    if (!data || size == 0)
        return false;
    // An 8-bit display needs the manager's palette for every true-colour image.
    if (target.mgr.GetDisplayBpp() == 8 && format >= IMAGE_FORMAT_JPG && !target.mgr.GetDecoderPalette())
        return false;
    switch (format) {
    case IMAGE_FORMAT_BMP: return DecodeBmp(target, data, size);
    case IMAGE_FORMAT_PCX: return DecodePcx(target, data, size);
    case IMAGE_FORMAT_PID: return DecodePid(target, data, size, colorKey, keySet);
    default: return DecodeWithKit(target, data, size, format);
    }
}

}  // namespace

void SetCustomImageDecoder(CImageDecoder* decoder) { g_pCustomDecoder = decoder; }
CImageDecoder* GetCustomImageDecoder() { return g_pCustomDecoder; }

int ImageFormatFromType(DWORD rezType)
{
    switch (rezType) {
    case REZ_TYPE_BMP: return IMAGE_FORMAT_BMP;
    case REZ_TYPE_PCX: return IMAGE_FORMAT_PCX;
    case RezTypeFromExt("RID"): return IMAGE_FORMAT_RID;
    case RezTypeFromExt("PID"): return IMAGE_FORMAT_PID;
    case REZ_TYPE_JPG: return IMAGE_FORMAT_JPG;
    case REZ_TYPE_PNG: return IMAGE_FORMAT_PNG;
    case REZ_TYPE_JP2: return IMAGE_FORMAT_JP2;
    case REZ_TYPE_TGA: return IMAGE_FORMAT_TGA;
    // The custom type is tried after the built-in ones and can't take over one of their codes.
    default: return (g_pCustomDecoder && rezType == g_pCustomDecoder->m_nType) ? IMAGE_FORMAT_CUSTOM : 0;
    }
}

int ImageFormatFromPath(const char* path)
{
    // The last dot counts, so a.b.bmp is a BMP. A null path or one without a dot gives 0.
    const char* dot = path ? std::strrchr(path, '.') : nullptr;
    if (!dot)
        return 0;
    const int format = ImageFormatFromType(RezTypeFromExt(dot + 1));
    if (format == IMAGE_FORMAT_CUSTOM || format == IMAGE_FORMAT_RID)
        return 0;
    if (format)
        return format;
    if (g_pCustomDecoder && RezTypeFromExt(dot + 1) == RezTypeFromExt(g_pCustomDecoder->m_szExtension))
        return IMAGE_FORMAT_CUSTOM;
    return 0;
}

bool PcxRunLengthCanFill(size_t size, uint64_t decodedBytes)
{
    // Each pair of bytes yields up to 63 and an odd last byte yields one: 5 bytes can hold at most
    // 2 * 63 + 1 = 127.
    return decodedBytes <= uint64_t{size / 2} * 63 + size % 2;
}

// The caller must supply room for height rows of pitch bytes. On false, the rows decoded so far
// remain in out.
bool DecodePcxRunLength(const BYTE* data, size_t size, int lineBytes, int planes, int width, int height, BYTE* out,
                        long pitch, int pixelBytes, const int* planeByte)
{
    if (!data || lineBytes < width || planes < 1)
        return false;
    const size_t rowBytes = static_cast<size_t>(lineBytes) * planes;
    const size_t total = rowBytes * static_cast<size_t>(height);
    size_t position = 0;  // in the decoded stream
    size_t at = 0;
    while (position < total) {
        if (at >= size)
            return false;
        BYTE value = data[at++];
        size_t count = 1;
        // The top two bits mark a run and the low six its length: C5 20 gives five bytes of 20. A
        // plain value of C0 or more therefore has to be stored as a run of one. C0 itself has
        // length 0 and just consumes its pair.
        if (value >= 0xC0) {
            count = value & 0x3F;
            if (at >= size)
                return false;
            value = data[at++];
        }
        // The place is worked out again for each byte, which lets a run cross planes and rows. A
        // run reaching past the last row is cut at total.
        for (; count > 0 && position < total; --count, ++position) {
            // With lineBytes 6 and 3 planes a row takes 18 bytes, so position 26 is row 1, inRow
            // 8, plane 1, x 2. At pitch 15 and 3 bytes per pixel it lands in out[15 + 6 + 1] =
            // out[22].
            const size_t row = position / rowBytes;
            const size_t inRow = position % rowBytes;
            const int plane = static_cast<int>(inRow / lineBytes);
            const int x = static_cast<int>(inRow % lineBytes);
            if (x >= width)
                continue;  // the pad byte of an odd width
            const int byte = planeByte ? planeByte[plane] : plane;
            out[row * pitch + static_cast<size_t>(x) * pixelBytes + byte] = value;
        }
    }
    return true;
}

bool DecodeImageNew(CDDrawMgr& mgr, CDirSurfImage& surface, const BYTE* data, int format, DWORD size, DWORD caps,
                    DWORD colorKey, bool& keySet)
{
    // A false result doesn't mean an untouched surface: the pixels can fail after Prepare has
    // already created it.
    return Decode(Target{mgr, surface, true, caps}, data, size, format, colorKey, keySet);
}

bool DecodeKitImageNew(CDDrawMgr& mgr, CDirSurfImage& surface, const CxImage& image, DWORD caps)
{
    return CopyKitImage(Target{mgr, surface, true, caps}, image);
}

bool DecodeImageInto(CDDrawMgr& mgr, CDirSurf& surface, const BYTE* data, int format, DWORD size, DWORD colorKey)
{
    // Dropped on return: a transparent PID still sets the key on the surface, but this caller
    // isn't told.
    bool keySet = false;
    return Decode(Target{mgr, surface, false, 0}, data, size, format, colorKey, keySet);
}

bool DecodeKitImageInto(CDirSurf& surface, const CxImage& image)
{
    // There is no manager parameter, so the current one fills the Target; without one the call
    // fails.
    CDDrawMgr* mgr = CDDrawMgr::GetCurrent();
    return mgr && CopyKitImage(Target{*mgr, surface, false, 0}, image);
}

bool DecodeImageFileNew(CDDrawMgr& mgr, CDirSurfImage& surface, const char* path, DWORD caps, DWORD colorKey,
                        bool& keySet)
{
    // Paths without a known extension would name bitmap resources of the
    // program, which this game has none of.
    const int format = ImageFormatFromPath(path);
    std::vector<BYTE> bytes;
    // The format is tested first, so a file with an unknown extension is never opened.
    if (!format || !ReadWholeFile(path, bytes) || bytes.empty())
        return false;
    return DecodeImageNew(mgr, surface, bytes.data(), format, static_cast<DWORD>(bytes.size()), caps, colorKey, keySet);
}

bool DecodeImageFileInto(CDDrawMgr& mgr, CDirSurf& surface, const char* path, DWORD colorKey)
{
    // An unknown extension loads nothing, and says so.
    const int format = ImageFormatFromPath(path);
    std::vector<BYTE> bytes;
    if (!format || !ReadWholeFile(path, bytes) || bytes.empty())
        return false;
    return DecodeImageInto(mgr, surface, bytes.data(), format, static_cast<DWORD>(bytes.size()), colorKey);
}
