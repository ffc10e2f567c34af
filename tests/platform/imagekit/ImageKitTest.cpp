// The imaging kit: codec round trips, the pixel layout, geometry and the
// refusal of oversize or damaged data.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/imagekit/Codecs.h"
#include "platform/imagekit/xImage.h"

namespace {

// A 24-bit test card: red rises to the right, green downwards, blue fixed.
CxImage MakeCard(DWORD width, DWORD height)
{
    CxImage image;
    EXPECT_TRUE(image.Create(width, height, 24));
    // Both sides must be at least 2, because the ramps divide by height - 1 and width - 1. The
    // last column and row then reach exactly 255; in a card 10 wide, column 2 gets red 2 * 255 / 9
    // = 56. Red depends on x alone and green on y alone, so a test can tell from one pixel which
    // column and row it came from.
    for (DWORD y = 0; y < height; ++y)
        for (DWORD x = 0; x < width; ++x)
            image.SetPixelColor(x, y, RGBQUAD{77, static_cast<BYTE>(y * 255 / (height - 1)),
                                              static_cast<BYTE>(x * 255 / (width - 1)), 0});
    return image;
}

// Gives the largest error of one channel at one pixel, not a sum or a mean. The loops take their
// bounds from a alone, so the sizes have to be compared separately, as the round trip does.
int MaxDifference(const CxImage& a, const CxImage& b)
{
    int worst = 0;
    for (DWORD y = 0; y < a.GetHeight(); ++y)
        for (DWORD x = 0; x < a.GetWidth(); ++x) {
            RGBQUAD p = a.GetPixelColor(x, y), q = b.GetPixelColor(x, y);
            worst = std::max({worst, std::abs(p.rgbRed - q.rgbRed), std::abs(p.rgbGreen - q.rgbGreen),
                              std::abs(p.rgbBlue - q.rgbBlue)});
        }
    return worst;
}

TEST(ImageKit, LayoutIsBottomUpBgrWithPaddedRows)
{
    CxImage image;
    ASSERT_TRUE(image.Create(5, 3, 24));
    // Five pixels take 15 bytes, and rows are padded to a multiple of four, hence 16.
    EXPECT_EQ(image.GetEffWidth(), 16u);
    image.SetPixelColor(1, 0, RGBQUAD{1, 2, 3, 0});  // top row
    // GetBits counts rows from the bottom while the pixel calls count from the top, so y = 0 of
    // three rows is row 2. Pixel 1 starts at byte 3, blue first.
    const BYTE* top = image.GetBits(2);
    EXPECT_EQ(top[3], 1);
    EXPECT_EQ(top[4], 2);
    EXPECT_EQ(top[5], 3);
    EXPECT_EQ(image.GetPixelColor(-1, 0).rgbRed, 0);
    // Column 5 would start at byte 15 of a 16-byte row, the last row in memory, so an unchecked
    // write would run past the end of the pixels.
    image.SetPixelColor(5, 0, RGBQUAD{9, 9, 9, 0});  // outside: ignored
}

// The tolerance is the largest error allowed in a single channel: 0 demands an exact copy, and
// only JPEG, which is lossy, gets more.
struct RoundTrip {
    DWORD type;
    int tolerance;
};

class CodecRoundTrip : public testing::TestWithParam<RoundTrip> {};

TEST_P(CodecRoundTrip, EncodesAndDecodesTheCard)
{
    // An odd width makes the row padding matter: 37 pixels are 111 bytes, stored as 112. Unequal
    // sides also expose a swap of width and height.
    CxImage card = MakeCard(37, 23);
    BYTE* buffer = nullptr;
    long size = 0;
    ASSERT_TRUE(card.Encode(buffer, size, GetParam().type));
    ASSERT_GT(size, 0);
    // The format is left unknown, so the GetType check below also proves that the decoder
    // recognised the data by itself.
    CxImage decoded(buffer, static_cast<DWORD>(size), CXIMAGE_FORMAT_UNKNOWN);
    // Encode allocated this buffer and the caller has to release it through FreeMemory. Every
    // check on the decoded image comes afterwards, so the image must not depend on the encoded
    // bytes.
    CxImage::FreeMemory(buffer);
    ASSERT_TRUE(decoded.IsValid()) << decoded.GetLastError();
    EXPECT_EQ(decoded.GetType(), GetParam().type);
    EXPECT_EQ(decoded.GetWidth(), 37u);
    EXPECT_EQ(decoded.GetHeight(), 23u);
    EXPECT_EQ(decoded.GetBpp(), 24u);
    EXPECT_LE(MaxDifference(card, decoded), GetParam().tolerance);
}

INSTANTIATE_TEST_SUITE_P(Codecs, CodecRoundTrip,
                         testing::Values(RoundTrip{CXIMAGE_FORMAT_PNG, 0}, RoundTrip{CXIMAGE_FORMAT_BMP, 0},
                                         RoundTrip{CXIMAGE_FORMAT_JP2, 0}, RoundTrip{CXIMAGE_FORMAT_JPG, 24}));

TEST(ImageKit, JpegDefaultQualityIs95AndSmallerQualityShrinks)
{
    CxImage card = MakeCard(64, 64);
    EXPECT_EQ(card.GetJpegQuality(), 95);
    std::vector<BYTE> high, low;
    ASSERT_TRUE(card.Encode(high, CXIMAGE_FORMAT_JPG));
    // The quality is a setting of the image and leaves its pixels alone, so both files come from
    // the same picture and the sizes differ through the quality only.
    card.SetJpegQuality(20);
    ASSERT_TRUE(card.Encode(low, CXIMAGE_FORMAT_JPG));
    EXPECT_LT(low.size(), high.size());
}

TEST(ImageKit, GreyJpegStaysEightBits)
{
    // Grey JPEGs decode at 8 bits, so that callers who need 24 can tell.
    CxImage grey;
    ASSERT_TRUE(grey.Create(16, 16, 8));
    grey.SetPixelIndex(3, 4, 200);
    std::vector<BYTE> jpeg;
    ASSERT_TRUE(grey.Encode(jpeg, CXIMAGE_FORMAT_JPG));
    CxImage decoded(jpeg.data(), static_cast<DWORD>(jpeg.size()), CXIMAGE_FORMAT_JPG);
    ASSERT_TRUE(decoded.IsValid());
    EXPECT_EQ(decoded.GetBpp(), 8u);
    EXPECT_TRUE(decoded.IsGrey());
}

// Writes a GIF of one frame into memory with giflib, using a global palette of black, red, green
// and blue in that order.
std::vector<BYTE> MakeGif(int width, int height, bool interlace)
{
    std::vector<BYTE> out;
    int error = 0;
    // giflib takes a plain function pointer, so the lambda cannot capture; it reaches the output
    // vector through UserData. It must return the number of bytes taken, since giflib treats any
    // other count as a failed write.
    GifFileType* gif = EGifOpen(&out, [](GifFileType* g, const GifByteType* data, int length) {
        auto* v = static_cast<std::vector<BYTE>*>(g->UserData);
        v->insert(v->end(), data, data + length);
        return length;
    }, &error);
    GifColorType colours[4] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    // giflib accepts only a power of two as the number of colours.
    ColorMapObject* map = GifMakeMapObject(4, colours);
    EGifPutScreenDesc(gif, width, height, 2, 0, map);
    EGifPutImageDesc(gif, 0, 0, width, height, interlace, nullptr);
    // Interlaced data arrives in pass order; row y holds colour y % 4.
    std::vector<int> order;
    if (interlace) {
        // These are the four interlace passes as first row and step. For 11 rows the order is 0,
        // 8, then 4, then 2, 6, 10, then 1, 3, 5, 7, 9.
        const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
        for (int p = 0; p < 4; ++p)
            for (int y = start[p]; y < height; y += step[p])
                order.push_back(y);
    } else {
        for (int y = 0; y < height; ++y)
            order.push_back(y);
    }
    // giflib writes lines in the order it is given them and does not rearrange them for an
    // interlaced image, so the loop follows the order built above.
    for (int y : order) {
        std::vector<GifPixelType> line(width, static_cast<GifPixelType>(y % 4));
        EGifPutLine(gif, line.data(), width);
    }
    // Closing writes the end of the file, so the vector is complete only after this call. The
    // colour map is released separately because giflib works with its own copy.
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return out;
}

TEST(ImageKit, GifFirstFrameWithPaletteAndInterlace)
{
    for (bool interlace : {false, true}) {
        std::vector<BYTE> gif = MakeGif(6, 11, interlace);
        CxImage image(gif.data(), static_cast<DWORD>(gif.size()), CXIMAGE_FORMAT_UNKNOWN);
        ASSERT_TRUE(image.IsValid()) << image.GetLastError();
        EXPECT_EQ(image.GetType(), static_cast<DWORD>(CXIMAGE_FORMAT_GIF));
        EXPECT_EQ(image.GetBpp(), 8u);
        // Rows 1, 6 and 7 hold colours 1, 2 and 3. A decoder that ignored the interlace would put
        // the second line to arrive, row 8 with colour 0, into row 1 and show black there.
        EXPECT_EQ(image.GetPixelColor(2, 1).rgbRed, 255);
        EXPECT_EQ(image.GetPixelColor(2, 6).rgbGreen, 255);
        EXPECT_EQ(image.GetPixelColor(2, 7).rgbBlue, 255);
        // Widening to 24 bits has to replace palette indices by their colours: row 5 has index 5 %
        // 4 = 1, which is red.
        ASSERT_TRUE(image.IncreaseBpp(24));
        EXPECT_EQ(image.GetPixelColor(0, 5).rgbRed, 255);
    }
}

// Hand-built headers for the formats without an encoder of ours.
std::vector<BYTE> MakeTga(bool rle, bool topDown)
{
    // 3 by 2, 24 bits: top row red, bottom row blue.
    std::vector<BYTE> t(18, 0);
    // Type 2 is plain true colour, type 10 the same with run lengths. The sizes below are 16-bit
    // little-endian fields whose high bytes stay zero.
    t[2] = rle ? 10 : 2;
    t[12] = 3;
    t[14] = 2;
    t[16] = 24;
    t[17] = topDown ? 0x20 : 0;
    const BYTE red[3] = {0, 0, 255}, blue[3] = {255, 0, 0};
    // The rows are stored in the order the origin flag announces, so all four variants describe
    // the same picture and one set of expectations serves them all.
    const BYTE* first = topDown ? red : blue;
    const BYTE* second = topDown ? blue : red;
    for (const BYTE* row : {first, second}) {
        if (rle) {
            // The high bit marks a run and the low seven bits hold its length less one: 0x82 means
            // three pixels, followed by their colour once.
            t.push_back(0x82);
            t.insert(t.end(), row, row + 3);
        } else {
            for (int i = 0; i < 3; ++i)
                t.insert(t.end(), row, row + 3);
        }
    }
    return t;
}

std::vector<BYTE> MakePcx24(int width)
{
    // One row, planes red, green, blue; each plane line is padded to even length.
    const int line = (width + 1) & ~1;
    std::vector<BYTE> p(128, 0);
    p[0] = 0x0A;
    p[1] = 5;
    p[2] = 1;
    p[3] = 8;
    // The header stores the last column, not the width. The last row stays 0, which makes the
    // picture one row high.
    p[8] = static_cast<BYTE>(width - 1);
    p[65] = 3;
    p[66] = static_cast<BYTE>(line);
    for (BYTE value : {BYTE(200), BYTE(100), BYTE(50)}) {
        // The top two bits mark a run and the low six hold its length, so 5 pixels give 0xC5 and
        // the width may not exceed 63. The value 200 has both top bits set too, so it could not
        // stand alone without a run before it.
        p.push_back(static_cast<BYTE>(0xC0 | width));
        p.push_back(value);
        if (line > width)
            p.push_back(0);
    }
    return p;
}

TEST(ImageKit, TgaAllOriginsAndRunLengths)
{
    for (bool rle : {false, true})
        for (bool topDown : {false, true}) {
            std::vector<BYTE> tga = MakeTga(rle, topDown);
            CxImage image(tga.data(), static_cast<DWORD>(tga.size()), CXIMAGE_FORMAT_TGA);
            ASSERT_TRUE(image.IsValid()) << image.GetLastError();
            EXPECT_EQ(image.GetPixelColor(2, 0).rgbRed, 255);
            EXPECT_EQ(image.GetPixelColor(0, 1).rgbBlue, 255);
            // One byte less cuts the last pixel of a plain file or the colour of the last run. The
            // same image object held a good picture before, and must still report the failure.
            tga.pop_back();
            EXPECT_FALSE(image.Decode(tga.data(), static_cast<DWORD>(tga.size()), CXIMAGE_FORMAT_TGA));
        }
}

TEST(ImageKit, PcxOddWidthDropsThePadByte)
{
    std::vector<BYTE> pcx = MakePcx24(5);
    CxImage image(pcx.data(), static_cast<DWORD>(pcx.size()), CXIMAGE_FORMAT_UNKNOWN);
    ASSERT_TRUE(image.IsValid()) << image.GetLastError();
    EXPECT_EQ(image.GetWidth(), 5u);
    // The last column shows a mistake with the padding first: each plane has 6 bytes for 5 pixels,
    // and a decoder that took the pad for a pixel would read the green and blue planes out of
    // step.
    RGBQUAD c = image.GetPixelColor(4, 0);
    EXPECT_EQ(c.rgbRed, 200);
    EXPECT_EQ(c.rgbGreen, 100);
    EXPECT_EQ(c.rgbBlue, 50);
}

TEST(ImageKit, WbmpBits)
{
    // After two zero bytes come width 10 and height 2, then two bytes per row, highest bit first,
    // with 1 as white. Pixel 9 is bit 0x40 of a row's second byte, which is set in both rows.
    const BYTE wbmp[] = {0, 0, 10, 2, 0xFF, 0xC0, 0x00, 0x40};
    CxImage image(wbmp, sizeof(wbmp), CXIMAGE_FORMAT_WBMP);
    ASSERT_TRUE(image.IsValid());
    EXPECT_EQ(image.GetPixelColor(9, 0).rgbRed, 255);
    EXPECT_EQ(image.GetPixelColor(0, 1).rgbRed, 0);
    EXPECT_EQ(image.GetPixelColor(9, 1).rgbRed, 255);
}

TEST(ImageKit, CapRefusesLargeImagesFromTheHeader)
{
    // One column over the limit of 800, with the height well inside 600, so a single side has to
    // be enough for the refusal.
    CxImage big = MakeCard(801, 20);
    for (DWORD type : {CXIMAGE_FORMAT_PNG, CXIMAGE_FORMAT_JPG, CXIMAGE_FORMAT_JP2, CXIMAGE_FORMAT_BMP}) {
        std::vector<BYTE> data;
        ASSERT_TRUE(big.Encode(data, type));
        CxImage picture;
        picture.SetMaxDimensions(800, 600);
        EXPECT_FALSE(picture.Decode(data.data(), static_cast<DWORD>(data.size()), type)) << type;
        // Zero lifts the limit. The same bytes then decode in the same object, which proves that
        // the size alone caused the refusal and that a refused image can be used again.
        picture.SetMaxDimensions(0, 0);
        EXPECT_TRUE(picture.Decode(data.data(), static_cast<DWORD>(data.size()), type)) << type;
    }
    // A header that claims 70000 by 70000 is refused before any allocation.
    std::vector<BYTE> bmp;
    ASSERT_TRUE(MakeCard(4, 4).Encode(bmp, CXIMAGE_FORMAT_BMP));
    // Width and height are little-endian at offsets 18 and 22: the bytes read 0x00011170, which is
    // 70000. At 24 bits that would need over 14 thousand million bytes, more than 32 bits can
    // count.
    std::memcpy(&bmp[18], "\x70\x11\x01\x00", 4);
    std::memcpy(&bmp[22], "\x70\x11\x01\x00", 4);
    CxImage image;
    EXPECT_FALSE(image.Decode(bmp.data(), static_cast<DWORD>(bmp.size()), CXIMAGE_FORMAT_BMP));
    // A JPEG-2000 header cut into tiles of one pixel is refused before the library reads it.
    std::vector<BYTE> jp2;
    ASSERT_TRUE(MakeCard(40, 30).Encode(jp2, CXIMAGE_FORMAT_JP2));
    // The codestream lies inside the boxes of the JP2 file at no fixed place, so it is found by
    // its start marker with the size marker directly after it.
    const BYTE soc[] = {0xFF, 0x4F, 0xFF, 0x51};
    const auto siz = std::search(jp2.begin(), jp2.end(), soc, soc + 4);
    ASSERT_NE(siz, jp2.end());
    // The tile size follows 8 bytes of markers, length and capabilities and 16 bytes of image size
    // and offset. Both big-endian fields become 1, which cuts 40 by 30 into 1200 tiles. The text
    // of the error is checked below so that another failure cannot pass for this one.
    std::memcpy(&*siz + 8 + 16, "\0\0\0\x01\0\0\0\x01", 8);
    EXPECT_FALSE(image.Decode(jp2.data(), static_cast<DWORD>(jp2.size()), CXIMAGE_FORMAT_JP2));
    EXPECT_EQ(image.GetLastError(), "cut into too many tiles");
}

TEST(ImageKit, TruncatedDataIsRefusedByEveryCodec)
{
    CxImage card = MakeCard(40, 30);
    for (DWORD type : {CXIMAGE_FORMAT_PNG, CXIMAGE_FORMAT_JPG, CXIMAGE_FORMAT_JP2, CXIMAGE_FORMAT_BMP}) {
        std::vector<BYTE> data;
        ASSERT_TRUE(card.Encode(data, type));
        // The BMP shows why half cannot do: its pixels alone need 40 * 3 * 30 = 3600 bytes. No
        // decoder may hand out the part it could read, so the image must be invalid afterwards.
        data.resize(data.size() / 2);
        CxImage image;
        EXPECT_FALSE(image.Decode(data.data(), static_cast<DWORD>(data.size()), type)) << type;
        EXPECT_FALSE(image.IsValid());
    }
    std::vector<BYTE> gif = MakeGif(20, 20, false);
    gif.resize(gif.size() / 2);
    CxImage image;
    EXPECT_FALSE(image.Decode(gif.data(), static_cast<DWORD>(gif.size()), CXIMAGE_FORMAT_GIF));
}

TEST(ImageKit, CropIsTopDownWithExclusiveEdges)
{
    CxImage card = MakeCard(10, 8);
    CxImage part;
    ASSERT_TRUE(card.Crop(2, 1, 6, 4, &part));
    EXPECT_EQ(part.GetWidth(), 4u);
    EXPECT_EQ(part.GetHeight(), 3u);
    // Red names the source column and green the source row: (0, 0) comes from column 2, and (3, 2)
    // from row 3, the last one before the excluded edge 4.
    EXPECT_EQ(part.GetPixelColor(0, 0).rgbRed, card.GetPixelColor(2, 1).rgbRed);
    EXPECT_EQ(part.GetPixelColor(3, 2).rgbGreen, card.GetPixelColor(5, 3).rgbGreen);
    // Left equals right, so the area is empty although it is two rows high.
    EXPECT_FALSE(card.Crop(5, 5, 5, 7, &part));
}

TEST(ImageKit, TurnsAndMirrors)
{
    CxImage card = MakeCard(4, 3);
    // This corner has red 255 and green 0, a pair no other corner has.
    const RGBQUAD topRight = card.GetPixelColor(3, 0);
    CxImage turned;
    ASSERT_TRUE(card.RotateRight(&turned));  // clockwise: the top-right corner goes bottom-right
    EXPECT_EQ(turned.GetWidth(), 3u);
    EXPECT_EQ(turned.GetPixelColor(2, 3).rgbRed, topRight.rgbRed);
    ASSERT_TRUE(card.RotateLeft(&turned));  // counter-clockwise: top-right goes top-left
    EXPECT_EQ(turned.GetPixelColor(0, 0).rgbRed, topRight.rgbRed);
    // After this turn the whole top row has red 255; only green 0 tells the left end from the
    // others.
    EXPECT_EQ(turned.GetPixelColor(0, 0).rgbGreen, topRight.rgbGreen);
    ASSERT_TRUE(card.Rotate180(&turned));
    EXPECT_EQ(turned.GetPixelColor(0, 2).rgbRed, topRight.rgbRed);
    // Mirror and Flip change the image itself, unlike the turns above, which write to a target.
    // Together they move the corner to (0, 0) and then (0, 2), where Rotate180 put it.
    CxImage copy = card;
    ASSERT_TRUE(copy.Mirror());
    EXPECT_EQ(copy.GetPixelColor(0, 0).rgbRed, topRight.rgbRed);
    ASSERT_TRUE(copy.Flip());
    EXPECT_EQ(copy.GetPixelColor(0, 2).rgbRed, topRight.rgbRed);
}

TEST(ImageKit, ResampleNearestAndBicubic)
{
    CxImage card = MakeCard(320, 240);
    CxImage small;
    ASSERT_TRUE(card.Resample(80, 60, CXIMAGE_RESAMPLE_NEAREST, &small));
    EXPECT_EQ(small.GetWidth(), 80u);
    // Nearest takes the first pixel of each block of four, 79 * 4 = 316, not one from its middle:
    // column 316 has red 252, column 318 has 254.
    EXPECT_EQ(small.GetPixelColor(79, 0).rgbRed, card.GetPixelColor(316, 0).rgbRed);
    ASSERT_TRUE(card.Resample(160, 120, CXIMAGE_RESAMPLE_BICUBIC, &small));
    // A smooth ramp stays a ramp.
    EXPECT_NEAR(small.GetPixelColor(80, 60).rgbRed, card.GetPixelColor(160, 120).rgbRed, 3);
    EXPECT_NEAR(small.GetPixelColor(80, 60).rgbGreen, card.GetPixelColor(160, 120).rgbGreen, 3);
    CxImage grown = MakeCard(8, 8);
    // Without a target the image itself is replaced.
    ASSERT_TRUE(grown.Resample(32, 32));
    EXPECT_EQ(grown.GetWidth(), 32u);
    EXPECT_FALSE(grown.Resample(0, 10));
}

TEST(ImageKit, DetectsFormatsFromTheirFirstBytes)
{
    CxImage card = MakeCard(8, 8);
    for (DWORD type : {CXIMAGE_FORMAT_PNG, CXIMAGE_FORMAT_JPG, CXIMAGE_FORMAT_JP2, CXIMAGE_FORMAT_BMP}) {
        std::vector<BYTE> data;
        ASSERT_TRUE(card.Encode(data, type));
        EXPECT_EQ(CxImage::DetectType(data.data(), static_cast<DWORD>(data.size())), type);
    }
    const BYTE junk[] = {'x', 'y', 'z', 'w', 9, 9, 9, 9};
    CxImage image;
    EXPECT_FALSE(image.Decode(junk, sizeof(junk), CXIMAGE_FORMAT_UNKNOWN));
}

}  // namespace

TEST(ImageKit, DecodesTheSeedFilesOfAnotherWriter)
{
    // The auto-detect seeds were written by another imaging library: a 9 by 7
    // ramp in every format (the WBMP seed aside).
    const char* source = std::getenv("TL_SOURCE_DIR");
    // A path cannot be built from a null pointer, so the test has to stop here when the variable
    // is not set.
    ASSERT_NE(source, nullptr);
    const std::filesystem::path folder = std::filesystem::path(source) / "fuzz/corpus/fuzz_imagekit_auto";
    int decoded = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".wbmp")
            continue;
        CxImage image;
        ASSERT_TRUE(image.Load(entry.path().c_str(), CXIMAGE_FORMAT_UNKNOWN)) << entry.path() << image.GetLastError();
        EXPECT_EQ(image.GetWidth(), 9u) << entry.path();
        EXPECT_EQ(image.GetHeight(), 7u) << entry.path();
        // The bottom right corner is near the top of both ramps. The margin leaves room for the
        // formats that lose colour.
        RGBQUAD c = image.GetPixelColor(8, 6);
        EXPECT_NEAR(c.rgbRed, 224, 24) << entry.path();
        EXPECT_NEAR(c.rgbGreen, 216, 24) << entry.path();
        ++decoded;
    }
    // The loop passes without a single check if the folder is empty, so the count is pinned; a
    // seed added or removed means changing it.
    EXPECT_EQ(decoded, 7);
}
