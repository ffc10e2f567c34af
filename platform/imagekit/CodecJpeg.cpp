// JPEG reading and writing over libjpeg-turbo. Colour images decode to 24
// bits, grey ones to 8 bits with a grey palette, CMYK ones are converted.
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

#include "platform/imagekit/Codecs.h"

namespace imagekit {
namespace {

// Carries a jump target along with libjpeg's error manager. The manager must stay the first
// member: libjpeg hands back only a pointer to it, which LeaveOnError casts to the whole struct.
// DecodeJpeg and EncodeJpeg own the trap, and ReadJpeg and WriteJpeg arm it.
struct ErrorTrap {
    jpeg_error_mgr manager;
    jmp_buf jump;
};

// Replaces libjpeg's default handler, which ends the process. It may not return either, so it
// jumps to the setjmp of the running ReadJpeg or WriteJpeg, which then returns false.
void LeaveOnError(j_common_ptr info)
{
    longjmp(reinterpret_cast<ErrorTrap*>(info->err)->jump, 1);
}

void IgnoreMessage(j_common_ptr) {}

// Holds no local object with a destructor, since a jump out of libjpeg would skip it. For that
// reason the CMYK row belongs to the caller, which also destroys the decompressor whatever the
// result.
bool ReadJpeg(jpeg_decompress_struct* info, ErrorTrap* trap, const BYTE* data, size_t size, CxImage& out,
              BYTE* cmykRow)
{
    // Armed before the first libjpeg call, as creating the decompressor can already raise an
    // error.
    if (setjmp(trap->jump))
        return false;
    jpeg_create_decompress(info);
    jpeg_mem_src(info, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(info, TRUE) != JPEG_HEADER_OK)
        return false;
    if (!out.CheckDimensions(static_cast<long>(info->image_width), static_cast<long>(info->image_height)))
        return out.SetError("image too large");
    const bool grey = info->jpeg_color_space == JCS_GRAYSCALE;
    const bool cmyk = info->jpeg_color_space == JCS_CMYK || info->jpeg_color_space == JCS_YCCK;
    // The caller's row buffer has 65536 * 4 bytes, and a pixel takes four.
    if (cmyk && info->image_width > 65535)
        return false;
    // libjpeg itself turns YCCK into CMYK, leaving one case to convert by hand. JCS_EXT_BGR is a
    // libjpeg-turbo extension that delivers pixels in the byte order of the image rows.
    info->out_color_space = grey ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_EXT_BGR;
    jpeg_start_decompress(info);
    if (!out.Create(info->output_width, info->output_height, grey ? 8 : 24, CXIMAGE_FORMAT_JPG))
        return false;
    while (info->output_scanline < info->output_height) {
        BYTE* row = out.RowFromTop(info->output_scanline);
        JSAMPROW target = cmyk ? cmykRow : row;
        if (jpeg_read_scanlines(info, &target, 1) != 1)
            return false;
        if (cmyk) {
            // Inverted CMYK as written by common tools: channel × K / 255.
            for (DWORD x = 0; x < info->output_width; ++x) {
                const BYTE* p = cmykRow + x * 4;
                // With stored values 200, 100, 50 and K = 128, red is 200 * 128 / 255 = 100, green
                // 50 and blue 25.
                row[x * 3] = static_cast<BYTE>(p[2] * p[3] / 255);
                row[x * 3 + 1] = static_cast<BYTE>(p[1] * p[3] / 255);
                row[x * 3 + 2] = static_cast<BYTE>(p[0] * p[3] / 255);
            }
        }
    }
    jpeg_finish_decompress(info);
    return true;
}

bool WriteJpeg(jpeg_compress_struct* info, ErrorTrap* trap, const CxImage& image, int quality,
               unsigned char** buffer, unsigned long* length)
{
    if (setjmp(trap->jump))
        return false;
    jpeg_create_compress(info);
    jpeg_mem_dest(info, buffer, length);
    info->image_width = image.GetWidth();
    info->image_height = image.GetHeight();
    const bool grey = image.GetBpp() == 8;
    info->input_components = grey ? 1 : 3;
    info->in_color_space = grey ? JCS_GRAYSCALE : JCS_EXT_BGR;
    // Needs in_color_space, from which it picks the colour space of the file. The quality comes
    // afterwards because the defaults would overwrite it.
    jpeg_set_defaults(info);
    jpeg_set_quality(info, quality, TRUE);
    jpeg_start_compress(info, TRUE);
    while (info->next_scanline < info->image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(image.RowFromTop(info->next_scanline));
        jpeg_write_scanlines(info, &row, 1);
    }
    jpeg_finish_compress(info);
    return true;
}

}  // namespace

bool DecodeJpeg(const BYTE* data, size_t size, CxImage& out)
{
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8)
        return out.SetError("not a JPEG image");
    // Zeroed so that the destroy call below finds nothing to release if creation fails early.
    jpeg_decompress_struct info{};
    ErrorTrap trap{};
    info.err = jpeg_std_error(&trap.manager);
    // Set after jpeg_std_error, which fills in all the handlers with its defaults.
    trap.manager.error_exit = LeaveOnError;
    trap.manager.output_message = IgnoreMessage;
    std::vector<BYTE> cmykRow(65536 * 4);
    bool ok = ReadJpeg(&info, &trap, data, size, out, cmykRow.data());
    jpeg_destroy_decompress(&info);
    return ok;
}

bool EncodeJpeg(const CxImage& image, int quality, std::vector<BYTE>& out)
{
    jpeg_compress_struct info{};
    ErrorTrap trap{};
    info.err = jpeg_std_error(&trap.manager);
    trap.manager.error_exit = LeaveOnError;
    trap.manager.output_message = IgnoreMessage;
    unsigned char* buffer = nullptr;
    unsigned long length = 0;
    bool ok = WriteJpeg(&info, &trap, image, quality, &buffer, &length);
    jpeg_destroy_compress(&info);
    // The buffer was allocated by libjpeg and is freed here in either case; the output changes
    // only on success.
    if (ok)
        out.assign(buffer, buffer + length);
    std::free(buffer);
    return ok;
}

}  // namespace imagekit
