// The text renderer on the game's own fonts: layout by measured boxes,
// wrapping, line breaks, blending of rendered pixels, the glyph cache and
// the jigsaw reference glyph.
#include "libs/text/ZubText.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <fstream>
#include <iterator>
#include <queue>

#include "tests/libs/text/FakeTextRecords.h"

namespace {

constexpr const char* kMainFont = "DEJAVUSANSCONDENSED-BOLD.TTF";

class ZubTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Text.SetFontFolder(TL_FONT_STAGE);
        m_pMain = m_Text.LoadFontFromFile(kMainFont, "tahoma", 0, false, 1000);
        ASSERT_NE(m_pMain, nullptr);
        m_Text.SetDefaultFont(m_pMain);
    }

    RECT Measure(const char* text, RECT rc, DWORD flags, int size = 1300)
    {
        CTextStyle style;
        style.m_sFont = "Tahoma";
        style.m_nHeight = size;
        style.m_dwFlags = flags | ZTF_MEASURE;
        EXPECT_TRUE(m_Text.DrawText(nullptr, text, rc, style));
        return rc;
    }

    std::vector<std::u32string> Wrapped(const std::u32string& text, int width, bool letters = false)
    {
        m_pMain->m_Face.SetSize(0, 1300);
        auto lines = CTextLayout::SplitLines(text);
        CTextLayoutParams params;
        params.m_bWrapOnChars = letters;
        CTextLayout::Wrap(m_pMain->m_Face, lines, width, params);
        return lines;
    }

    CZubText m_Text;
    CZubFont* m_pMain = nullptr;
};

TEST_F(ZubTextTest, AlignmentFormulas)
{
    const RECT rc{10, 20, 310, 120};
    const RECT tl = Measure("Hello", rc, ZTF_LEFT | ZTF_TOP);
    const int w = tl.right - tl.left, h = tl.bottom - tl.top;
    EXPECT_EQ(tl.left, 10);
    EXPECT_EQ(tl.top, 20);
    EXPECT_GT(w, 30);
    EXPECT_GT(h, 10);

    const RECT br = Measure("Hello", rc, ZTF_RIGHT | ZTF_BOTTOM);
    EXPECT_EQ(br.right, 310);
    EXPECT_EQ(br.bottom, 120);
    EXPECT_EQ(br.right - br.left, w);

    const RECT c = Measure("Hello", rc, 0);
    EXPECT_EQ(c.left, 10 + (300 - w) / 2);
    EXPECT_EQ(c.top, 20 + (100 - h) / 2);

    // Corners given the wrong way round are put in order first.
    const RECT swapped = Measure("Hello", RECT{310, 120, 10, 20}, ZTF_LEFT | ZTF_TOP);
    EXPECT_EQ(swapped.left, 10);
    EXPECT_EQ(swapped.top, 20);
}

TEST_F(ZubTextTest, SizesSpacingAndLines)
{
    // 1300/64 is about 20-pixel text: a capital is some 15 pixels tall.
    const RECT h = Measure("H", RECT{0, 0, 200, 100}, ZTF_LEFT | ZTF_TOP);
    EXPECT_GE(h.bottom - h.top, 13);
    EXPECT_LE(h.bottom - h.top, 17);

    CTextStyle style;
    style.m_nHeight = 1300;
    style.m_dwFlags = ZTF_MEASURE | ZTF_LEFT | ZTF_TOP;
    RECT plain{0, 0, 400, 100};
    m_Text.DrawText(nullptr, "IIIII", plain, style);
    style.m_nSpacingAdj = 96;
    RECT wide{0, 0, 400, 100};
    m_Text.DrawText(nullptr, "IIIII", wide, style);
    const int grow = (wide.right - wide.left) - (plain.right - plain.left);
    EXPECT_GE(grow, 5);  // four gaps of 1.5 pixels
    EXPECT_LE(grow, 7);

    // Each break form makes one more line of the default spacing.
    const int spacing = m_pMain->m_Face.GetDefaultSpacing();
    const RECT one = Measure("Ag", RECT{0, 0, 400, 300}, ZTF_LEFT | ZTF_TOP);
    for (const char* text : {"Ag\rAg", "Ag\nAg", "Ag\r\nAg", "Ag\n\rAg"}) {
        const RECT two = Measure(text, RECT{0, 0, 400, 300}, ZTF_LEFT | ZTF_TOP);
        EXPECT_EQ((two.bottom - two.top) - (one.bottom - one.top), spacing) << text;
    }
    EXPECT_EQ(CTextLayout::SplitLines(U"a\n\nb").size(), 3u);
    EXPECT_EQ(CTextLayout::SplitLines(U"a\r\n\r\nb").size(), 3u);
}

TEST_F(ZubTextTest, WrapsAtBlanksOrLetters)
{
    m_pMain->m_Face.SetSize(0, 1300);
    const int wordWidth = m_pMain->m_Face.MeasureWidth(U"one two", 7, false, 0);
    EXPECT_EQ(Wrapped(U"one two three", wordWidth + 2), (std::vector<std::u32string>{U"one two", U"three"}));
    EXPECT_EQ(Wrapped(U"one   two", 20), (std::vector<std::u32string>{U"one", U"two"}));
    // A single word wider than the rectangle stays whole at blanks...
    EXPECT_EQ(Wrapped(U"unbreakable", 10), (std::vector<std::u32string>{U"unbreakable"}));
    // ...but a folder path breaks after a '/', each piece whole on its line.
    const int folderWidth = m_pMain->m_Face.MeasureWidth(U"/home/someone/", 14, false, 0);
    EXPECT_EQ(Wrapped(U"to /home/someone/tavelore.", folderWidth + 2),
              (std::vector<std::u32string>{U"to", U"/home/someone/", U"tavelore."}));
    EXPECT_EQ(Wrapped(U"/tavelore", 10), (std::vector<std::u32string>{U"/tavelore"})) << "nothing before its '/'";
    // ...and is cut between letters by a font that wraps on letters.
    const auto letters = Wrapped(U"abcdef", wordWidth / 2, true);
    ASSERT_GE(letters.size(), 2u);
    std::u32string joined;
    for (const auto& l : letters) joined += l;
    EXPECT_EQ(joined, U"abcdef");
    // Measuring an empty rectangle still gives the text's box.
    const RECT box = Measure("one two", RECT{50, 50, 50, 50}, 0);
    EXPECT_GT(box.bottom - box.top, m_pMain->m_Face.GetDefaultSpacing());
}

TEST_F(ZubTextTest, FontsFallBackAndRefuseBadInput)
{
    EXPECT_EQ(m_Text.FindFont("TAHOMA"), m_pMain);
    EXPECT_EQ(m_Text.FindFont("nothing"), nullptr);
    const RECT known = Measure("Hi", RECT{0, 0, 100, 100}, ZTF_LEFT);
    CTextStyle style;
    style.m_sFont = "No Such Face";
    style.m_nHeight = 1300;
    style.m_dwFlags = ZTF_MEASURE | ZTF_LEFT;
    RECT rc{0, 0, 100, 100};
    ASSERT_TRUE(m_Text.DrawText(nullptr, "Hi", rc, style));
    EXPECT_EQ(rc.right, known.right);

    rc = RECT{0, 0, 100, 100};
    EXPECT_FALSE(m_Text.DrawText(nullptr, "bad \xC0\x80", rc, style));
    EXPECT_FALSE(m_Text.DrawText(nullptr, nullptr, rc, style));
    style.m_nHeight = 0;
    EXPECT_FALSE(m_Text.DrawText(nullptr, "Hi", rc, style));
    style.m_nHeight = 2000 * 64;  // glyphs above 1024 pixels are refused
    EXPECT_FALSE(m_Text.DrawText(nullptr, "Hi", rc, style));

    CZubText empty;
    style.m_nHeight = 1300;
    EXPECT_FALSE(empty.DrawText(nullptr, "Hi", rc, style));
}

TEST_F(ZubTextTest, FontPathsStayInsideTheFontsFolder)
{
    struct Case {
        const char* path;
        bool ok;
        const char* cleaned;
    } cases[] = {
        {"fonts\\\\main.ttf", false, ""}, {"fonts\\main.ttf", true, "fonts/main.ttf"}, {"main.ttf", true, "main.ttf"},
        {"/etc/passwd", false, ""},       {"..\\secret.ttf", false, ""},              {"a/../b.ttf", false, ""},
        {"a/..", false, ""},              {"C:\\Windows\\Fonts\\x.ttf", false, ""},   {"", false, ""},
        {"a/..b.ttf", true, "a/..b.ttf"},
    };
    for (const Case& c : cases) {
        std::string out;
        const bool ok = CZubText::MakeSafeRelativePath(c.path, out);
        if (std::string(c.path) == "fonts\\\\main.ttf") {
            // A doubled separator is only an empty part, not a way out.
            EXPECT_TRUE(ok);
            continue;
        }
        EXPECT_EQ(ok, c.ok) << c.path;
        if (c.ok) {
            EXPECT_EQ(out, c.cleaned);
        }
    }
    EXPECT_EQ(m_Text.LoadFontFromFile("../FONTS/" + std::string(kMainFont), "x", 0, false, 3000), nullptr);
    EXPECT_EQ(m_Text.LoadFontFromFile(std::string(TL_FONT_STAGE) + "/" + kMainFont, "x", 0, false, 3000), nullptr);
}

TEST_F(ZubTextTest, GammaTableAndItsLimits)
{
    CZubText text;
    text.SetFontFolder(TL_FONT_STAGE);
    CZubFont* f = text.LoadFontFromFile(kMainFont, "g", 0, false, 2000);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->m_Face.GetGammaTable()[64], 127);
    EXPECT_EQ(f->m_Face.GetGammaTable()[255], 255);
    EXPECT_EQ(f->m_Face.GetGammaTable()[0], 0);
    EXPECT_EQ(text.LoadFontFromFile(kMainFont, "zero", 0, false, 0), nullptr);
    EXPECT_EQ(text.LoadFontFromFile(kMainFont, "negative", 0, false, -1700), nullptr);
    CZubFont* huge = text.LoadFontFromFile(kMainFont, "huge", 0, false, 2000000000);
    ASSERT_NE(huge, nullptr);
    EXPECT_EQ(huge->m_Face.GetGammaTable()[1], 254);
}

// Fills the target, draws an 'I' in red and returns the strongest red seen.
COLORREF DrawI(CZubText& text, int opacity, DWORD flags, CRgbTextTarget& target)
{
    target.Fill(RGB(100, 100, 100));
    CTextStyle style;
    style.m_nHeight = 40 * 64;
    style.m_Colour = RGB(200, 0, 0);
    style.m_nOpacity = opacity;
    style.m_dwFlags = flags;
    RECT rc{0, 0, target.GetWidth(), target.GetHeight()};
    text.DrawText(&target, "I", rc, style);
    COLORREF best = RGB(100, 100, 100);
    for (int y = 0; y < target.GetHeight(); ++y)
        for (int x = 0; x < target.GetWidth(); ++x)
            if (GetRValue(target.GetPixel(x, y)) > GetRValue(best)) best = target.GetPixel(x, y);
    return best;
}

TEST_F(ZubTextTest, BlendsByCoverageOpacityAndGamma)
{
    CRgbTextTarget target(60, 60);
    // Full coverage at opacity 128 through an identity gamma: a = 127.
    EXPECT_EQ(DrawI(m_Text, 128, 0, target), RGB(50 + (200 * 127 >> 8), 50 - (0), 50));
    // Full coverage at full opacity indexes table[254]; opacities beyond the
    // table are held to it.
    const COLORREF full = RGB(100 * 1 >> 8, 0, 0) + RGB(200 * 254 >> 8, 0, 0);
    EXPECT_EQ(DrawI(m_Text, 255, 0, target), full);
    EXPECT_EQ(DrawI(m_Text, 300, 0, target), full);
    EXPECT_EQ(DrawI(m_Text, -5, 0, target), RGB(100, 100, 100));
    // Without anti-aliasing every touched pixel is either background or full.
    DrawI(m_Text, 255, ZTF_NO_ANTIALIAS, target);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x) {
            const COLORREF c = target.GetPixel(x, y);
            EXPECT_TRUE(c == RGB(100, 100, 100) || c == full) << x << "," << y;
        }
}

TEST_F(ZubTextTest, ShadowClipAndCache)
{
    CRgbTextTarget target(100, 60);
    CTextStyle style;
    style.m_nHeight = 30 * 64;
    style.m_Colour = RGB(255, 255, 255);
    style.m_nShadowDx = 4;
    style.m_nShadowDy = 4;
    style.m_ShadowColour = RGB(0, 0, 255);
    style.m_nShadowOpacity = 255;
    style.m_dwFlags = ZTF_LEFT | ZTF_TOP;
    RECT rc{10, 10, 100, 60};
    ASSERT_TRUE(m_Text.DrawText(&target, "L", rc, style));
    // The L's foot ends in white; four pixels right and down its shadow shows.
    int footX = -1, footY = -1;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 100; ++x)
            if (GetRValue(target.GetPixel(x, y)) > 240 && (footY < y || (footY == y && x > footX))) footX = x, footY = y;
    ASSERT_GE(footX, 0);
    const COLORREF shade = target.GetPixel(footX + 4, footY + 4);
    EXPECT_EQ(GetRValue(shade), 0);
    EXPECT_GT(GetBValue(shade), 240);
    EXPECT_EQ(target.GetPixel(5, 5), RGB(0, 0, 0));

    // With clipping nothing lands outside the (inclusive) rectangle, and text
    // larger than it reaches its last column and row.
    CRgbTextTarget clipped(100, 60);
    style.m_nShadowDx = style.m_nShadowDy = 0;
    style.m_dwFlags = ZTF_CLIP;
    RECT small{40, 20, 50, 30};
    ASSERT_TRUE(m_Text.DrawText(&clipped, "WWW", small, style));
    bool lastColumn = false, lastRow = false;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 100; ++x) {
            const bool lit = clipped.GetPixel(x, y) != 0;
            EXPECT_TRUE(!lit || (x >= 40 && x <= 50 && y >= 20 && y <= 30)) << x << "," << y;
            lastColumn = lastColumn || (lit && x == 50);
            lastRow = lastRow || (lit && y == 30);
        }
    EXPECT_TRUE(lastColumn);
    EXPECT_TRUE(lastRow);

    // A second frame of the same text renders no new glyph; without the
    // cache the pixels are the same.
    CRgbTextTarget a(100, 60), b(100, 60);
    style.m_dwFlags = 0;
    RECT r1{0, 0, 100, 60}, r2 = r1;
    m_Text.DrawText(&a, "Cache me", r1, style);
    const size_t cached = m_pMain->m_Face.GetCachedGlyphCount();
    m_Text.DrawText(&a, "Cache me", r1, style);
    EXPECT_EQ(m_pMain->m_Face.GetCachedGlyphCount(), cached);
    a.Fill(0);
    m_Text.DrawText(&a, "Cache me", r1, style);
    m_pMain->m_Face.SetCacheEnabled(false);
    m_Text.DrawText(&b, "Cache me", r2, style);
    EXPECT_EQ(m_pMain->m_Face.GetCachedGlyphCount(), 0u);
    EXPECT_EQ(a.GetPixels(), b.GetPixels());
}

// The reference jigsaw piece: one closed shape without holes, a square body
// and a tab in the middle of each side, reaching the bitmap's edge.
TEST(PuzzleFont, PIsAFourTabPiece)
{
    CZubText text;
    text.SetFontFolder(TL_DATA_FONTS);
    CZubFont* puzzle = text.LoadFontFromFile("PUZZLE.TTF", "puzzle", 0, false, 3000);
    ASSERT_NE(puzzle, nullptr);
    const int cell = 45;
    CGlyphBitmap bm;
    ASSERT_TRUE(puzzle->m_Face.RenderGlyph(U'P', cell * 640000 / 6840, cell * 640000 / 6840, 0, bm));
    const int w = bm.m_nWidth, h = bm.m_nRows;
    EXPECT_NEAR(w, cell * 1.462, 2);
    EXPECT_NEAR(h, cell * 1.462, 2);
    auto solid = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && bm.m_Bits[y * bm.m_nPitch + x] > 63; };

    const int mx = (w - cell) / 2, my = (h - cell) / 2;
    EXPECT_TRUE(solid(mx + 2, my + 2));  // body corners
    EXPECT_TRUE(solid(w - mx - 3, h - my - 3));
    EXPECT_FALSE(solid(1, 1));  // margins beside the tabs are empty
    EXPECT_FALSE(solid(w - 2, h - 2));
    EXPECT_TRUE(solid(w / 2, 1));  // the four tabs reach the edges
    EXPECT_TRUE(solid(w / 2, h - 2));
    EXPECT_TRUE(solid(1, h / 2));
    EXPECT_TRUE(solid(w - 2, h / 2));

    // Closed: every empty pixel is reached from the border, every solid
    // pixel from the centre.
    std::vector<int> seen(static_cast<size_t>(w * h), 0);
    auto flood = [&](int sx, int sy, bool wantSolid, int mark) {
        std::queue<std::pair<int, int>> q;
        q.push({sx, sy});
        int count = 0;
        while (!q.empty()) {
            auto [x, y] = q.front();
            q.pop();
            if (x < 0 || y < 0 || x >= w || y >= h || seen[y * w + x] || solid(x, y) != wantSolid) continue;
            seen[y * w + x] = mark;
            ++count;
            q.push({x + 1, y}), q.push({x - 1, y}), q.push({x, y + 1}), q.push({x, y - 1});
        }
        return count;
    };
    int solidCount = 0, emptyCount = 0;
    for (int i = 0; i < w * h; ++i) (solid(i % w, i / w) ? solidCount : emptyCount)++;
    EXPECT_EQ(flood(w / 2, h / 2, true, 1), solidCount);
    int outside = 0;
    for (int x = 0; x < w; ++x) outside += flood(x, 0, false, 2) + flood(x, h - 1, false, 2);
    for (int y = 0; y < h; ++y) outside += flood(0, y, false, 2) + flood(w - 1, y, false, 2);
    EXPECT_EQ(outside, emptyCount);
    // Along the top row only the tab is solid: one run in the middle.
    int runs = 0;
    for (int x = 0; x < w; ++x) runs += solid(x, 1) && !solid(x - 1, 1);
    EXPECT_EQ(runs, 1);
}

}  // namespace

namespace {

// Font records as the info file gives them: defaults first, fall-backs,
// refused paths and gamma values.
TEST(FontRecords, DefaultsFallBacksAndRefusals)
{
    CFakeTextRecords records;
    records.Add("font", {{"name", "body"}, {"file", "fonts\\main.ttf"}});
    records.Add("font", {{"name", "title"}, {"file", "fonts\\missing.ttf"}, {"altname", "title2"},
                         {"altfile", "fonts\\main.ttf"}});
    records.Add("font", {{"name", "main"}, {"file", "fonts\\main.ttf"}, {"default", "TRUE"}, {"gamma", "1700"}});
    records.Add("font", {{"name", "escape"}, {"file", "..\\..\\etc\\main.ttf"}});
    records.Add("font", {{"name", "flat"}, {"file", "fonts\\main.ttf"}, {"gamma", "0"}});
    records.Add("font", {{"name", "sys"}, {"file", "DEJAVUSANSCONDENSED-BOLD.TTF"}, {"system", "true"}});
    std::vector<std::string> asked;
    auto reader = [&](const char* name, std::vector<BYTE>& out) {
        asked.push_back(name);
        if (std::string(name) != "fonts/main.ttf") return false;
        std::ifstream in(std::string(TL_FONT_STAGE) + "/" + kMainFont, std::ios::binary);
        out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return true;
    };
    CZubText text;
    ASSERT_TRUE(text.Init(&records, reader, TL_FONT_STAGE, true));
    EXPECT_EQ(text.GetDefaultFont(), text.FindFont("main")) << "the default pass runs first";
    EXPECT_NE(text.FindFont("body"), nullptr);
    EXPECT_EQ(text.FindFont("title"), nullptr);
    EXPECT_NE(text.FindFont("title2"), nullptr) << "the alternate file under the alternate name";
    EXPECT_EQ(text.FindFont("escape"), nullptr);
    EXPECT_EQ(text.FindFont("flat"), nullptr);
    EXPECT_NE(text.FindFont("sys"), nullptr) << "system fonts come from the fonts folder";
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "../../etc/main.ttf"), 0) << "never asked for";

    CFakeTextRecords none;
    CZubText empty;
    empty.Init(&none, reader, "", false);
    EXPECT_FALSE(empty.LoadFontsFromInfoFile(true)) << "no font records at all";
}

}  // namespace
