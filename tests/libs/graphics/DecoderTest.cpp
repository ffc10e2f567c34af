// The engine's decoders through images and existing surfaces: round trips
// through our own writers, the refusals of damaged, mismatched and oversize
// data, file extensions and the custom decoder.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "libs/rez/RezType.h"
#include "tests/libs/graphics/EngineFixture.h"
#include "tests/support/ScratchDir.h"

namespace {

// Builds small pictures in several formats, decodes them into images or into surfaces that already
// exist, and reads single pixels back. PCX and PID data are put together by hand here, sharing one
// run coder, while the other formats come from the kit's encoder. Ramp ties colour to position, so
// a flipped or shifted picture shows up at the corners. The refusal tests then damage bytes, sizes
// or names one at a time and expect the load to fail. Decoders can also be registered from
// outside, and that registration outlasts an image, so the test that makes one has to undo it.
DWORD Ramp(int x, int y) { return (static_cast<DWORD>(x * 20) << 16) | (static_cast<DWORD>(y * 20) << 8) | 0x40; }

// PCX coding of one row: runs of equal bytes, literal bytes below 0xC0.
void PutPcxRun(std::vector<BYTE>& out, const std::vector<BYTE>& line)
{
    // The count sits in the low six bits under 0xC0, so a run ends at 63. A single byte of 0xC0 or
    // more is also written as a run of one, since a reader would otherwise take it for a count: 5,
    // 5, 5, 0xC8 becomes C3 05 C1 C8.
    for (size_t i = 0; i < line.size();) {
        size_t n = 1;
        while (i + n < line.size() && line[i + n] == line[i] && n < 63)
            ++n;
        if (n > 1 || line[i] >= 0xC0)
            out.push_back(static_cast<BYTE>(0xC0 | n));
        out.push_back(line[i]);
        i += n;
    }
}

// An 8-bit PCX whose index at (x, y) is x + 10 y, with a grey palette.
std::vector<BYTE> MakePcx8(int width, int height)
{
    std::vector<BYTE> out(128, 0);
    out[0] = 0x0A;
    out[2] = 1;
    out[3] = 8;
    // The header stores inclusive bounds, so a width of 5 is written as xmax 4 with xmin left at
    // 0.
    out[8] = static_cast<BYTE>(width - 1);
    out[10] = static_cast<BYTE>(height - 1);
    out[65] = 1;
    // Rows are padded to an even number of bytes: 5 gives (5 + 1) & ~1 = 6, and the extra byte
    // stays 0.
    const int line = (width + 1) & ~1;
    out[66] = static_cast<BYTE>(line);
    for (int y = 0; y < height; ++y) {
        std::vector<BYTE> row(line, 0);
        for (int x = 0; x < width; ++x)
            row[x] = static_cast<BYTE>(x + 10 * y);
        PutPcxRun(out, row);
    }
    // This marker byte has to stand directly before the 768 palette bytes that end the data.
    out.push_back(0x0C);
    for (int i = 0; i < 256; ++i)
        out.insert(out.end(), {BYTE(i), BYTE(i), BYTE(255 - i)});
    return out;
}

// Writes a 32-byte header, then each row as one colour whose index is the row number, then the
// palette if asked for. Unlike PCX, rows are not padded and no marker precedes the palette. Red is
// the index times 10 cut to a byte, so row 2 reads as 20, or 0x14; from index 26 on the value
// wraps, which matters to tests that compare colours in tall pictures.
std::vector<BYTE> MakePid(int width, int height, DWORD flags, LONG offsetX, bool palette)
{
    std::vector<BYTE> out(32, 0);
    auto put = [&](size_t at, DWORD v) { std::memcpy(&out[at], &v, 4); };
    put(4, flags | (palette ? DWORD(PID_PALETTE) : 0u));
    put(8, static_cast<DWORD>(width));
    put(12, static_cast<DWORD>(height));
    put(16, static_cast<DWORD>(offsetX));
    for (int y = 0; y < height; ++y)
        PutPcxRun(out, std::vector<BYTE>(width, static_cast<BYTE>(y)));
    if (palette)
        for (int i = 0; i < 256; ++i)
            out.insert(out.end(), {BYTE(i * 10), BYTE(0), BYTE(0)});
    return out;
}

class DecoderTest : public EngineFixture {
protected:
    // A 32-bit display keeps all eight bits of each channel, which the comparisons with tolerance
    // 0 depend on.
    void SetUp() override { Start(32); }
    bool Load(CImage& image, const std::vector<BYTE>& data, int format, bool keyed = false)
    {
        return image.LoadFromMemory(data.data(), format, static_cast<DWORD>(data.size()), keyed, false);
    }
};

TEST_F(DecoderTest, RoundTripsThroughOurWriters)
{
    struct Case {
        const char* name;
        std::vector<BYTE> data;
        int format;
        // The largest colour distance accepted; only JPG gets one above 0, because its coding
        // loses detail.
        int tolerance;
    };
    CxImage ramp = MakeKitImage(9, 7, Ramp);
    const Case cases[] = {
        {"PNG", Encode(ramp, CXIMAGE_FORMAT_PNG), IMAGE_FORMAT_PNG, 0},
        {"JP2", Encode(ramp, CXIMAGE_FORMAT_JP2), IMAGE_FORMAT_JP2, 0},
        {"JPG", Encode(ramp, CXIMAGE_FORMAT_JPG), IMAGE_FORMAT_JPG, 24},
        {"BMP 24", Encode(ramp, CXIMAGE_FORMAT_BMP), IMAGE_FORMAT_BMP, 0},
    };
    for (const Case& c : cases) {
        CImage image(&m_core, 0);
        ASSERT_TRUE(Load(image, c.data, c.format)) << c.name;
        EXPECT_EQ(image.GetWidth(), 9) << c.name;
        // The hotspot is the middle in whole pixels: 9 / 2 gives 4.
        EXPECT_EQ(image.GetHotspotX(), 4) << c.name;
        // The four corners are enough to catch rows stored upside down or columns out of step.
        for (int y : {0, 6})
            for (int x : {0, 8})
                EXPECT_LE(ColourDistance(PixelAt(image.GetSurface(), x, y), Ramp(x, y)), c.tolerance) << c.name;
    }
    CImage pcx(&m_core, 0);
    ASSERT_TRUE(Load(pcx, MakePcx8(5, 3), IMAGE_FORMAT_PCX));  // odd width: rows of 6 bytes
    EXPECT_EQ(pcx.GetWidth(), 5);
    // Index 4 + 10 * 2 = 24 is 0x18 in red and green, and the palette's inverted blue gives 255 -
    // 24 = 0xE7.
    EXPECT_EQ(PixelAt(pcx.GetSurface(), 4, 2), 0x1818E7u);    // index 24
    CImage pid(&m_core, 0);
    ASSERT_TRUE(Load(pid, MakePid(8, 3, PID_TRANSPARENT, -5, true), IMAGE_FORMAT_PID, true));
    EXPECT_EQ(pid.GetOffsetX(), -5);
    EXPECT_EQ(PixelAt(pid.GetSurface(), 7, 2), 0x140000u);
    EXPECT_TRUE(pid.GetSurface()->HasColorKey());
}

TEST_F(DecoderTest, RefusesDamagedAndInconsistentData)
{
    CImage image(&m_core, 0);
    std::vector<BYTE> pcx = MakePcx8(5, 3);
    // Together with the next byte this makes xmax 0x8000, which is negative as a signed 16-bit
    // number.
    pcx[8] = 0;
    pcx[9] = 0x80;  // xmax below xmin
    EXPECT_FALSE(Load(image, pcx, IMAGE_FORMAT_PCX));
    std::vector<BYTE> shortPcx = MakePcx8(5, 3);
    // Leaves the 128-byte header and two bytes of coded data, with no palette.
    shortPcx.resize(130);
    EXPECT_FALSE(Load(image, shortPcx, IMAGE_FORMAT_PCX));
    EXPECT_FALSE(Load(image, MakePid(6, 2, 0, 0, true), IMAGE_FORMAT_PID));  // width not a multiple of 4
    EXPECT_FALSE(Load(image, MakePid(8, 2, 0, 0, false), IMAGE_FORMAT_PID));  // no palette anywhere
    std::vector<BYTE> paletteOnly(768, 0);
    EXPECT_FALSE(Load(image, paletteOnly, IMAGE_FORMAT_PID));
    std::vector<BYTE> pid = MakePid(8, 40, 0, 0, true);
    // Each row of 8 equal pixels takes two bytes, so removing 20 bytes drops 10 of the 40 rows
    // while the header still promises 40 and the palette is whole.
    pid.erase(pid.begin() + 40, pid.begin() + 60);  // rows cut short
    EXPECT_FALSE(Load(image, pid, IMAGE_FORMAT_PID));
    // Runs of 63 are the most a byte pair holds: rows of them load, one byte less does not.
    pid = MakePid(252, 2, 0, 0, true);
    EXPECT_TRUE(Load(image, pid, IMAGE_FORMAT_PID));
    // A row of 252 is four full runs of 63, eight bytes, so the two rows need exactly 16. With 15
    // left, the decoder cannot fill them without reaching into the palette.
    pid.erase(pid.begin() + 32);
    EXPECT_FALSE(Load(image, pid, IMAGE_FORMAT_PID));
    std::vector<BYTE> bmp = Encode(MakeKitImage(4, 4, Ramp), CXIMAGE_FORMAT_BMP);
    // Even one absent byte at the end of the pixel data must be noticed.
    bmp.resize(bmp.size() - 1);
    EXPECT_FALSE(Load(image, bmp, IMAGE_FORMAT_BMP));
    bmp = Encode(MakeKitImage(4, 4, Ramp), CXIMAGE_FORMAT_BMP);
    // Bytes 22 to 25 hold the height as a signed number, here 0xFFFFFFFC, which is -4.
    bmp[22] = 0xFC;
    bmp[23] = bmp[24] = bmp[25] = 0xFF;  // negative height
    EXPECT_FALSE(Load(image, bmp, IMAGE_FORMAT_BMP));
    // RID data has no decoder, and a kit image is never a format number.
    EXPECT_FALSE(Load(image, MakePid(8, 2, 0, 0, true), IMAGE_FORMAT_RID));
    EXPECT_FALSE(Load(image, bmp, IMAGE_FORMAT_KIT));
    // The 252-pixel picture above did load into this same image, so this also shows that a refusal
    // does not leave an earlier picture in place.
    EXPECT_FALSE(image.IsValid());
}

TEST_F(DecoderTest, DepthRulesOfTheKitFormats)
{
    CImage image(&m_core, 0);
    CxImage grey;
    // The same 8-bit picture goes through both formats, so the different results come from the
    // format's depth rule and not from the content.
    grey.Create(8, 8, 8);
    EXPECT_FALSE(Load(image, Encode(grey, CXIMAGE_FORMAT_JPG), IMAGE_FORMAT_JPG));  // grey JPEG refused
    EXPECT_TRUE(Load(image, Encode(grey, CXIMAGE_FORMAT_PNG), IMAGE_FORMAT_PNG));
    // A keyed JPG gets no key and lies in system memory.
    ASSERT_TRUE(Load(image, Encode(MakeKitImage(4, 4, Ramp), CXIMAGE_FORMAT_JPG), IMAGE_FORMAT_JPG, true));
    EXPECT_FALSE(image.GetSurface()->HasColorKey());
    EXPECT_TRUE(image.GetSurface()->IsSystemMemory());
    ASSERT_TRUE(Load(image, Encode(MakeKitImage(4, 4, Ramp), CXIMAGE_FORMAT_PNG), IMAGE_FORMAT_PNG, true));
    // In contrast to JPG, a keyed PNG does ask the blitter to skip the key colour.
    EXPECT_EQ(image.GetBlitFlags(), DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY);
}

TEST_F(DecoderTest, ExistingSurfaceTakesOnlyItsOwnSize)
{
    CImage target(&m_core, 0);
    ASSERT_TRUE(target.Create(8, 6, false, false));
    CDirSurf* surface = target.GetSurface();
    // A picture smaller than the surface would fit inside it, yet it is refused: nothing is scaled
    // or placed in a corner.
    const std::vector<BYTE> small = Encode(MakeKitImage(4, 3, Ramp), CXIMAGE_FORMAT_PNG);
    const std::vector<BYTE> exact = Encode(MakeKitImage(8, 6, Ramp), CXIMAGE_FORMAT_PNG);
    for (int format : {IMAGE_FORMAT_PNG}) {
        EXPECT_FALSE(surface->LoadFromMemory(Mgr(), small.data(), format, static_cast<DWORD>(small.size()), 0));
        EXPECT_TRUE(surface->LoadFromMemory(Mgr(), exact.data(), format, static_cast<DWORD>(exact.size()), 0));
    }
    const std::vector<BYTE> pcx = MakePcx8(5, 3);
    EXPECT_FALSE(surface->LoadFromMemory(Mgr(), pcx.data(), IMAGE_FORMAT_PCX, static_cast<DWORD>(pcx.size()), 0));
    // The kit path enforces the same rule, here with a width just one pixel short.
    EXPECT_FALSE(DecodeKitImageInto(*surface, MakeKitImage(7, 6, Ramp)));
    EXPECT_TRUE(DecodeKitImageInto(*surface, MakeKitImage(8, 6, Ramp)));
    EXPECT_EQ(PixelAt(surface, 7, 5), Ramp(7, 5));
}

TEST_F(DecoderTest, OversizeImagesAreRefusedFromTheirHeader)
{
    CImage image(&m_core, 0);
    // Only one row high, so the refusal must come from the length of a side and not from the
    // number of pixels.
    const std::vector<BYTE> wide = Encode(MakeKitImage(4097, 1, Ramp), CXIMAGE_FORMAT_PNG);
    EXPECT_FALSE(Load(image, wide, IMAGE_FORMAT_PNG));
    std::vector<BYTE> pid = MakePid(8, 2, 0, 0, true);
    // A side of 1048576 is a multiple of 4, so the width rule does not explain the refusal. The
    // product of the two sides is 2^40, which would come out as 0 in 32-bit arithmetic, so a size
    // check must not multiply them that way.
    const DWORD huge = 1u << 20;
    std::memcpy(&pid[8], &huge, 4);
    std::memcpy(&pid[12], &huge, 4);
    EXPECT_FALSE(Load(image, pid, IMAGE_FORMAT_PID));
}

TEST_F(DecoderTest, FilesAreChosenByExtensionInAnyCase)
{
    const std::filesystem::path folder = TestScratchDir() / "tavelore-decoder-test";
    std::filesystem::create_directories(folder);
    const std::vector<BYTE> png = Encode(MakeKitImage(6, 4, Ramp), CXIMAGE_FORMAT_PNG);
    // All three files hold the same PNG bytes, so only the name can make the last one fail.
    for (const char* name : {"art.png", "ART.PNG", "art.unknown"}) {
        std::ofstream(folder / name, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                             static_cast<std::streamsize>(png.size()));
        CImage image(&m_core, 0);
        EXPECT_EQ(image.LoadFromFile((folder / name).c_str(), true), std::string(name) != "art.unknown") << name;
    }
    CImage target(&m_core, 0);
    // Created at the picture's own 6 by 4, so that the size rule cannot be what refuses the
    // unknown extension.
    ASSERT_TRUE(target.Create(6, 4, false, false));
    EXPECT_FALSE(target.GetSurface()->LoadFromFile(Mgr(), (folder / "art.unknown").c_str(), 0));
    EXPECT_TRUE(target.GetSurface()->LoadFromFile(Mgr(), (folder / "ART.PNG").c_str(), 0));
    std::filesystem::remove_all(folder);
}

// A decoder that answers for the type ZUM and ignores any real format: it gives a 3 by 2 picture
// filled with the first data byte as colour. A pixel read back therefore proves that the caller's
// data reached it. Empty data gives black, so the first byte is not read when there is none.
class SolidDecoder : public CImageDecoder {
public:
    SolidDecoder()
    {
        m_nType = RezTypeFromExt("ZUM");
        std::strcpy(m_szExtension, "ZUM");
    }
    bool Decode(CxImage* out, const BYTE* data, DWORD size) override
    {
        *out = MakeKitImage(3, 2, [&](int, int) { return size > 0 ? static_cast<DWORD>(data[0]) : 0u; });
        return true;
    }
};

TEST_F(DecoderTest, RegisteredCustomDecoderServesItsType)
{
    SolidDecoder decoder;
    EXPECT_FALSE(Sets()->RegisterImageDecoder(nullptr));
    ASSERT_TRUE(Sets()->RegisterImageDecoder(&decoder));
    EXPECT_EQ(ImageFormatFromType(RezTypeFromExt("ZUM")), IMAGE_FORMAT_CUSTOM);
    const std::vector<BYTE> script = {0x77};
    CImage image(&m_core, 0);
    ASSERT_TRUE(Load(image, script, IMAGE_FORMAT_CUSTOM));
    EXPECT_EQ(PixelAt(image.GetSurface(), 2, 1), 0x000077u);
    // The decoder is a local object registered by address, so it must be withdrawn before the test
    // returns. Its type then maps to no format again.
    SetCustomImageDecoder(nullptr);
    EXPECT_EQ(ImageFormatFromType(RezTypeFromExt("ZUM")), 0);
}

}  // namespace

namespace {

TEST_F(DecoderTest, DecodesTheSeedFilesOfAnotherWriter)
{
    // The fuzz seeds of the engine's decoders: BMP and PCX written by another
    // imaging library, PID by a script; all 16 by 8 but for one odd PCX.
    const char* source = std::getenv("TL_SOURCE_DIR");
    // The test fails, and is not skipped, when the variable is not set.
    ASSERT_NE(source, nullptr);
    int loaded = 0;
    for (const char* name : {"bmp", "pcx", "pid"}) {
        const std::filesystem::path folder = std::filesystem::path(source) / "fuzz/corpus" / ("fuzz_decoder_" + std::string(name));
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::vector<BYTE> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            CImage image(&m_core, 0);
            // The extension picks the decoder, so seed files must keep theirs.
            const int format = ImageFormatFromPath(entry.path().c_str());
            ASSERT_TRUE(Load(image, data, format)) << entry.path();
            EXPECT_EQ(image.GetWidth(), entry.path().stem() == "odd" ? 5 : 16) << entry.path();
            ++loaded;
        }
    }
    // Without this count an empty folder would pass unnoticed. It has to be changed whenever a
    // seed is added or removed.
    EXPECT_EQ(loaded, 7);
}

}  // namespace
