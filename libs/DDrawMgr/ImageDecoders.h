// The engine's image decoders: for every image format one decoder that makes
// a new surface of the image's size and one that fills an existing surface of
// the same size. BMP, PCX and PID are read here; PNG, JPEG, JPEG-2000 and TGA
// go through the imaging kit; one custom decoder can be registered. Every
// decoder takes the length of its data and refuses inconsistent headers and
// images above the engine's size cap. Depends on platform/imagekit.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/imagekit/xImage.h"
#include "platform/win32/Win32Types.h"

class CDDrawMgr;
class CDirSurf;
class CDirSurfImage;

enum EImageFormat {
    IMAGE_FORMAT_NONE = 0,
    IMAGE_FORMAT_BMP = 1,
    IMAGE_FORMAT_PCX = 2,
    IMAGE_FORMAT_RID = 3,  // recognised, no decoder
    IMAGE_FORMAT_PID = 4,
    IMAGE_FORMAT_JPG = 5,
    IMAGE_FORMAT_PNG = 6,
    IMAGE_FORMAT_JP2 = 7,
    IMAGE_FORMAT_TGA = 8,
    IMAGE_FORMAT_CUSTOM = 9,
    IMAGE_FORMAT_KIT = 10,  // a ready kit image: only through the typed calls
};

// The largest side of an image the engine decodes.
constexpr long kMaxImageSide = 4096;

// PID header flags.
enum EPidFlags : DWORD {
    PID_TRANSPARENT = 0x1,
    PID_NOT_SYSMEM = 0x2,
    PID_SYSMEM = 0x4,
    PID_COMPRESSED = 0x20,
    PID_RLE_MODE2 = 0x40,
    PID_PALETTE = 0x80,
    PID_TRANSPARENT_INDEX = 0x100,
    PID_WIDE_INDICES = 0x200,
};
constexpr size_t kPidHeaderSize = 32;

// One registrable decoder (the game's image scripts); it must leave a 24-bit image.
class CImageDecoder {
public:
    virtual ~CImageDecoder() = default;
    virtual bool Decode(CxImage* out, const BYTE* data, DWORD size) = 0;
    DWORD m_nType = 0;        // archive type code
    char m_szExtension[5] = {};  // without the dot
};
void SetCustomImageDecoder(CImageDecoder* decoder);
CImageDecoder* GetCustomImageDecoder();

// Format of an archive type code, or of a path's extension; 0 when none.
int ImageFormatFromType(DWORD rezType);
int ImageFormatFromPath(const char* path);

// colorKey is the loader's key (-1 none); keySet tells whether the decoder
// applied it itself (PID).
bool DecodeImageNew(CDDrawMgr& mgr, CDirSurfImage& surface, const BYTE* data, int format, DWORD size, DWORD caps,
                    DWORD colorKey, bool& keySet);
bool DecodeKitImageNew(CDDrawMgr& mgr, CDirSurfImage& surface, const CxImage& image, DWORD caps);
bool DecodeImageInto(CDDrawMgr& mgr, CDirSurf& surface, const BYTE* data, int format, DWORD size, DWORD colorKey);
bool DecodeKitImageInto(CDirSurf& surface, const CxImage& image);
bool DecodeImageFileNew(CDDrawMgr& mgr, CDirSurfImage& surface, const char* path, DWORD caps, DWORD colorKey,
                        bool& keySet);
bool DecodeImageFileInto(CDDrawMgr& mgr, CDirSurf& surface, const char* path, DWORD colorKey);

// Whether size bytes of PCX run-length data could hold this many decoded
// bytes: a pair gives at most 63, a single byte one. Checked before a
// surface of the header's size is made, so a short file never costs a
// large one.
bool PcxRunLengthCanFill(size_t size, uint64_t decodedBytes);
// PCX run-length data into rows of pixelBytes-sized pixels: bytes of
// lineBytes per row and plane (a run may cross into the next line); bytes
// past the width are dropped. With planeByte, plane p goes to byte
// planeByte[p] of each pixel, else to byte p. False when the data ends early.
bool DecodePcxRunLength(const BYTE* data, size_t size, int lineBytes, int planes, int width, int height, BYTE* out,
                        long pitch, int pixelBytes, const int* planeByte);
