// Fitting a player's photo to the puzzle size: the size that covers the
// target, the crop that keeps the middle (and more of the top), and the
// whole pipeline over the imaging kit.
#pragma once
#include <cstdint>

#include "platform/imagekit/xImage.h"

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

// A picture narrower or lower than this cannot make a puzzle.
constexpr long kSmallestPictureSide = 32;

// True when the file at path loads as a picture too small for the puzzle
// (the reason LoadPictureCovering refused it, for the player's message).
bool IsPictureTooSmall(const char* path);

// Loads the photo at path, raises it to 24 bits, scales it (bicubic) to cover
// the target and crops it to the target into result: result is then exactly
// targetW by targetH. The rectangle is the crop's, in the scaled image.
// The file is typed by its bytes, whatever its name; only a regular file is
// opened, never waiting at the open. False for anything that does not load
// as a picture and for one under kSmallestPictureSide pixels either way.
bool LoadPictureCovering(const char* path, long targetW, long targetH, CxImage& image, CxImage& result, bool& bScaled,
                         bool& bCropped, long& left, long& top, long& right, long& bottom);
