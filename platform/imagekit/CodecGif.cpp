// GIF reading over giflib: the first frame, drawn on the logical screen's
// background, as an 8-bit image with the frame's or the global palette.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>

#include "platform/imagekit/Codecs.h"

namespace imagekit {
namespace {

// Decodes the first picture of an in-memory GIF into an 8-bit indexed image as large as the
// logical screen. DecodeGif opens giflib on a MemoryReader, giflib pulls its bytes through
// ReadFromMemory, and ReadFirstFrame skips to the first image record, sets the palette, fills the
// background and reads the rows. Palette and background must come after Create, and the background
// before the rows, which overwrite part of it.
int ReadFromMemory(GifFileType* gif, GifByteType* out, int length)
{
    auto* reader = static_cast<MemoryReader*>(gif->UserData);
    return static_cast<int>(reader->Read(out, static_cast<size_t>(std::max(length, 0))));
}

bool ReadFirstFrame(GifFileType* gif, CxImage& out)
{
    const long width = gif->SWidth;
    const long height = gif->SHeight;
    if (!out.CheckDimensions(width, height))
        return out.SetError("image too large or empty");
    GifRecordType record;
    do {
        if (DGifGetRecordType(gif, &record) == GIF_ERROR)
            return false;
        if (record == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif, &code, &block) == GIF_ERROR)
                return false;
            // Extension data comes as a chain of blocks, and it must be read to its end, a null
            // block, before the next record can be read.
            while (block)
                if (DGifGetExtensionNext(gif, &block) == GIF_ERROR)
                    return false;
        }
    } while (record != IMAGE_DESC_RECORD_TYPE && record != TERMINATE_RECORD_TYPE);
    if (record != IMAGE_DESC_RECORD_TYPE || DGifGetImageDesc(gif) == GIF_ERROR)
        return out.SetError("no image in GIF");
    const GifImageDesc& frame = gif->Image;
    // The frame must lie wholly inside the screen, since the rows below are written straight into
    // the image at its offset.
    if (frame.Left < 0 || frame.Top < 0 || frame.Width < 1 || frame.Height < 1 ||
        frame.Left + frame.Width > width || frame.Top + frame.Height > height)
        return out.SetError("frame outside the screen");
    // The frame's own palette wins over the global one.
    const ColorMapObject* colours = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
    if (!colours || colours->ColorCount < 1 || colours->ColorCount > 256)
        return out.SetError("palette missing");
    if (!out.Create(static_cast<DWORD>(width), static_cast<DWORD>(height), 8, CXIMAGE_FORMAT_GIF))
        return false;
    for (int i = 0; i < colours->ColorCount; ++i)
        out.SetPaletteColor(static_cast<BYTE>(i), colours->Colors[i].Red, colours->Colors[i].Green,
                            colours->Colors[i].Blue);
    // An index outside the chosen palette falls back to entry 0.
    const BYTE background = static_cast<BYTE>(gif->SBackGroundColor < colours->ColorCount ? gif->SBackGroundColor : 0);
    for (long y = 0; y < height; ++y)
        std::memset(out.RowFromTop(static_cast<DWORD>(y)), background, static_cast<size_t>(width));
    // Interlaced frames arrive in four passes of rows.
    static const int kStart[4] = {0, 4, 2, 1};
    // For 10 rows the passes fill 0 and 8, then 4, then 2 and 6, then 1, 3, 5, 7 and 9. A pass
    // that starts below a short frame does nothing.
    static const int kStep[4] = {8, 8, 4, 2};
    const int passes = frame.Interlace ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        const int start = frame.Interlace ? kStart[pass] : 0;
        const int step = frame.Interlace ? kStep[pass] : 1;
        for (int y = start; y < frame.Height; y += step) {
            BYTE* row = out.RowFromTop(static_cast<DWORD>(frame.Top + y)) + frame.Left;
            if (DGifGetLine(gif, row, frame.Width) == GIF_ERROR)
                return out.SetError("truncated GIF");
        }
    }
    return true;
}

}  // namespace

bool DecodeGif(const BYTE* data, size_t size, CxImage& out)
{
    // 13 bytes are the 6-byte signature and the 7-byte screen descriptor.
    if (size < 13)
        return out.SetError("not a GIF image");
    // giflib keeps a pointer to this local through UserData, so it must live until DGifCloseFile.
    MemoryReader reader{data, size, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&reader, ReadFromMemory, &error);
    if (!gif)
        return out.SetError("not a GIF image");
    // The result is held so that the file is closed on failure too.
    bool ok = ReadFirstFrame(gif, out);
    DGifCloseFile(gif, &error);
    return ok;
}

}  // namespace imagekit
