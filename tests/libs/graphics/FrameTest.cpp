// A composed frame: a JPEG-2000 photo as background, a keyed PNG sprite drawn
// plain, mirrored and translucent, presented and read back from the presented
// frame. Headless it runs on SDL's dummy window; built with TL_REAL_WINDOW it
// runs under X11 and also goes to full screen and back.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/libs/graphics/EngineFixture.h"

namespace {

// Builds pictures from pure functions of position, sends them through encoding, loading, drawing
// and presenting, and compares the presented pixels with the same functions. SetUp starts the
// engine at the depth given as the test parameter. ComposeAndPresent does the whole drawing path
// and returns the frame as 800 by 600 colours; CheckPixels then tests chosen points by
// calculation, and CompareWithGolden tests a grid of points against a stored picture for that
// depth. The positions in the two halves belong together: moving a sprite means moving the points
// that CheckPixels reads.
DWORD Photo(int x, int y) { return (static_cast<DWORD>(x * 255 / 799) << 16) | (static_cast<DWORD>(y * 255 / 599) << 8) | 0x50; }

// 32 by 32: a magenta frame 4 pixels wide; inside, red on the left half, green on the right.
DWORD Sprite(int x, int y)
{
    // Magenta is the key colour that Start sets with SetTransparentColor(255, 0, 255), so columns
    // and rows 0 to 3 and 28 to 31 must let the background through.
    if (x < 4 || y < 4 || x >= 28 || y >= 28)
        return 0xFF00FF;
    return x < 16 ? 0xFF0000 : 0x00FF00;
}

class FrameTest : public EngineFixture, public testing::WithParamInterface<int> {
protected:
    void SetUp() override { Start(GetParam()); }

    // Draws the frame into the back buffer and presents it; returns the presented pixels.
    std::vector<DWORD> ComposeAndPresent()
    {
        CDisplay* display = Display();
        const std::vector<BYTE> photo = Encode(MakeKitImage(800, 600, Photo), CXIMAGE_FORMAT_JP2);
        EXPECT_TRUE(display->GetWork()->GetSurface()->LoadFromMemory(Mgr(), photo.data(), IMAGE_FORMAT_JP2,
                                                                      static_cast<DWORD>(photo.size()), 0xFFFFFFFFu));
        // The photo goes into the work surface first and fills the back buffer here, so this must
        // come before the sprites or it would cover them.
        EXPECT_TRUE(display->RestoreBackFromWork());
        const std::vector<BYTE> png = Encode(MakeKitImage(32, 32, Sprite), CXIMAGE_FORMAT_PNG);
        CImage sprite(&m_core, 1);
        EXPECT_TRUE(sprite.LoadFromMemory(png.data(), IMAGE_FORMAT_PNG, static_cast<DWORD>(png.size()), true, false));
        SDrawState plain, mirrored, translucent, clipped;
        plain.x = 116, plain.y = 116;  // hotspot 16, 16: top-left at 100, 100
        mirrored = plain;
        mirrored.x = 216;
        mirrored.drawFlags = DRAW_MIRROR_LR;
        translucent = plain;
        translucent.x = 316;
        translucent.drawFlags = DRAW_TRANSLUCENT;
        translucent.alpha = 128;
        clipped = plain;
        clipped.x = 4;  // half outside the left edge
        // Draw writes its result into the state, hence the pointers. The four sprites cover
        // columns 0 to 19, 100 to 131, 200 to 231 and 300 to 331, so none disturbs another's
        // check.
        for (SDrawState* object : {&plain, &mirrored, &translucent, &clipped})
            sprite.Draw(*object, display->GetBack(), 16);
        // With x 4 and hotspot 16 the sprite spans columns -12 to 19, which leaves 0 to 19, 20
        // columns.
        EXPECT_EQ(clipped.drawnRect.left, 0);
        EXPECT_EQ(clipped.drawnWidth, 20);
        EXPECT_TRUE(display->Present());
        std::vector<DWORD> frame;
        DWORD width = 0, height = 0;
        EXPECT_TRUE(DDrawReadPresentedFrame(frame, width, height));
        EXPECT_EQ(width, 800u);
        EXPECT_EQ(height, 600u);
        return frame;
    }

    void CheckPixels(const std::vector<DWORD>& frame)
    {
        ASSERT_EQ(frame.size(), 800u * 600u);
        const int tolerance = GetParam() == 16 ? 8 : 1;
        auto at = [&](int x, int y) { return frame[static_cast<size_t>(y) * 800 + x]; };
        EXPECT_LE(ColourDistance(at(600, 400), Photo(600, 400)), tolerance);
        EXPECT_LE(ColourDistance(at(101, 101), Photo(101, 101)), tolerance) << "key shows the photo";
        EXPECT_LE(ColourDistance(at(108, 110), 0xFF0000), tolerance) << "plain: red left";
        // The mirrored sprite starts at column 200: column 224 is its column 24, taken from source
        // column 31 - 24 = 7, which is red.
        EXPECT_LE(ColourDistance(at(224, 110), 0xFF0000), tolerance) << "mirrored: red right";
        EXPECT_LE(ColourDistance(at(208, 110), 0x00FF00), tolerance) << "mirrored: green left";
        const DWORD photo = Photo(308, 110);
        DWORD half = 0;
        // Alpha 128 weighs the sprite by 127 and the photo by 129, out of 256. For red over the
        // photo's 98 that is (255 * 127 + 98 * 129) >> 8 = 175.
        for (int shift : {0, 8, 16})
            half |= static_cast<DWORD>((((0xFF0000 >> shift) & 255) * 127 + ((photo >> shift) & 255) * 129) >> 8) << shift;
        EXPECT_LE(ColourDistance(at(308, 110), half), GetParam() == 16 ? 24 : 1) << "translucent";
        EXPECT_LE(ColourDistance(at(305, 101), Photo(305, 101)), tolerance) << "translucent key";
        EXPECT_LE(ColourDistance(at(2, 110), 0xFF0000), tolerance) << "clipped";
    }

    void CompareWithGolden(const std::vector<DWORD>& frame)
    {
        const char* source = std::getenv("TL_SOURCE_DIR");
        ASSERT_NE(source, nullptr);
        const std::string path =
            std::string(source) + "/tests/libs/graphics/golden/frame" + std::to_string(GetParam()) + ".png";
        // Setting this variable rewrites the stored picture from the current frame; the code then
        // goes on to load that new file and compare with it.
        if (std::getenv("TL_WRITE_GOLDEN")) {
            CxImage golden = MakeKitImage(800, 600, [&](int x, int y) { return frame[static_cast<size_t>(y) * 800 + x]; });
            std::vector<BYTE> png = Encode(golden, CXIMAGE_FORMAT_PNG);
            std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                        static_cast<std::streamsize>(png.size()));
        }
        CxImage golden;
        ASSERT_TRUE(golden.Load(path.c_str(), CXIMAGE_FORMAT_PNG)) << path;
        int worst = 0;
        for (int y = 0; y < 600; y += 3)
            for (int x = 0; x < 800; x += 3) {
                const RGBQUAD c = golden.GetPixelColor(x, y);
                const DWORD expected = (DWORD(c.rgbRed) << 16) | (DWORD(c.rgbGreen) << 8) | c.rgbBlue;
                worst = std::max(worst, ColourDistance(frame[static_cast<size_t>(y) * 800 + x], expected));
            }
        EXPECT_LE(worst, 2);
    }
};

TEST_P(FrameTest, ComposedFramePresentsTheExpectedPixels)
{
    const std::vector<DWORD> frame = ComposeAndPresent();
    CheckPixels(frame);
    CompareWithGolden(frame);
#ifdef TL_REAL_WINDOW
    ASSERT_TRUE(m_core.SetFullScreen());
    CheckPixels(ComposeAndPresent());
    ASSERT_TRUE(m_core.SetWindowed());
    CheckPixels(ComposeAndPresent());
#endif
}

// Each depth has a stored picture of its own, frame32.png and frame16.png.
INSTANTIATE_TEST_SUITE_P(Depths, FrameTest, testing::Values(32, 16));

}  // namespace
