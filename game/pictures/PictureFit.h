// Fitting a player's photo to the puzzle size: the kit type of a file name,
// the size that covers the target, the crop that keeps the middle (and more
// of the top), and the whole pipeline over the imaging kit.
#pragma once
#include <cstdint>

#include "platform/imagekit/xImage.h"

// The imaging kit's type from the last three letters of a file name, in any
// case: jpg 3, png 4, tga 5, jp2 8, pcx 6, bmp 1, gif 2; else 0 (unsupported).
DWORD GetImageKitType(const char* fileName);

// The kit type that decodes a picture of an engine image format (a slot's
// picture type): 1 BMP, 2 PCX, 5 JPG, 6 PNG, 7 JP2, anything else detected.
DWORD KitTypeOfPictureType(uint32_t pictureType);

// Decodes a picture's bytes of that picture type into image, refusing from
// its header alone (before a pixel is decoded) one wider than maxW or taller
// than maxH; the image has the kit's default limit again afterwards.
bool DecodePictureBytes(const uint8_t* bytes, uint32_t size, uint32_t pictureType, long maxW, long maxH,
                        CxImage& image);

// The smallest size that covers target in both directions and keeps the
// aspect; false when a value is below 1 or the size is the target already.
bool ComputeCoverSize(long w, long h, long targetW, long targetH, long& newW, long& newH);

// The target-sized rectangle (right and bottom exclusive) centred across and
// one fifth of the excess from the top; false when a value is below 1 or
// there is no excess either way.
bool ComputeCropRect(long w, long h, long targetW, long targetH, long& left, long& top, long& right, long& bottom);

// Loads the photo at path, raises it to 24 bits, scales it (bicubic) to cover
// the target and crops it to the target into result: result is then exactly
// targetW by targetH. The rectangle is the crop's, in the scaled image.
// False for an unsupported name, an image that does not load or one under 32
// pixels either way.
bool LoadPictureCovering(const char* path, long targetW, long targetH, CxImage& image, CxImage& result, bool& bScaled,
                         bool& bCropped, long& left, long& top, long& right, long& bottom);
