// Surfaces at both display depths: the blit table, translucency, darkening,
// depth conversion over every pair, and the lost-surface rule.
#include <cstring>

#include "tests/libs/graphics/EngineFixture.h"

namespace {

// Sprite() paints with this colour but takes its key from the image sets, so the keyed tests need
// the two to agree.
constexpr DWORD kMagenta = 0xFF00FF;

// A colour in the surface's own format.
DWORD Native(int bpp, DWORD rgb)
{
    if (bpp == 32)
        return rgb;
    const DWORD r = (rgb >> 16) & 255, g = (rgb >> 8) & 255, b = rgb & 255;
    // Packs as 5-6-5 by dropping the low bits of each channel. Magenta 0xFF00FF becomes 31 << 11 |
    // 0 | 31, which is 0xF81F.
    return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
}

class SurfaceTest : public EngineFixture, public testing::WithParamInterface<int> {
protected:
    // The display starts at the depth given by the test parameter, so each TEST_P body runs once
    // per depth with a new engine.
    void SetUp() override { Start(GetParam()); }
    int Bpp() const { return GetParam(); }
    // A 4 by 4 sprite: magenta (the key) except a red left column and a green top-right pixel.
    CDirSurf* Sprite()
    {
        // The third argument is the depth, and 0 leaves it to the display. That is why fill values
        // go through Native with the display's depth.
        CDirSurf* s = Mgr()->CreateBlankSurface(4, 4, 0, 0, Sets()->GetTransparentColor());
        s->Fill(Native(Bpp(), kMagenta));
        // The right and bottom edges of a RECT are exclusive: this one is a single column of four
        // pixels, and the corner below is a single pixel.
        RECT column{0, 0, 1, 4};
        s->FillRect(&column, Native(Bpp(), 0xFF0000));
        RECT corner{3, 0, 4, 1};
        s->FillRect(&corner, Native(Bpp(), 0x00FF00));
        return s;
    }
    CDirSurf* Canvas(DWORD rgb)
    {
        // All bits set means no colour key, so every pixel of a canvas counts as visible when it
        // is used as a source.
        CDirSurf* s = Mgr()->CreateBlankSurface(16, 16, 0, 0, 0xFFFFFFFFu);
        s->Fill(Native(Bpp(), rgb));
        return s;
    }
};

struct BlitCase {
    const char* name;
    DWORD flags;       // 0 BltFast keyed; DDBLT_DDFX mirror with fx
    DWORD mirror;
    int probeX, probeY;
    DWORD expected;
};

TEST_P(SurfaceTest, BlitTable)
{
    // The sprite lands at (4, 4), so canvas pixel (7, 4) shows sprite pixel (3, 0). Mirroring left
    // to right turns column x into 3 - x, which takes the green pixel to (4, 4); mirroring up and
    // down takes it to (7, 7), and both together to (4, 7).
    const BlitCase cases[] = {
        {"keyed: key shows the canvas", 0, 0, 2, 2, 0x0000FF},
        {"keyed: red column", 0, 0, 4, 7, 0xFF0000},
        {"keyed: green corner", 0, 0, 7, 4, 0x00FF00},
        {"mirror left-right: red goes right", DDBLT_DDFX, DDBLTFX_MIRRORLEFTRIGHT, 7, 5, 0xFF0000},
        {"mirror left-right: green goes left", DDBLT_DDFX, DDBLTFX_MIRRORLEFTRIGHT, 4, 4, 0x00FF00},
        {"mirror up-down: green goes down", DDBLT_DDFX, DDBLTFX_MIRRORUPDOWN, 7, 7, 0x00FF00},
        {"mirror both: green bottom-left", DDBLT_DDFX, DDBLTFX_MIRRORLEFTRIGHT | DDBLTFX_MIRRORUPDOWN, 4, 7, 0x00FF00},
        {"mirror both: key stays out", DDBLT_DDFX, DDBLTFX_MIRRORLEFTRIGHT | DDBLTFX_MIRRORUPDOWN, 5, 5, 0x0000FF},
    };
    for (const BlitCase& c : cases) {
        // Both surfaces are made anew for each case and destroyed at its end, so no pixel of one
        // case can satisfy the next.
        CDirSurf* canvas = Canvas(0x0000FF);
        CDirSurf* sprite = Sprite();
        RECT src{0, 0, 4, 4};
        // BltFast has no mirror effects, so the mirrored cases must go through Blt with a DDBLTFX.
        if (c.flags == 0) {
            ASSERT_EQ(canvas->BltFast(4, 4, sprite, &src, DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY), DD_OK) << c.name;
        } else {
            RECT dst{4, 4, 8, 8};
            DDBLTFX fx{100, c.mirror, 0};
            ASSERT_EQ(canvas->Blt(&dst, sprite, &src, DDBLT_KEYSRC | DDBLT_DDFX, &fx), DD_OK) << c.name;
        }
        // The expected colours use channels of 0 or 255, which survive the trip through 16 bits.
        // One table can therefore serve both depths with exact comparison.
        EXPECT_EQ(PixelAt(canvas, c.probeX, c.probeY), c.expected) << c.name;
        EXPECT_EQ(PixelAt(canvas, 3, 3), 0x0000FFu) << c.name;  // outside untouched
        Mgr()->DestroySurface(canvas);
        Mgr()->DestroySurface(sprite);
    }
}

TEST_P(SurfaceTest, BltFastRefusesWhatDoesNotFitAndUnkeyedCopiesAll)
{
    CDirSurf* canvas = Canvas(0x0000FF);
    CDirSurf* sprite = Sprite();
    RECT src{0, 0, 4, 4};
    // 13 + 4 = 17 passes the 16-pixel width. The blit is refused as a whole and not clipped.
    EXPECT_NE(canvas->BltFast(13, 0, sprite, &src, DDBLTFAST_WAIT), DD_OK);
    // Without the key flag the sprite's key is ignored, so magenta itself arrives on the canvas.
    EXPECT_EQ(canvas->BltFast(0, 0, sprite, &src, DDBLTFAST_WAIT), DD_OK);
    EXPECT_EQ(PixelAt(canvas, 2, 2), kMagenta);
    // A key of -1 is no key at all: the keyed blit copies every pixel.
    sprite->SetColorKey(0xFFFFFFFFu);
    EXPECT_FALSE(sprite->HasColorKey());
    EXPECT_EQ(canvas->BltFast(8, 8, sprite, &src, DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY), DD_OK);
    EXPECT_EQ(PixelAt(canvas, 10, 10), kMagenta);
}

TEST_P(SurfaceTest, TranslucencyLevels)
{
    const DWORD dst = 0x804020, src = 0x20C0E0;
    struct Case {
        int level;
        bool drawn;
    };
    // At 16 bits the top levels draw nothing and the lowest are plain copies.
    const Case cases[] = {{255, false}, {Bpp() == 16 ? 250 : 254, Bpp() != 16}, {128, true}, {5, true}, {0, true}};
    for (const Case& c : cases) {
        CDirSurf* canvas = Canvas(dst);
        CDirSurf* source = Canvas(src);
        RECT rect{2, 2, 10, 10};
        // Both colours are read back from the surfaces because 16-bit storage has already rounded
        // them. The blend is computed from what is really stored.
        const DWORD d = PixelAt(canvas, 0, 0), s = PixelAt(source, 0, 0);
        ASSERT_TRUE(canvas->BltTranslucent(&rect, source, &rect, c.level)) << c.level;
        const DWORD out = PixelAt(canvas, 5, 5);
        if (!c.drawn) {
            EXPECT_EQ(out, d) << c.level;
            continue;
        }
        // The lowest levels are plain copies of the source.
        const bool plain = c.level == 0 || (Bpp() == 16 && c.level < 8);
        DWORD expected = plain ? s : 0;
        for (int shift : {0, 8, 16}) {
            if (plain)
                break;
            const int weight = c.level;
            const int dc = (d >> shift) & 255, sc = (s >> shift) & 255;
            // The level is the weight of the canvas, so higher levels show less of the source. At
            // level 128 the blue channel gives (224 * 127 + 32 * 129) >> 8 = 127. At level 0 the
            // formula would give 223 instead of 224, which is why plain copies are compared with
            // the source directly.
            expected |= static_cast<DWORD>((sc * (255 - weight) + dc * (weight + 1)) >> 8) << shift;
        }
        // 16 bits blend 5-bit channels at 32 levels: a few steps of difference.
        EXPECT_LE(ColourDistance(out, expected), Bpp() == 16 ? 16 : 0) << c.level;
        // The rectangle starts at (2, 2), so this pixel lies just outside it and must keep the
        // canvas colour.
        EXPECT_EQ(PixelAt(canvas, 1, 1), d) << c.level;
    }
    CDirSurf* canvas = Canvas(dst);
    // The rectangles are 4 and 5 wide. A translucent blit does not scale, so unequal sizes are
    // refused.
    RECT a{0, 0, 4, 4}, b{0, 0, 5, 4};
    EXPECT_FALSE(canvas->BltTranslucent(&a, canvas, &b, 100));
}

TEST_P(SurfaceTest, TranslucentBlitSkipsKeyAndServesWideSurfaces)
{
    // Rows wider than any fixed buffer would hold.
    CDirSurf* wide = Mgr()->CreateBlankSurface(4000, 2, 0, 0, 0xFFFFFFFFu);
    CDirSurf* source = Mgr()->CreateBlankSurface(4000, 2, 0, 0, Sets()->GetTransparentColor());
    ASSERT_TRUE(wide && source);
    wide->Fill(Native(Bpp(), 0x000000));
    source->Fill(Native(Bpp(), 0xFFFFFF));
    // The last ten columns hold the key colour and must leave the black canvas as it is, even at
    // the far end of a long row.
    RECT keyRect{3990, 0, 4000, 2};
    source->FillRect(&keyRect, Native(Bpp(), kMagenta));
    RECT all{0, 0, 4000, 2};
    ASSERT_TRUE(wide->BltTranslucent(&all, source, &all, 128));
    // White over black at level 128 gives 255 * 127 >> 8 = 126, or 0x7E. The lower bound leaves
    // room for the coarser 16-bit blend.
    EXPECT_GT(PixelAt(wide, 3000, 1) & 0xFF, 0x60u);
    EXPECT_EQ(PixelAt(wide, 3995, 1), 0u);
}

TEST_P(SurfaceTest, DarkenRefusesNegativeAndClampsFull)
{
    CDirSurf* canvas = Canvas(0xF0F0F0);
    // Levels run up to 100 and give the share of brightness that is kept. Values on either side of
    // the range are refused, and the canvas stays as it was.
    EXPECT_FALSE(canvas->Darken(-1, nullptr));
    EXPECT_FALSE(canvas->Darken(101, nullptr));
    ASSERT_TRUE(canvas->Darken(100, nullptr));
    // The comparison uses a new canvas and not the constant, because 0xF0 may already be rounded
    // at 16 bits.
    EXPECT_EQ(PixelAt(canvas, 3, 3), PixelAt(Canvas(0xF0F0F0), 0, 0));  // the last level keeps all
    // A quarter of 240 is 60, or 0x3C, so the expected 0x3A with its tolerance covers the rounding
    // at both depths.
    ASSERT_TRUE(canvas->Darken(25, nullptr));
    const DWORD out = PixelAt(canvas, 3, 3);
    EXPECT_LE(ColourDistance(out, 0x3A3A3A), 10) << std::hex << out;
}

TEST_P(SurfaceTest, LostSurfaceRunsTheHandlerOnceAndLockRetries)
{
    // A static can be used in the handler without a capture. It outlives one test run, so it is
    // set to zero again for the second depth.
    static int calls = 0;
    calls = 0;
    // The handler reports success but restores nothing. This separates running the handler from
    // getting the surface back.
    m_core.SetRestoreHandler([] { return ++calls > 0; });
    CDirSurf* canvas = Canvas(0);
    CDirSurf* sprite = Sprite();
    DDrawLoseSurfaces(false);
    RECT src{0, 0, 4, 4};
    // The blit calls the handler once and still reports the loss. The lock below adds one more
    // call, so a failed operation does not loop on the handler.
    EXPECT_EQ(canvas->BltFast(0, 0, sprite, &src, DDBLTFAST_WAIT), DDERR_SURFACELOST);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(canvas->Lock(nullptr), nullptr);  // the handler did not restore it
    EXPECT_EQ(calls, 2);
    // A surface that restores itself is retried once and works.
    canvas->SetRestoreCallback([](CDirSurf* s) { return SUCCEEDED(s->Restore()) ? 1 : 0; });
    // The callback restores the canvas alone. The source was lost too and has to be restored by
    // hand before the blit can work.
    sprite->Restore();
    EXPECT_EQ(canvas->BltFast(0, 0, sprite, &src, DDBLTFAST_WAIT), DD_OK);
    // Lost in another display mode, a surface is made anew at its size.
    DDrawLoseSurfaces(true);
    EXPECT_EQ(sprite->Restore(), DD_OK);
    EXPECT_EQ(sprite->GetWidth(), 4);
    EXPECT_EQ(Display()->RestoreLost(), true);
}

// Every depth pair: a red, green, blue, white row written into a surface of
// another depth arrives as those colours.
TEST_P(SurfaceTest, DepthConversionPairs)
{
    const DWORD colours[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    // An entry takes four bytes: red, green, blue and one left at 0. Entries from 4 upwards stay
    // black, so the four test colours have indices 0 to 3.
    BYTE palette[1024] = {};
    for (int i = 0; i < 4; ++i) {
        palette[i * 4] = BYTE(colours[i] >> 16);
        palette[i * 4 + 1] = BYTE(colours[i] >> 8);
        palette[i * 4 + 2] = BYTE(colours[i]);
    }
    struct Pair {
        int surface, source;
        bool converts;
    };
    const Pair pairs[] = {{8, 16, true},  {8, 24, true},  {16, 8, true},  {16, 24, true},  {24, 8, true},
                          {24, 16, true}, {32, 8, true},  {32, 24, true}, {32, 16, false}};
    for (const Pair& p : pairs) {
        // With a single row there is no row order to see. What the flag changes here is the byte
        // order expected of 24-bit sources.
        for (int order : {0, kRowsBottomUp}) {
            CDirSurf* s = Mgr()->CreateBlankSurface(4, 1, p.surface, 0, 0xFFFFFFFFu);
            ASSERT_NE(s, nullptr);
            std::vector<BYTE> row;
            for (int i = 0; i < 4; ++i) {
                const DWORD c = colours[i];
                const BYTE r = BYTE(c >> 16), g = BYTE(c >> 8), b = BYTE(c);
                if (p.source == 8)
                    row.push_back(static_cast<BYTE>(i));
                else if (p.source == 16) {
                    const uint16_t v = static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
                    // 16-bit pixels are stored low byte first, matching how the check further down
                    // reads them back.
                    row.push_back(BYTE(v));
                    row.push_back(BYTE(v >> 8));
                } else if (order == kRowsBottomUp || p.surface == 8 || p.surface == 24) {
                    // 24-bit sources are read as blue, green, red when the rows are bottom-up or
                    // the surface has 8 or 24 bits. Otherwise they are red, green, blue, and a
                    // wrong order would swap red and blue in the result.
                    row.insert(row.end(), {b, g, r});
                } else {
                    row.insert(row.end(), {r, g, b});
                }
            }
            // The channel format is shared state outside the surface. It must match the 5-6-5
            // packing above whatever the display uses, and is put back after the loops.
            SetChannelFormat(0xF800, 0x07E0, 0x001F);  // the sources' 16-bit format
            const bool ok = s->ConvertDepth(row.data(), row.size(), p.source, palette, order);
            EXPECT_EQ(ok, p.converts) << p.surface << "<-" << p.source;
            if (ok && p.surface != 8) {
                for (int x = 0; x < 4; ++x) {
                    BYTE* bits = s->Lock(nullptr);
                    DWORD got = 0;
                    if (p.surface == 16) {
                        const DWORD v = bits[x * 2] | (bits[x * 2 + 1] << 8);
                        // Shifting the channels back up leaves their low bits at 0, so full red
                        // comes back as 31 << 3 = 248. The allowed distance of 8 covers that gap
                        // of 7.
                        got = (((v >> 11) & 31) << 19) | (((v >> 5) & 63) << 10) | ((v & 31) << 3);
                    } else {
                        const BYTE* px = bits + x * (p.surface / 8);
                        got = (px[2] << 16) | (px[1] << 8) | px[0];
                    }
                    s->Unlock();
                    EXPECT_LE(ColourDistance(got, colours[x]), 8) << p.surface << "<-" << p.source << " x" << x;
                }
            } else if (ok) {
                BYTE* bits = s->Lock(nullptr);
                // An 8-bit surface holds palette indices and not colours. Pixel 2 is blue, which
                // is entry 2.
                EXPECT_EQ(bits[2], 2) << "nearest palette entry";
                s->Unlock();
            }
            // A buffer one byte short of the row is refused, so the caller must pass the true size
            // of the data.
            EXPECT_FALSE(s->ConvertDepth(row.data(), row.size() - 1, p.source, palette, order));
            Mgr()->DestroySurface(s);
        }
    }
    const DDPIXELFORMAT f = DDrawPixelFormat(static_cast<DWORD>(Bpp()));
    SetChannelFormat(f.dwRBitMask, f.dwGBitMask, f.dwBBitMask);
}

TEST(SurfaceAlone, AColourIsPackedForTheSurfaceDepth)
{
    // This test changes the shared channel format, so the old one is saved here and set again at
    // the end.
    const SChannelFormat saved = GetChannelFormat();
    SetChannelFormat(0xF800, 0x07E0, 0x001F);
    // The channels shrink to 7, 31 and 23, which pack to 0x3BF7. The next case uses 5-5-5, where
    // red moves down to bit 10 and blue 8 becomes 1.
    EXPECT_EQ(PackSurfaceColour(16, 63, 124, 189), (63u >> 3) << 11 | (124u >> 2) << 5 | (189u >> 3));
    SetChannelFormat(0x7C00, 0x03E0, 0x001F);
    EXPECT_EQ(PackSurfaceColour(16, 255, 0, 8), 31u << 10 | 1u);
    EXPECT_EQ(PackSurfaceColour(32, 63, 124, 189), 0x3F7CBDu);
    EXPECT_EQ(PackSurfaceColour(24, 1, 2, 3), 0x010203u);
    // The saved format holds shifts and losses, while SetChannelFormat takes masks, so the masks
    // are rebuilt. A loss of 2 and a shift of 5 give 63 << 5 = 0x07E0; a negative shift gives an
    // empty mask.
    auto mask = [&](int c) { return saved.shift[c] < 0 ? 0u : ((0xFFu >> saved.loss[c]) << saved.shift[c]); };
    SetChannelFormat(mask(0), mask(1), mask(2));
}

TEST(SurfaceAlone, NearestPaletteColourPrefersTheLowerIndexOnTies)
{
    BYTE palette[1024] = {};
    palette[1 * 4] = 10;
    palette[2 * 4] = 30;
    // Red 20 is 10 away from both entry 1 and entry 2, and 20 away from the black ones. The tie
    // goes to the lower index.
    EXPECT_EQ(CDirSurf::FindNearestPaletteColor(palette, 20, 0, 0), 1);
    EXPECT_EQ(CDirSurf::FindNearestPaletteColor(palette, 30, 0, 0), 2);
}

// The parameterised tests run at 32 and at 16 bits. The SurfaceAlone tests take no depth and run
// once.
INSTANTIATE_TEST_SUITE_P(Depths, SurfaceTest, testing::Values(32, 16));

}  // namespace
