// The overlay layer: keyed, plain and translucent drawing, centred frames,
// texts without stalling the frame, presenting only what changed, and the
// message-box surfaces it shares with every box.
#include "game/shell/SpriteLayer.h"

#include "game/shell/BoxStatics.h"
#include "libs/text/ZubText.h"
#include "tests/game/shell/ShellEngineFixture.h"

namespace {
// The same colour that the fixture sets as transparent for the image sets.
constexpr DWORD kMagenta = 0xFF00FF;

class SpriteLayerTest : public ShellEngineFixture {
protected:
    void SetUp() override
    {
        ShellEngineFixture::SetUp();
        // Black everywhere, so a pixel that reads 0 later was not drawn on.
        Work()->Fill(0);
    }
    void TearDown() override
    {
        // Released before the base class ends the engine core, because the box surfaces were made
        // from its display.
        ReleaseBoxStatics(g_EngineCore);
        ShellEngineFixture::TearDown();
    }
};
}  // namespace

TEST_F(SpriteLayerTest, KeyedFramesLeaveTheirTransparentColourOut)
{
    // The whole frame is in the transparent colour, so a keyed draw succeeds and changes nothing.
    MakeSet("KEYED", {1}, 20, 10, [](int) { return kMagenta; });
    MakeSet("GREEN", {1}, 20, 10, [](int) { return 0x00FF00u; });
    CSpriteLayer layer;
    ASSERT_TRUE(layer.Init(&g_EngineCore, true, false, false));
    ASSERT_TRUE(layer.DrawFrameCentered(100, 100, "KEYED", 1));
    EXPECT_EQ(PixelAt(Work(), 100, 100), 0u);
    ASSERT_TRUE(layer.DrawFrameCentered(100, 100, "GREEN", 1));
    // 20 by 10 pixels centred on (100, 100) cover x 90 to 109 and y 95 to 104; the four checks
    // take two opposite corners and the pixels just outside.
    EXPECT_EQ(PixelAt(Work(), 90, 95), 0x00FF00u) << "the frame's centre lies on the point";
    EXPECT_EQ(PixelAt(Work(), 109, 104), 0x00FF00u);
    EXPECT_EQ(PixelAt(Work(), 89, 95), 0u);
    EXPECT_EQ(PixelAt(Work(), 110, 104), 0u);
    EXPECT_FALSE(layer.DrawFrameCentered(100, 100, "GREEN", 2));
    EXPECT_FALSE(layer.DrawFrameCentered(100, 100, "MISSING", 1));

    CSpriteLayer plain;
    ASSERT_TRUE(plain.Init(&g_EngineCore, false, false, false));
    plain.SetFastBlit(false);
    ASSERT_TRUE(plain.DrawFrameCentered(300, 300, "KEYED", 1));
    EXPECT_EQ(PixelAt(Work(), 300, 300), kMagenta) << "an unkeyed layer copies every pixel";
}

TEST_F(SpriteLayerTest, TranslucentDrawingAndTargets)
{
    MakeSet("WHITE", {1}, 16, 16, [](int) { return 0xFFFFFFu; });
    CImage* white = Sets()->GetImage("WHITE", 1);
    CSpriteLayer layer;
    ASSERT_TRUE(layer.Init(&g_EngineCore, true, false, false));
    layer.SetBlendMode(true, 128);
    ASSERT_TRUE(layer.DrawImage(10, 10, white));
    const DWORD grey = PixelAt(Work(), 12, 12);
    // White at 128 of 255 over black is about half. The margin of 8 allows for rounding in the
    // blend, and the lowest colour byte is enough for a grey.
    EXPECT_NEAR(static_cast<int>(grey & 0xFF), 127, 8);

    // Blending is turned off again, or the white expected below would be mixed with what is
    // already there.
    layer.SetBlendMode(false, 0);
    layer.SetTarget(Back());
    const RECT part{0, 0, 4, 4};
    // The rectangle's far edges are left out, so 4 by 4 pixels land on x 50 to 53 and y 60 to 63.
    layer.SetSourceRect(&part);
    ASSERT_TRUE(layer.DrawImage(50, 60, white));
    EXPECT_EQ(PixelAt(Back(), 53, 63), 0xFFFFFFu);
    EXPECT_NE(PixelAt(Back(), 54, 63), 0xFFFFFFu) << "only the source rectangle is drawn";
    EXPECT_EQ(PixelAt(Work(), 53, 63), 0u);
}

TEST_F(SpriteLayerTest, PresentsOnlyWhatChangedUnlessForced)
{
    CSpriteLayer layer;
    EXPECT_FALSE(layer.Init(nullptr, true, false, false));
    EXPECT_FALSE(layer.Present(true)) << "a layer that is not initialised presents nothing";
    ASSERT_TRUE(layer.Init(&g_EngineCore, true, false, false));
    // A layer that has just been initialised counts as changed, so the first present goes through
    // without being forced.
    ASSERT_TRUE(layer.Present(false));
    const DWORD presented = DDrawPresentCount();
    EXPECT_FALSE(layer.Present(false)) << "nothing drawn since the last present";
    EXPECT_EQ(DDrawPresentCount(), presented);

    // Fills the surface directly and not through the layer, which is why the present that follows
    // is forced.
    Work()->Fill(0x336699);
    EXPECT_TRUE(layer.Present(true));
    EXPECT_EQ(PixelAt(Back(), 400, 300), 0x336699u) << "the work buffer reaches the back buffer";
    EXPECT_GT(DDrawPresentCount(), presented);
}

TEST_F(SpriteLayerTest, TextsDrawWithoutHoldingUpTheFrame)
{
    CZubText renderer;
    renderer.SetFontFolder(TL_FONT_STAGE);
    CZubFont* font = renderer.LoadFontFromFile("COMICNEUE-BOLD.OTF", "Comic Sans MS", 0, false, 1000);
    ASSERT_NE(font, nullptr);
    renderer.SetDefaultFont(font);
    CSpriteLayer layer;
    ASSERT_TRUE(layer.Init(&g_EngineCore, true, false, false));
    const DWORD before = GetTickCount();
    ASSERT_TRUE(layer.DrawTextColored(Work(), "HELLO", 0, 0, 200, 60, 24, 1, 1, nullptr, &renderer, 255, 63, 255,
                                      0, 0));
    // The scripted clock would have moved if the drawing had waited.
    EXPECT_EQ(GetTickCount(), before) << "drawing a text does not sleep";
    // Where the strokes fall depends on the font, so the text's box is searched for any pixel with
    // red above half, and both loops stop at the first.
    bool red = false;
    for (int y = 0; y < 60 && !red; ++y)
        for (int x = 0; x < 200 && !red; ++x)
            red = (PixelAt(Work(), x, y) & 0xFF0000) > 0x800000;
    EXPECT_TRUE(red);
    EXPECT_FALSE(layer.DrawText(nullptr, "X", 0, 0, 10, 10, 10, 0, 0, nullptr, &renderer, 255, 63));
}

TEST_F(SpriteLayerTest, BoxSurfacesAreMadeOnceKeptFreshAndMadeAgainAfterAModeChange)
{
    // Filled before Init, which copies the back buffer into g_pCoveredStatic; a later fill would
    // not be in that copy.
    Back()->Fill(0x123456);
    CSpriteLayer layer;
    ASSERT_TRUE(layer.Init(&g_EngineCore, true, true, true));
    ASSERT_NE(g_pBoxStatic, nullptr);
    ASSERT_NE(g_pPrevBoxStatic, nullptr);
    ASSERT_NE(g_pCoveredStatic, nullptr);
    EXPECT_EQ(g_pBoxStatic->GetWidth(), 800);
    EXPECT_EQ(g_pCoveredStatic->GetHeight(), 600);
    EXPECT_TRUE(g_pBoxStatic->HasColorKey());
    EXPECT_FALSE(g_pCoveredStatic->HasColorKey());
    EXPECT_EQ(PixelAt(g_pCoveredStatic, 10, 10), 0x123456u) << "the covered screen is the back buffer";

    // Compared by address: a second layer that made its own surfaces would replace the pointer.
    CDirSurf* made = g_pBoxStatic;
    CSpriteLayer second;
    ASSERT_TRUE(second.Init(&g_EngineCore, true, true, false));
    EXPECT_EQ(g_pBoxStatic, made) << "the surfaces are shared";

    DDrawLoseSurfaces(false);
    RestoreBoxStatics();
    // DD_OK from IsLost means that the surface has its memory again.
    EXPECT_EQ(g_pCoveredStatic->IsLost(), DD_OK);

    ASSERT_TRUE(g_EngineCore.SetFullScreen());
    // The surfaces are made anew for the changed mode, so pointers taken earlier, such as made,
    // must not be used after this.
    ASSERT_TRUE(ResetBoxStatics(g_EngineCore));
    ASSERT_NE(g_pBoxStatic, nullptr);
    EXPECT_EQ(g_pBoxStatic->GetWidth(), 800);
    EXPECT_TRUE(g_pBoxStatic->Fill(0));
}

TEST_F(SpriteLayerTest, NoBoxSurfacesWithoutADisplay)
{
    // One surface creation fails, and none of the shared pointers may be left set by the attempt.
    DDrawFailNext(DDrawStep::CreateSurface, DDERR_OUTOFMEMORY);
    EXPECT_FALSE(CreateBoxStatics(g_EngineCore));
    EXPECT_EQ(g_pBoxStatic, nullptr);
    EXPECT_EQ(g_pCoveredStatic, nullptr);
    // Without a display the creation has to fail by itself, and Init with it when box surfaces are
    // asked for. TearDown releases and ends everything once more after this.
    g_EngineCore.Term();
    EXPECT_FALSE(CreateBoxStatics(g_EngineCore));
    CSpriteLayer layer;
    EXPECT_FALSE(layer.Init(&g_EngineCore, true, true, false));
}
