// The image-script interpreter: result codes, each family of pixel commands,
// the tokenizer, and text with its info-file overrides, on small images.
#include "libs/graphics/ZumScript.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "libs/core/LogFile.h"
#include "libs/text/ZubText.h"
#include "platform/imagekit/xImage.h"
#include "tests/libs/text/FakeTextRecords.h"

namespace {

// Each test runs a small script from a string and looks at the image it leaves behind. Run passes
// the text to RunZumScript with a reader that serves pictures from a map in memory, the script
// draws into m_Image, and Px reads single pixels back. The pictures carry their own coordinates as
// colours, so a drawn pixel tells which source pixel it came from. The text tests reuse the same
// fixture with text records and a font added, and measure the box of lit pixels instead of exact
// glyphs. A script that runs returns its count of commands, which is why most checks begin with a
// small number.
COLORREF Px(const CxImage& img, int x, int y)
{
    const RGBQUAD q = img.GetPixelColor(x, y);
    return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
}

// A picture of w x h whose pixel (x, y) is (x, y, 7), encoded as PNG.
std::vector<BYTE> Picture(int w, int h)
{
    CxImage img;
    img.Create(static_cast<DWORD>(w), static_cast<DWORD>(h), 24);
    // RGBQUAD lists blue first, so this is red x, green y, blue 7. The constant blue keeps even
    // pixel (0, 0) apart from the black of a new image.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.SetPixelColor(x, y, RGBQUAD{7, static_cast<BYTE>(y), static_cast<BYTE>(x), 0});
    std::vector<BYTE> png;
    img.Encode(png, CXIMAGE_FORMAT_PNG);
    return png;
}

class ZumScriptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Files["Zum/Base.png"] = Picture(8, 6);
        m_Files["Zum/Small.png"] = Picture(3, 3);
        m_Files["Zum/My Pic.png"] = Picture(2, 2);
        // PNG bytes under a .bmp name: ResultCodes expects startimage to refuse this file although
        // it exists.
        m_Files["Zum/Bad.bmp"] = Picture(2, 2);
    }

    // m_Image is kept between calls, so a test can run several scripts in turn; each script's
    // startsize or startimage replaces what the last one left.
    int Run(const std::string& script, CZubText* pText = nullptr, CZumCollector* pCollector = nullptr)
    {
        // The lookup is exact, including upper and lower case and the folder. A missing name
        // returns false and leaves out as it was.
        ZumFileReader reader = [this](const char* name, std::vector<BYTE>& out) {
            auto it = m_Files.find(name);
            if (it == m_Files.end()) return false;
            out = it->second;
            return true;
        };
        return RunZumScript(reader, reinterpret_cast<const BYTE*>(script.data()), script.size(), &m_Image, 7, 24,
                            pText, pCollector);
    }

    std::map<std::string, std::vector<BYTE>> m_Files;
    CxImage m_Image;
};

// A non-negative result counts commands; the header, comments and blank lines add nothing, so a
// script with only those gives 0. The header line needs its line end: "ZUM 1.0" alone is refused.
// The last case shows that command names ignore case, that \r\n is accepted and that surplus
// arguments are ignored: startsize and fill make 2.
TEST_F(ZumScriptTest, ResultCodes)
{
    const struct {
        const char* script;
        int result;
    } cases[] = {
        {"", ZUM_ERR_HEADER},
        {"ZUM 1.0", ZUM_ERR_HEADER},
        {"ZAP 1.0\nstartsize 4 4\n", ZUM_ERR_HEADER},
        {"ZUM 2.0\nstartsize 4 4\n", ZUM_ERR_VERSION},
        {"ZUM 1.0 made by hand\n# only a comment\n\n   \n", 0},
        {"ZUM 1.0\nstartsize 4 4\nfill 1 2 3 0 0 1 1\n", 2},
        {"ZUM 1.0\nstartsize 4 4\nstartsize 4 4\n", ZUM_ERR_START_AGAIN},
        {"ZUM 1.0\nfill 1 2 3 0 0 1 1\n", ZUM_ERR_NOT_STARTED},
        {"ZUM 1.0\ntext Id 0 0 9 9 Tahoma 0 1300\n", ZUM_ERR_NOT_STARTED},
        {"ZUM 1.0\nstartsize -1 4\n", ZUM_ERR_STARTSIZE},
        {"ZUM 1.0\nstartsize 4\n", ZUM_ERR_STARTSIZE},
        {"ZUM 1.0\nstartimage Zum/Missing.png\n", ZUM_ERR_STARTIMAGE},
        {"ZUM 1.0\nstartimage Zum/Bad.bmp\n", ZUM_ERR_STARTIMAGE},
        {"ZUM 1.0\nstartsize 4 4\nsparkle\n", ZUM_ERR_UNKNOWN_COMMAND},
        {"ZUM 1.0\r\nStartSize 4 4\r\nFILL 1 2 3 0 0 1 1 extra tokens\r\n", 2},
    };
    for (const auto& c : cases) EXPECT_EQ(Run(c.script), c.result) << c.script;
}

TEST_F(ZumScriptTest, DrawCopiesAndCutsAtTheEdges)
{
    // The first draw lies wholly outside the 8 x 8 image and still counts, so startsize and three
    // draws make 4.
    ASSERT_EQ(Run("ZUM 1.0\nstartsize 8 8\nDraw Zum/Small.png 800 0\ndraw Zum/Small.png 6 6\n"
                  "drawtrans Zum/Small.png -1 0 1 1 7\n"),
              4);
    // The picture across the bottom-right corner shows its top-left part.
    EXPECT_EQ(Px(m_Image, 6, 6), RGB(0, 0, 7));
    // Source pixel (7 - 6, 7 - 6) = (1, 1); the third row and column of the picture fall outside.
    EXPECT_EQ(Px(m_Image, 7, 7), RGB(1, 1, 7));
    // Moved left by one, with its (1, 1) pixel left out.
    EXPECT_EQ(Px(m_Image, 0, 0), RGB(1, 0, 7));
    // With the picture at x = -1, this place would show source pixel (1, 1), whose colour 1 1 7 is
    // the one given as transparent, so the black background stays.
    EXPECT_EQ(Px(m_Image, 0, 1), RGB(0, 0, 0));
    EXPECT_EQ(Px(m_Image, 1, 1), RGB(2, 1, 7));

    // startimage takes the size from the picture, so no startsize is needed or counted.
    ASSERT_EQ(Run("ZUM 1.0\nstartimage Zum/Base.png\n"), 1);
    EXPECT_EQ(m_Image.GetWidth(), 8u);
    EXPECT_EQ(Px(m_Image, 5, 4), RGB(5, 4, 7));
}

TEST_F(ZumScriptTest, ColourCommands)
{
    // Each command works on the result of the one before. The fill is cut to columns 2..3 and rows
    // 1..2; the black rest becomes 1 1 1, then everything that is not 1 1 1 becomes 50 50 50. The
    // last command changes only edge pixels still at 1 1 1, so (3, 2) on the edge keeps 50 while
    // (0, 0) turns to 2.
    ASSERT_EQ(Run("ZUM 1.0\nstartsize 4 3\nfill 300 -5 9 2 1 9 9\nsetifcolor 0 0 0 1 1 1\n"
                  "setifnotcolor 1 1 1 50 50 50\nsetifcolorandonedge 1 1 1 2 2 2\n"),
              5);
    EXPECT_EQ(Px(m_Image, 3, 2), RGB(50, 50, 50));  // filled, then not the first colour
    EXPECT_EQ(Px(m_Image, 2, 1), RGB(50, 50, 50));
    EXPECT_EQ(Px(m_Image, 0, 0), RGB(2, 2, 2));      // on the edge
    EXPECT_EQ(Px(m_Image, 1, 1), RGB(1, 1, 1));       // black became the first colour

    // Around each centre pixel, neighbours of the first colour change.
    ASSERT_EQ(Run("ZUM 1.0\nstartsize 3 3\nfill 9 9 9 1 1 1 1\nsetifcolorandnearcolor 0 0 0 9 9 9 5 5 5\n"), 3);
    // Both corners of a fill are inclusive, so 1 1 1 1 set just the centre. All eight pixels
    // around it change, diagonals included.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(Px(m_Image, x, y), x == 1 && y == 1 ? RGB(9, 9, 9) : RGB(5, 5, 5));
    // Too small: the command fails, but counts as carried out.
    EXPECT_EQ(Run("ZUM 1.0\nstartsize 2 2\nsetifcolorandnearcolor 0 0 0 9 9 9 5 5 5\n"), 2);
}

TEST_F(ZumScriptTest, TurnsAndRegions)
{
    // The base picture is 8 x 6, so a quarter turn gives 6 x 8 and the corner lands at (0, 7) or
    // (5, 0). Region corners may come in either order, as in 0 5 7 0. A region is cut to the image
    // before it is turned: -10..1 becomes 0..1, so x 0 goes to 1; mirrored within the uncut region
    // it would go to -9.
    const struct {
        const char* command;
        int x, y;  // where the base picture's (0, 0) pixel ends up
    } cases[] = {
        {"mirror", 7, 0}, {"flipx", 7, 0}, {"flip", 0, 5}, {"flipy", 0, 5}, {"rotate180", 7, 5},
        {"rotateleft", 0, 7}, {"rotateright", 5, 0}, {"mirrorinregion 0 0 3 5", 3, 0}, {"flipinregion 0 5 7 0", 0, 5},
        {"flipxinregion -10 -10 1 1", 1, 0},
    };
    for (const auto& c : cases) {
        // The base picture is loaded anew for each case, so no turn builds on the one before.
        ASSERT_EQ(Run(std::string("ZUM 1.0\nstartimage Zum/Base.png\n") + c.command + "\n"), 2) << c.command;
        EXPECT_EQ(Px(m_Image, c.x, c.y), RGB(0, 0, 7)) << c.command;
    }
    // A region wholly outside the image does nothing.
    ASSERT_EQ(Run("ZUM 1.0\nstartimage Zum/Base.png\nflipinregion 20 20 30 30\n"), 2);
    EXPECT_EQ(Px(m_Image, 0, 0), RGB(0, 0, 7));
}

TEST_F(ZumScriptTest, TokensCommentsAndLongLines)
{
    CZumCollector collector;
    // Without the 1100 trailing letters this is a valid fill of (0, 0) to (1, 1), which would
    // overwrite the picture drawn there. Surplus tokens are harmless, so only the length can be
    // the reason for refusing it.
    const std::string longLine = "fill 1 1 1 0 0 1 1 " + std::string(1100, 'x');
    // The doubled backslashes reach the script as single ones. The result 4 is startsize, two
    // draws and the short fill; the refused long line is not counted.
    ASSERT_EQ(Run("ZUM 1.0\nstartsize 4 4 # a comment\n"
                  "draw \"Zum/My Pic.png\" 0 0\n"
                  "draw Zum/My\\ Pic.png 2 2 # escaped blank\n"
                  "fill 5 5 5 3 0 3 0 \\# not a comment, the fill goes on\n" +
                      longLine + "\n",
                  nullptr, &collector),
              4);
    EXPECT_EQ(Px(m_Image, 1, 1), RGB(1, 1, 7));
    EXPECT_EQ(Px(m_Image, 3, 3), RGB(1, 1, 7));
    EXPECT_EQ(Px(m_Image, 3, 0), RGB(5, 5, 5));
    EXPECT_EQ(Px(m_Image, 0, 1), RGB(0, 1, 7)) << "the long line was refused";
    // Quoted and escaped spellings give the same name, and a picture used twice is collected once.
    EXPECT_EQ(collector.m_Pictures, (std::vector<std::string>{"Zum/My Pic.png"}));
}

// Adds text records and a font to the picture fixture. m_Records is declared before m_Text and so
// is destroyed after it, as m_Text was given its address.
class ZumTextTest : public ZumScriptTest {
protected:
    void SetUp() override
    {
        ZumScriptTest::SetUp();
        m_Records.Add("text", {{"id", "Ok"}, {"val", "OK"}});
        m_Records.Add("text", {{"id", "Moved"}, {"val", "OK"}, {"image", "Zum/Small.png"}, {"xmin_abs", "5"},
                               {"xmin_rel", "3"}, {"image_adj_y", "2"}});
        m_Records.Add("text", {{"id", "Fit"}, {"val", "A long label"}, {"scale_font_to_fit_rect_enabled", "true"},
                               {"scale_font_to_fit_rect_increment", "128"}});
        m_Records.Add("text", {{"id", "Stuck"}, {"val", "A long label"}, {"scale_font_to_fit_rect_enabled", "true"},
                               {"scale_font_to_fit_rect_increment", "0"}});
        m_Records.Add("text", {{"id", "Loud"}, {"val", "OK"}, {"font_opacity", "999"}, {"font_color_red", "-40"}});
        m_Text.Init(&m_Records, nullptr, TL_FONT_STAGE, false);
        // The font is registered as "tahoma", while one script below asks for "Tahoma". A failed
        // assertion here keeps the test body from running.
        ASSERT_NE(m_Text.LoadFontFromFile("DEJAVUSANSCONDENSED-BOLD.TTF", "tahoma", 0, false, 1700), nullptr);
    }

    // Lit pixels' bounding box.
    RECT Lit()
    {
        // The box starts inside out, so an image with nothing lit returns right = -1, less than
        // left. The 1000 must stay above the image sizes used here. Right and bottom are
        // inclusive.
        RECT r{1000, 1000, -1, -1};
        for (int y = 0; y < static_cast<int>(m_Image.GetHeight()); ++y)
            for (int x = 0; x < static_cast<int>(m_Image.GetWidth()); ++x)
                if (Px(m_Image, x, y) != 0) {
                    // The LONG is spelled out because the RECT fields and the loop counters differ
                    // in type, and std::min could not deduce one.
                    r.left = std::min<LONG>(r.left, x), r.top = std::min<LONG>(r.top, y);
                    r.right = std::max<LONG>(r.right, x), r.bottom = std::max<LONG>(r.bottom, y);
                }
        return r;
    }

    CFakeTextRecords m_Records;
    CZubText m_Text;
};

TEST_F(ZumTextTest, DrawsTextOfTheInfoFile)
{
    // 22 arguments: anti-aliased, spacing adjustment 0.
    ASSERT_EQ(Run("ZUM 1.0\nstartsize 100 40\n"
                  "text Ok 0 0 99 39 Tahoma 0 1300 255 255 255 255 0 0 0 0 0 85 0 CENTER CENTER FALSE\n",
                  &m_Text),
              2);
    const RECT r = Lit();
    // The area spans 0..99, so centred text lies around 50. The limits are loose so that they do
    // not depend on exact glyph shapes.
    EXPECT_GT(r.left, 30);
    EXPECT_LT(r.right, 70);
    EXPECT_GT(r.top, 5);
    EXPECT_LT(r.bottom, 35);
    // The text is white on black, so hard-edged glyphs would give only 0 and 255; values in
    // between come from smoothing.
    int grey = 0;
    for (int y = r.top; y <= r.bottom; ++y)
        for (int x = r.left; x <= r.right; ++x) grey += GetRValue(Px(m_Image, x, y)) > 0 && GetRValue(Px(m_Image, x, y)) < 200;
    EXPECT_GT(grey, 0) << "anti-aliased edges";

    // The whole image, moved by (dx, dy), aligned left and top.
    ASSERT_EQ(Run("ZUM 1.0\nstartsize 100 40\ntextallimg Ok 60 20 tahoma 0 1300 255 255 255 255 0 0 0 0 0 85 0 "
                  "LEFT TOP TRUE 0 TRUE\n",
                  &m_Text),
              2);
    EXPECT_GE(Lit().left, 60);
    EXPECT_GE(Lit().top, 20);
    // An unknown id draws nothing and the script goes on.
    EXPECT_EQ(Run("ZUM 1.0\nstartsize 10 10\ntext Nope 0 0 9 9 tahoma 0 1300\nfill 1 1 1 0 0 0 0\n", &m_Text), 3);
    // The fill lights just pixel (0, 0). An image with nothing lit would give -1, so 0 shows both
    // that the fill ran and that no text was drawn.
    EXPECT_EQ(Lit().right, 0);
}

TEST_F(ZumTextTest, OverridesAndReplacementPicture)
{
    // xmin_abs 5 then xmin_rel 3: left edge 8; the picture replaces the text,
    // aligned left and moved down by image_adj_y.
    ASSERT_EQ(Run("ZUM 1.0\nstartsize 40 40\ntext Moved 0 0 30 30 tahoma 0 1300 255 255 255 255 0 0 0 0 0 85 0 "
                  "LEFT TOP\n",
                  &m_Text),
              2);
    // Left edge 0 + 5 + 3 = 8 and top 0 + 2 = 2 for the picture's (0, 0) pixel; its last pixel,
    // (2, 2), is therefore at (10, 4).
    EXPECT_EQ(Px(m_Image, 8, 2), RGB(0, 0, 7));
    EXPECT_EQ(Px(m_Image, 10, 4), RGB(2, 2, 7));
    EXPECT_EQ(Px(m_Image, 7, 2), RGB(0, 0, 0));

    // Opacity and colour from the info file are held to 0..255.
    ASSERT_EQ(Run("ZUM 1.0\nstartsize 100 40\ntext Loud 0 0 99 39 tahoma 0 1300 255 255 255 85\n", &m_Text), 2);
    // COLORREF keeps green in its second byte, so the mask makes the maximum compare green alone.
    COLORREF brightest = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 100; ++x) brightest = std::max(brightest, Px(m_Image, x, y) & 0xFF00);
    // Cut to a byte, 999 would be 231, so a green above 240 tells an opacity held at 255 from one
    // that wrapped.
    EXPECT_GT(GetGValue(brightest), 240);
    EXPECT_EQ(GetRValue(Px(m_Image, 50, 20)), 0);
}

TEST_F(ZumTextTest, ShrinkToFitEnds)
{
    // Sizes are in 1/64 pixel: 2600 is about 40 pixels, too tall for 30 rows. The record's step of
    // 128 takes off 2 pixels at a time: 2600, 2472, 2344 and so on.
    ASSERT_EQ(Run("ZUM 1.0\nstartsize 60 30\ntext Fit 0 0 59 29 tahoma 0 2600 255 255 255 255 0 0 0 0 0 85 0 "
                  "CENTER CENTER FALSE\n",
                  &m_Text),
              2);
    const RECT r = Lit();
    EXPECT_GE(r.left, 0);
    EXPECT_LE(r.right, 59);
    EXPECT_GT(r.right - r.left, 20) << "still drawn, smaller";
    // A step of 0 from the info file ends the loop instead of spinning.
    EXPECT_EQ(Run("ZUM 1.0\nstartsize 60 30\ntext Stuck 0 0 59 29 tahoma 0 2600\n", &m_Text), 2);
}

// A text taller than a screen is refused, and so is text rendering beyond a
// script's share (eight screen-high texts), each saying why; the script goes on.
TEST_F(ZumTextTest, TextsTallerThanAScreenOrBeyondTheScriptsShareAreRefused)
{
    std::vector<std::string> said;
    // The sink writes to a local vector, so the former sink is kept to be put back after the last
    // script.
    const DebugSink before = SetDebugSink([&said](const char* line) { said.push_back(line); });
    // 38400 / 64 = 600 pixels is the largest size drawn, and 38401 is one step over. In the third
    // case the number before 1300, 0 elsewhere, is the size that gets refused. The last case shows
    // that shrinking to fit does not rescue a size that starts too large.
    const struct {
        const char* command;
        const char* refusal;  // null: drawn
    } cases[] = {
        {"text Ok 0 0 99 39 tahoma 0 38400", nullptr},
        {"text Ok 0 0 99 39 tahoma 0 38401", "font size 38401 (1/64 pixel) is above 38400, taller than a screen"},
        {"text Ok 0 0 99 39 tahoma 59005 1300", "font size 59005"},
        {"text Fit 0 0 99 39 tahoma 0 59005", "taller than a screen"},
    };
    for (const auto& c : cases) {
        said.clear();
        // startsize, text and fill make 3 even when the text is refused, since a refused text
        // still counts.
        EXPECT_EQ(Run(std::string("ZUM 1.0\nstartsize 100 40\n") + c.command + "\nfill 1 1 1 0 0 0 0\n", &m_Text), 3)
            << c.command;
        const std::string log = said.empty() ? std::string() : said.back();
        if (c.refusal) {
            EXPECT_NE(log.find("command text failed: "), std::string::npos) << c.command << ": " << log;
            EXPECT_NE(log.find(c.refusal), std::string::npos) << c.command << ": " << log;
        } else {
            EXPECT_TRUE(said.empty()) << c.command << ": " << log;
        }
    }

    said.clear();
    std::string nine = "ZUM 1.0\nstartsize 100 40\n";
    for (int i = 0; i < 9; ++i) nine += "text Ok 0 0 99 39 tahoma 0 38400\n";
    // startsize and nine texts make 10, the ninth included although refused. The share belongs to
    // one run: the full-height text drawn in the table above, with the same m_Text, does not
    // reduce it.
    EXPECT_EQ(Run(nine, &m_Text), 10);
    ASSERT_EQ(said.size(), 1u) << "the first eight are drawn";
    EXPECT_NE(said[0].find("command text failed: the script has spent"), std::string::npos) << said[0];
    SetDebugSink(before);
}

}  // namespace
