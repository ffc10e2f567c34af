// Screen wipes on the scripted clock: each one leaves the whole new screen
// shown and keeps the sound fades stepping; the explode effect's pieces
// always move and are removed at their end.
#include "game/shell/ScreenWipes.h"

#include <cstring>

#include "game/shell/ExplodeEffect.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/SpriteQueries.h"
#include "libs/DSndMgr/DSndMgr.h"
#include "libs/core/Random.h"
#include "libs/graphics/LogicMgr.h"
#include "libs/graphics/Sprite.h"
#include "libs/graphics/SpriteMgr.h"
#include "tests/game/shell/ShellEngineFixture.h"

namespace {
// Kept outside the fader, because the sound manager takes ownership of that object and the test
// has no pointer to it afterwards.
int g_nFadeSteps = 0;
class CountingFader : public CDSndFader {
public:
    CountingFader() : CDSndFader(99, nullptr) {}
    // Counts the call and returns true, since the counter is above 0 once it has been raised.
    bool Update(DWORD) override { return ++g_nFadeSteps > 0; }
    void Finish() override {}
};

class ScreenWipesTest : public ShellEngineFixture {
protected:
    void SetUp() override
    {
        ShellEngineFixture::SetUp();
        // Reading the clock moves it on by 1 ms, so a wipe that waits for its time reaches the end
        // without real waiting.
        m_Clock.SetStepPerRead(1);
        // A pattern, so that a piece shown in the wrong place is noticed.
        BYTE* bits = Back()->Lock(nullptr);
        ASSERT_NE(bits, nullptr);
        // OR with 0x010101 keeps every pixel from being 0: the first one is 0x010101 although x *
        // 7 + y * 13 is 0 there. Against a front buffer filled with 0, all 600 rows therefore
        // differ. Rows are found by pitch, which may be more than 800 * 4 bytes.
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                reinterpret_cast<DWORD*>(bits + y * Back()->GetPitch())[x] = DWORD(x * 7 + y * 13) | 0x010101u;
        Back()->Unlock();
        Front()->Fill(0);
    }
    // Rows of the front buffer that differ from the back buffer.
    int DifferentRows()
    {
        const BYTE* back = Back()->Lock(nullptr);
        const BYTE* front = Front()->Lock(nullptr);
        int rows = 0;
        // Compares the 3200 bytes of visible pixels in a row and leaves out any padding up to the
        // pitch, which needn't match between two surfaces.
        for (int y = 0; back && front && y < 600; ++y)
            rows += std::memcmp(back + y * Back()->GetPitch(), front + y * Front()->GetPitch(), 800 * 4) != 0;
        Front()->Unlock();
        Back()->Unlock();
        // A failed lock gives -1, which matches neither the 0 nor the 600 that the tests expect.
        return back && front ? rows : -1;
    }
};
}  // namespace

TEST_F(ScreenWipesTest, APieceShownInAWindowLandsInItsOwnPlace)
{
    ASSERT_TRUE(g_EngineCore.IsWindowed());
    // The right and bottom edges are not part of a RECT, so this piece covers x 10 to 29 and y 20
    // to 39. The checks take its first and last pixel and then the neighbours just outside.
    Display()->GetFront()->PresentRect(Display()->GetBack(), RECT{10, 20, 30, 40});
    EXPECT_EQ(PixelAt(Front(), 10, 20), PixelAt(Back(), 10, 20));
    EXPECT_EQ(PixelAt(Front(), 29, 39), PixelAt(Back(), 29, 39));
    EXPECT_EQ(PixelAt(Front(), 30, 39), 0u) << "nothing outside the piece changes";
    EXPECT_EQ(PixelAt(Front(), 9, 20), 0u);
    EXPECT_EQ(PixelAt(Front(), 400, 300), 0u);
}

TEST_F(ScreenWipesTest, EveryWipeShowsTheWholeNewScreenOverItsTime)
{
    ASSERT_EQ(Front()->GetWidth(), 800);
    // Shows that the screens differ everywhere before the first wipe, so the 0 expected later must
    // come from the wipe.
    ASSERT_EQ(DifferentRows(), 600);
    struct Case {
        const char* name;
        void (*wipe)(int);
    };
    // WipeTiles takes two more arguments, so it is wrapped in a lambda; having no captures, it
    // converts to the plain function pointer.
    const Case cases[] = {{"box out", WipeBoxOut},        {"box in", WipeBoxIn},     {"columns out", WipeColumnsOut},
                          {"columns in", WipeColumnsIn}, {"rows in", WipeRowsIn},   {"rows out", WipeRowsOut},
                          {"tiles", [](int ms) { WipeTiles(40, 30, ms); }}};
    for (const Case& c : cases) {
        // Without this the next wipe would start on a finished screen and pass without drawing
        // anything.
        Front()->Fill(0);
        const DWORD start = GetTickCount();
        c.wipe(800);
        EXPECT_EQ(DifferentRows(), 0) << c.name;
        EXPECT_GE(GetTickCount() - start, 800u) << c.name << " runs for its time";
    }
}

TEST_F(ScreenWipesTest, RandomWipesAndOddTilesCoverTheScreenToo)
{
    for (int seed = 1; seed <= 3; ++seed) {
        // Seeded per pass, so that a wipe that fails can be repeated from the seed in its message.
        GameSrand(static_cast<unsigned>(seed));
        Front()->Fill(0);
        DoScreenWipe(300);
        EXPECT_EQ(DifferentRows(), 0) << "seed " << seed;
    }
    Front()->Fill(0);
    // Hundreds of tiles in 50 ms leave less than one clock step for each, so several must be shown
    // per step and none may be dropped when the time runs out.
    WipeTiles(1, 600, 50);
    EXPECT_EQ(DifferentRows(), 0) << "one tile per column, shown faster than the clock";
}

TEST_F(ScreenWipesTest, NoTimeMeansNoWipe)
{
    for (void (*wipe)(int) : {DoScreenWipe, WipeBoxOut, WipeRowsIn})
        wipe(0);
    WipeTiles(40, 30, 0);
    // Here there is time enough, but a tile argument of 0, or of 900 on a screen 800 pixels wide,
    // must also leave the front buffer alone.
    WipeTiles(0, 30, 500);
    WipeTiles(900, 30, 500);
    EXPECT_EQ(DifferentRows(), 600) << "the caller presents the back buffer itself";
}

TEST_F(ScreenWipesTest, SoundFadesKeepSteppingDuringAWipe)
{
    CEngineSndMgr* sound = GetEngineSndMgr(g_EngineCore);
    ASSERT_NE(sound, nullptr);
    if (!sound->IsInitialized())
        GTEST_SKIP() << "no sound manager";
    g_nFadeSteps = 0;
    sound->AddFader(std::make_unique<CountingFader>());
    WipeColumnsIn(400);
    // 100 steps in a 400 ms wipe mean that the fader is reached at least every 4 ms on average.
    EXPECT_GE(g_nFadeSteps, 100);
    const int afterColumns = g_nFadeSteps;
    WipeTiles(40, 30, 400);
    // The counter runs on from the first wipe, so the tiles have to add more than 100 steps of
    // their own.
    EXPECT_GT(g_nFadeSteps, afterColumns + 100);
}

namespace {
class ExplodeTest : public ShellEngineFixture {
protected:
    void SetUp() override
    {
        ShellEngineFixture::SetUp();
        ASSERT_NE(GetLogicMgr(g_EngineCore)->Register(ExplodeImagePiecesLogic, "ExplodeImagePiecesLogic", 0), nullptr);
        // Frames 1 to 4 are 10 by 10 and differ in their grey: 0x101010 for the first, 0x404040
        // for the last.
        MakeSet("PIECES", {1, 2, 3, 4}, 10, 10, [](int f) { return 0x101010u * DWORD(f); });
        g_nGameTime = 5000;
    }
    // Offsets of the pieces from the image's top left corner: four tiles of 10 by 10 that make up
    // a 20 by 20 image.
    static constexpr int kX[4] = {0, 10, 0, 10};
    static constexpr int kY[4] = {0, 0, 10, 10};
};
}  // namespace

TEST_F(ExplodeTest, PiecesAlwaysRiseLandLowerMoveSidewaysAndEnd)
{
    SExplodeSettings s;
    s.x = 400, s.y = 300, s.width = 20, s.height = 20, s.depth = 5;
    s.durationMs = 1000, s.delayMs = 0, s.fadeStartMs = 500, s.spriteTypeId = 77;
    // No rise or fall asked for: the pieces still rise and fall 5 px.
    s.sideMin = s.sideMax = 2;
    CSpriteMgr* sprites = GetSpriteMgr(g_EngineCore);
    for (int seed = 1; seed <= 20; ++seed) {
        GameSrand(static_cast<unsigned>(seed));
        // The pass before left the time at 6000, so it is set back before new pieces take their
        // start from it.
        g_nGameTime = 5000;
        ASSERT_TRUE(ExplodeImagePieces("PIECES", kX, kY, 4, s));
        ASSERT_EQ(sprites->GetCount(), 4u) << "the worst case still moves every piece";
        std::vector<CSprite*> pieces;
        for (CSprite* p = sprites->GetFirstSprite(); p; p = sprites->GetNextSprite())
            pieces.push_back(p);
        // Screen y grows downwards, so the smallest y seen is the top of a piece's path. The start
        // value of 100000 lies below any real position, and the first sample replaces it.
        std::vector<POINT> start, lowest(4, POINT{0, 100000}), last(4);
        for (CSprite* p : pieces)
            start.push_back(POINT{p->x, p->y});
        // The image is centred on (400, 300), so its left edge is at 390, and the first piece, 10
        // wide, has its centre at 395. The last piece lies 10 lower in the image: 290 + 10 + 5 =
        // 305.
        EXPECT_EQ(start[0].x, 395);
        EXPECT_EQ(start[3].y, 305);
        RunSpriteLogicsById(77);
        // Stops at 5990, one step before the end time, so the sprites behind the saved pointers
        // still exist while they are read.
        for (g_nGameTime = 5000; g_nGameTime < 6000; g_nGameTime += 10) {
            RunSpriteLogicsById(77);
            for (size_t i = 0; i < 4; ++i) {
                lowest[i].y = std::min(lowest[i].y, pieces[i]->y);
                last[i] = POINT{pieces[i]->x, pieces[i]->y};
            }
        }
        for (size_t i = 0; i < 4; ++i) {
            // The least rise is 5 pixels; asking for 4 leaves one for rounding and for a top that
            // falls between two samples.
            EXPECT_LE(lowest[i].y, start[i].y - 4) << "seed " << seed << " piece " << i << " rises";
            EXPECT_GT(last[i].y, start[i].y) << "and lands lower";
            EXPECT_NE(last[i].x, start[i].x) << "and sideways";
        }
        // The last sample is 990 ms into the effect, 98% of the way through a fade that runs from
        // 500 to 1000 ms.
        EXPECT_GT(pieces[0]->alpha, 200) << "faded out towards the end";
        g_nGameTime = 6000;
        RunSpriteLogicsById(77);
        // The logic marks finished sprites and this call takes them out, so the count is read
        // after it. The pointers in pieces must not be used from here on.
        sprites->PurgeDeleted();
        EXPECT_EQ(sprites->GetCount(), 0u) << "removed at the end time";
    }
}

TEST_F(ExplodeTest, BadRequestsAreRefusedAndEarlyRemovalFreesEverything)
{
    SExplodeSettings s;
    s.durationMs = 500;
    // These ranges are valid, so each refusal below comes from the one argument that is wrong.
    s.riseMin = 10, s.riseMax = 20, s.fallMin = 5, s.fallMax = 50, s.sideMin = 5, s.sideMax = 30;
    EXPECT_FALSE(ExplodeImagePieces(nullptr, kX, kY, 4, s));
    EXPECT_FALSE(ExplodeImagePieces("PIECES", nullptr, kY, 4, s));
    EXPECT_FALSE(ExplodeImagePieces("PIECES", kX, kY, 0, s));
    EXPECT_FALSE(ExplodeImagePieces("MISSING", kX, kY, 4, s));
    SExplodeSettings upsideDown = s;
    // Above fallMax, which is 50.
    upsideDown.fallMin = 60;
    EXPECT_FALSE(ExplodeImagePieces("PIECES", kX, kY, 4, upsideDown));

    const int far[6] = {0, 0, 0, 0, 0, 0};
    // Six pieces are asked for, but the set holds frames 1 to 4, so two are left out and the call
    // still succeeds.
    ASSERT_TRUE(ExplodeImagePieces("PIECES", far, far, 6, s));
    EXPECT_EQ(GetSpriteMgr(g_EngineCore)->GetCount(), 4u) << "frames outside the set are skipped";
    // No spriteTypeId was set in s, so the pieces are found under id 0.
    EXPECT_EQ(RemoveSpritesById(0, true), 4) << "pieces removed before their first frame free their motions";
}
