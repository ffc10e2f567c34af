// A frame of the game as the screens make it, headless: a button image
// built by an image script with its text, a scene of 20 animated sprites
// and a line of text, all drawn into the back buffer.
#include <gtest/gtest.h>

#include <cstdlib>

#include "libs/graphics/ZumDecoder.h"
#include "libs/rez/RezFileReader.h"
#include "libs/text/ZubText.h"
#include "tests/libs/graphics/SpriteFixture.h"
#include "tests/libs/text/FakeTextRecords.h"

namespace {

// An archive reader with one picture: the button's base, blue with a white rim.
class CBaseReader : public CRezFileReader {
public:
    // The base class gets no archive; ReadFile below answers from the PNG encoded here once.
    CBaseReader() : CRezFileReader(nullptr)
    {
        m_Base = Encode(MakeKitImage(120, 40, [](int x, int y) {
                            return (x == 0 || y == 0 || x == 119 || y == 39) ? 0xFFFFFFu : 0x0000C0u;
                        }),
                        CXIMAGE_FORMAT_PNG);
    }
    bool ReadFile(const char* name, std::vector<uint8_t>* data, int64_t* size, std::string*) override
    {
        // Any other name fails, so the script must spell the path exactly like this. Both outputs
        // are optional, and a caller may ask for the size alone.
        if (std::string(name) != "Zum/Buttons/Base.png") return false;
        if (data) *data = m_Base;
        if (size) *size = static_cast<int64_t>(m_Base.size());
        return true;
    }
    std::vector<BYTE> m_Base;
};

// Used both to paint the frames and to check them, so a dot's colour on the buffer tells which
// frame was drawn.
DWORD Primary(int f) { return f == 1 ? 0xFF0000u : f == 2 ? 0x00FF00u : 0x0000FFu; }

// The cast holds because this logic is given to sprites alone. It moves the animation on by the
// time step of the current update.
void Animate(CLogicObject* o) { static_cast<CSprite*>(o)->m_AnimPlayer.Update(g_nSpriteDelta); }

class SceneTest : public SpriteFixture {
protected:
    void SetUp() override
    {
        SpriteFixture::SetUp();
        // The script's text line names the record by its id, Play, and the button shows the value.
        m_Records.Add("text", {{"id", "Play"}, {"val", "PLAY"}});
        m_Text.Init(&m_Records, nullptr, TL_FONT_STAGE, false);
        m_Text.SetDefaultFont(m_Text.LoadFontFromFile("DEJAVUSANSCONDENSED-BOLD.TTF", "tahoma", 0, false, 1700));
        ASSERT_NE(m_Text.GetDefaultFont(), nullptr);
    }
    // Declared before m_Text, which is given its address: members are destroyed in reverse order,
    // so the records outlive the text object.
    CFakeTextRecords m_Records;
    CZubText m_Text;
    CBaseReader m_Reader;
};

TEST_F(SceneTest, ButtonAndTwentyAnimatedSprites)
{
    CZumDecoder decoder(&m_Reader, &m_Text);
    // Has to precede AddImageFromMemory, since the script is built into an image by this decoder,
    // which fetches the base picture from the reader and the words from the text object.
    ASSERT_TRUE(Sets()->RegisterImageDecoder(&decoder));
    const std::string script =
        "ZUM 1.0\nstartimage Zum/Buttons/Base.png\n"
        "text Play 0 0 119 39 Tahoma 0 1600 255 255 0 255 0 0 0 0 0 85 0 CENTER CENTER FALSE 0\n";
    ASSERT_NE(Sets()->AddImageFromMemory("GAME_BUTTON", reinterpret_cast<const BYTE*>(script.data()), 9,
                                         static_cast<DWORD>(script.size()), 1, false, false),
              nullptr);
    MakeSet("GAME_DOTS", {1, 2, 3}, 8, Primary);
    const auto cycle = std::vector<BYTE>{32, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                         0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 100, 0, 0, 0, 0, 0,
                                         0, 0, 0, 0};
    auto ani = std::make_unique<CAni>();
    ASSERT_TRUE(ani->Load(nullptr, cycle.data(), cycle.size(), 0));
    Anis()->Add("GAME_CYCLE100", std::move(ani));

    Logics()->Register(Animate, "Animate", 0);
    Logics()->Register([](CLogicObject*) {}, "DoNothing", 0);
    CSprite* button = Sprites()->CreateSpriteByLogicName(905, 400, 300, 2000, "DoNothing", 0);
    button->SetImageSetFirstFrame("GAME_BUTTON");
    std::vector<CSprite*> dots;
    // Two rows of ten, 30 pixels apart, from (40, 40) to (310, 70). The frames are 8 by 8, so no
    // dot covers another and each centre can be checked alone.
    for (int i = 0; i < 20; ++i) {
        CSprite* s = Sprites()->CreateSpriteByLogicName(101, 40 + 30 * (i % 10), 40 + 30 * (i / 10), 1000, "Animate", 0);
        s->SetImageSet(Sets()->FindSet("GAME_DOTS"), i % 3 + 1);
        ASSERT_TRUE(s->SetAnimationByName("GAME_CYCLE100", false));
        dots.push_back(s);
    }

    // One long first frame, then nine of 50 ms: five steps of the cycle.
    Frame(16);
    for (int i = 0; i < 9; ++i) Frame(50);
    CDirSurf* back = Display()->GetBack()->GetSurface();
    back->Fill(0);
    Sprites()->DrawAll(Display()->GetBack());

    for (int i = 0; i < 20; ++i) {
        // Dot 0 starts at frame 1 and after five steps of a cycle of three shows (0 + 5) % 3 + 1 =
        // 3; dot 1 goes from 2 to 1, and dot 2 from 3 to 2.
        const int frame = (i % 3 + 5) % 3 + 1;
        EXPECT_EQ(dots[static_cast<size_t>(i)]->m_nFrame, frame) << i;
        EXPECT_EQ(PixelAt(back, 40 + 30 * (i % 10), 40 + 30 * (i / 10)), Primary(frame)) << i;
    }
    // The button: its rim and body from the base picture, yellow text in the middle.
    EXPECT_EQ(PixelAt(back, 340, 280), 0xFFFFFFu);
    // The 120 by 40 button is centred on (400, 300), so its top left corner is (340, 280), a rim
    // pixel, and this is base pixel (5, 5), inside the rim.
    EXPECT_EQ(PixelAt(back, 345, 285), 0x0000C0u);
    int yellow = 0;
    for (int y = 285; y < 315; ++y)
        for (int x = 360; x < 440; ++x) {
            const DWORD c = PixelAt(back, x, y);
            // Counts near-yellow pixels, not exact ones, because glyph edges mix the text colour
            // with the blue below.
            yellow += ((c >> 16) & 255) > 200 && ((c >> 8) & 255) > 200 && (c & 255) < 60;
        }
    EXPECT_GT(yellow, 40);

    // Text straight onto the back buffer.
    CTextStyle style;
    style.m_nHeight = 20 * 64;
    style.m_Colour = RGB(255, 255, 255);
    style.m_dwFlags = ZTF_LEFT | ZTF_TOP;
    RECT rc{500, 500, 780, 560};
    ASSERT_TRUE(m_Text.DrawTextToSurface(back, "Tave Lore", rc, style));
    int white = 0;
    for (int y = 500; y < 530; ++y)
        for (int x = 500; x < 640; ++x) white += PixelAt(back, x, y) == 0xFDFDFDu;
    EXPECT_GT(white, 20);
    // The decoder is a local object registered by its address, so it is taken out before it goes
    // out of scope.
    Sets()->RegisterImageDecoder(nullptr);
}

TEST_F(SceneTest, TextOnASixteenBitBackBufferKeepsItsChannelsAndNeighbours)
{
    // SetUp has already started the engine at 32 bits, so that engine is ended and its window
    // destroyed before the second start.
    m_core.Term();
    DestroyWindow(m_hWnd);
    Start(16);
    CDirSurf* back = Display()->GetBack()->GetSurface();
    ASSERT_EQ(back->GetBpp(), 16);
    back->Fill(0x001F);  // pure blue in 5-6-5
    CTextStyle style;
    style.m_nHeight = 20 * 64;
    style.m_Colour = RGB(255, 255, 255);
    // A line longer and taller than the (inclusive) rectangle, cut at its edges.
    style.m_dwFlags = ZTF_LEFT | ZTF_TOP | ZTF_NO_WRAP | ZTF_CLIP;
    RECT rc{500, 500, 640, 510};
    ASSERT_TRUE(m_Text.DrawTextToSurface(back, "Tave Lore Tave Lore", rc, style));
    int white = 0, blended = 0, lastColumn = 0, lastRow = 0;
    for (int y = 490; y < 540; ++y)
        for (int x = 490; x < 650; ++x) {
            const DWORD c = PixelAt(back, x, y);
            const int r = (c >> 16) & 255, g = (c >> 8) & 255;
            // The rectangle includes column 640 and row 510, so pixels there may hold text. Beyond
            // them the fill must be untouched; PixelAt returns 8 bits per channel, so 0x001F reads
            // as 0x0000FF.
            if (x < 500 || x > 640 || y < 500 || y > 510) {
                ASSERT_EQ(c, 0x0000FFu) << "outside the text at " << x << "," << y;
                continue;
            }
            // Adds one for each column 640 pixel that is no longer pure blue. A clip that treated
            // the right edge as exclusive would leave this count at zero.
            lastColumn += x == 640 && c != 0x0000FFu;
            lastRow += y == 510 && c != 0x0000FFu;
            // White over blue: blue stays full, red and green rise together.
            ASSERT_EQ(c & 255, 255u) << x << "," << y;
            // Red has 5 bits and green 6, so the same blend rounds differently in the two; the
            // tolerance is one 5-bit step, 256 / 32 = 8.
            ASSERT_LE(std::abs(r - g), 8) << x << "," << y;
            white += c == 0xFFFFFFu;
            blended += r > 40 && r < 200;
        }
    EXPECT_GT(white, 20);
    EXPECT_GT(blended, 10) << "the glyph edges are blended, not cut";
    EXPECT_GT(lastColumn, 0) << "the rectangle's last column is drawn";
    EXPECT_GT(lastRow, 0) << "the rectangle's last row is drawn";
}

}  // namespace
