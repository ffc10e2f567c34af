// PNG reading and writing over libpng. Palette and grey images stay 8-bit
// with their palette; every other kind becomes 24-bit (alpha and 16-bit
// precision are dropped).
#include <png.h>

#include <cstring>

#include "platform/imagekit/Codecs.h"

namespace imagekit {
namespace {

// libpng expects the full length or an error, never a short read. png_error does not return: it
// goes through LeaveOnError back to the setjmp in ReadPng.
void ReadFromMemory(png_structp png, png_bytep out, png_size_t length)
{
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (reader->Read(out, length) != length)
        png_error(png, "truncated data");
}

// Appends each block as libpng emits it; the vector's address was handed over as the I/O pointer
// by WritePng.
void WriteToVector(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<BYTE>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void FlushNothing(png_structp) {}

void QuietWarning(png_structp, png_const_charp) {}

// An error handler must not return to libpng. The jump lands in ReadPng or WritePng, whichever is
// running, and the message is dropped.
[[noreturn]] void LeaveOnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// The body runs after setjmp; it holds no object with a destructor (the
// row pointers are the caller's, sized here from the header).
bool ReadPng(png_structp png, png_infop info, MemoryReader* reader, CxImage& out, std::vector<png_bytep>& rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, reader, ReadFromMemory);
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colorType, &interlace, nullptr, nullptr);
    // The first two tests keep the casts from turning negative where long has 32 bits.
    if (width > 0x7FFFFFFF || height > 0x7FFFFFFF || !out.CheckDimensions(static_cast<long>(width),
                                                                         static_cast<long>(height)))
        return out.SetError("image too large");
    const bool indexed = colorType == PNG_COLOR_TYPE_PALETTE;
    const bool grey = colorType == PNG_COLOR_TYPE_GRAY;
    if (depth == 16)
        png_set_strip_16(png);
    // Spreads packed samples to one per byte. For palette images this leaves the index itself
    // unchanged.
    if (depth < 8)
        png_set_packing(png);
    // Grey values are scaled as well, since they are brightness and not an index: a 1-bit 1
    // becomes 255, a 4-bit 9 becomes 153.
    if (grey && depth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    // Grey with alpha is widened to three channels and loses its alpha in the next step, so it
    // ends as 24-bit like the other colour kinds.
    if (colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    if (colorType & PNG_COLOR_MASK_ALPHA)
        png_set_strip_alpha(png);
    if (!indexed && !grey)
        png_set_bgr(png);
    png_set_interlace_handling(png);
    // Applies the transforms requested above to the info struct; without this the row size checked
    // below would describe the file's rows and not the delivered ones.
    png_read_update_info(png, info);
    if (!out.Create(width, height, (indexed || grey) ? 8 : 24, CXIMAGE_FORMAT_PNG))
        return false;
    // png_read_image writes this many bytes through each row pointer, so a larger figure would run
    // past the image row.
    if (png_get_rowbytes(png, info) > out.GetEffWidth())
        return out.SetError("inconsistent row size");
    if (indexed) {
        png_colorp palette = nullptr;
        int count = 0;
        if (png_get_PLTE(png, info, &palette, &count) == 0)
            return out.SetError("palette missing");
        for (int i = 0; i < count && i < 256; ++i)
            out.SetPaletteColor(static_cast<BYTE>(i), palette[i].red, palette[i].green, palette[i].blue);
    }
    // Interlaced pictures are filled in several passes over the whole image, so libpng needs the
    // pointers to all rows at once.
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = out.RowFromTop(y);
    png_read_image(png, rows.data());
    return true;
}

}  // namespace

bool DecodePng(const BYTE* data, size_t size, CxImage& out)
{
    // The signature is only peeked at. The reader below starts at offset 0, so libpng reads and
    // checks it again itself.
    if (size < 8 || png_sig_cmp(data, 0, 8) != 0)
        return out.SetError("not a PNG image");
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, LeaveOnError, QuietWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    // Has to be set before the header is read; libpng then raises an error for anything wider or
    // higher.
    png_set_user_limits(png, 65535, 65535);
    MemoryReader reader{data, size, 0};
    // Row pointers live outside the setjmp frame.
    std::vector<png_bytep> rows;
    bool ok = ReadPng(png, info, &reader, out, rows);
    png_destroy_read_struct(&png, &info, nullptr);
    return ok;
}

namespace {

// The counterpart of ReadPng for 24-bit images. The caller supplies the row array, with one entry
// per image row, so a jump out of libpng skips no destructor here.
bool WritePng(png_structp png, png_infop info, const CxImage& image, std::vector<BYTE>* out, png_bytep* rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, out, WriteToVector, FlushNothing);
    png_set_IHDR(png, info, image.GetWidth(), image.GetHeight(), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The rows store blue first and PNG wants red first; libpng swaps while writing.
    png_set_bgr(png);
    // The cast satisfies libpng's signature; the rows are only read.
    for (DWORD y = 0; y < image.GetHeight(); ++y)
        rows[y] = const_cast<png_bytep>(image.RowFromTop(y));
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, info);
    return true;
}

}  // namespace

bool EncodePng(const CxImage& image, std::vector<BYTE>& out)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, LeaveOnError, QuietWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // Allocated outside the function that calls setjmp, so it is released normally even after an
    // error.
    std::vector<png_bytep> rows(image.GetHeight());
    bool ok = WritePng(png, info, image, &out, rows.data());
    png_destroy_write_struct(&png, &info);
    return ok;
}

}  // namespace imagekit
