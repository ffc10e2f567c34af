// The puzzle view over fixture image sets, a fixture picture database and
// packs: choosing (never the last level's picture), the opponents' small
// pictures, giving and taking pieces, the complete picture with its flash
// and its leaving, the missing-image log and the save block's fallbacks.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/pictures/PackMgr.h"
#include "game/pictures/PictureDatabase.h"
#include "game/play/PuzzleView.h"
#include "game/play/SaveStream.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/Options.h"
#include "libs/core/Random.h"
#include "libs/graphics/LogicMgr.h"
#include "libs/graphics/Sprite.h"
#include "libs/graphics/SpriteMgr.h"
#include "libs/graphics/SpriteStartup.h"
#include "libs/rez/RezMgr.h"
#include "platform/imagekit/xImage.h"
#include "tests/game/pictures/PictureFixtures.h"
#include "tests/game/play/LogCapture.h"
#include "tests/game/shell/ShellEngineFixture.h"

// Drives one puzzle view through its life: Init picks image sets by variant, LoadPicture chooses
// and decodes a picture, and the tests then give pieces, fade, cover, save or restore. The sets
// are built in memory, while databases and packs are written to a fresh folder and read back
// through the global managers. Time passes only when a test moves the game clock, so the sprites'
// logics run at known moments. The managers, the clock and the custom-picture switch are globals
// shared with other tests, hence the clean-up in TearDown.
class PuzzleViewTest : public ShellEngineFixture {
protected:
    void SetUp() override
    {
        ShellEngineFixture::SetUp();
        CLogicMgr* logics = GetLogicMgr(g_EngineCore);
        // The logics are registered by name before a view exists, since the view's sprites depend
        // on them to be driven.
        ASSERT_NE(logics->Register(PuzzleViewLogic, "PuzzleViewLogic", 0), nullptr);
        ASSERT_NE(logics->Register(PuzzleViewFadeLogic, "PuzzleViewFadeLogic", 0), nullptr);
        ASSERT_NE(logics->Register(PuzzleViewFlashLogic, "PuzzleViewFlashLogic", 0), nullptr);
        g_nGameTime = 10000;
        g_bShowCustom = false;
        // A fixed seed makes the random choice of pictures and pieces the same on every run.
        GameSrand(99);
        m_sFolder = FreshFolder("puzzleview");
    }
    void TearDown() override
    {
        // The view lets go of its picture and sprites before the managers are reset and the engine
        // is taken down.
        m_View.Release();
        g_PackMgr.Reset();
        g_PictureMgr.Reset();
        g_bShowCustom = true;
        ShellEngineFixture::TearDown();
    }

    void MakeViewSets(const char* except = nullptr)
    {
        // Image 1 is the large view of 320 x 240 and images 2 to 4 are the small ones of 160 x
        // 120. Naming a set in except leaves it out, which makes Init fail on that set.
        for (const char* name : {"GAME_PUZZLEVIEW_SPRITE", "GAME_PUZZLEVIEW_PICTURE", "GAME_PUZZLEVIEW_FLASH"}) {
            if (except && std::string(name) == except)
                continue;
            MakeSet(name, {1}, 320, 240, [](int) { return 0x203040u; });
            MakeSet(name, {2, 3, 4}, 160, 120, [](int) { return 0x203040u; });
        }
    }
    static std::vector<uint8_t> Photo() { return EncodeTestPhoto(320, 240, CXIMAGE_FORMAT_JPG); }
    void MakeDatabase(int pictures)
    {
        std::vector<FixturePicture> list;
        // Database ids start at 10 and pack ids at 0, so a test can tell from the id alone where a
        // picture came from.
        for (int i = 0; i < pictures; ++i)
            list.push_back({10 + i, 320, 240, 0, Photo()});
        WriteFixtureFile(m_sFolder + "Tavelore.dat", false, list);
        // A fatal assertion here leaves only this helper; the calling test goes on and fails at
        // its own checks.
        ASSERT_TRUE(g_PictureMgr.InitFromFile(m_sFolder + "Tavelore.dat"));
    }
    CPictureMgr* MakePack(const std::string& name, int pictures)
    {
        std::vector<FixturePicture> list;
        for (int i = 0; i < pictures; ++i)
            list.push_back({i, 320, 240, 0, Photo()});
        const std::string path = m_sFolder + name + ".tlp";
        WriteFixtureFile(path, true, list, name);
        // The result is handed back unchecked, so callers must test it for null before using the
        // pack.
        CPictureMgr* pack = g_PackMgr.AddPackFromFile(path);
        g_PackMgr.BeginRandomPictures();
        return pack;
    }
    // Frames of the sprites' logics, ms apart on the game clock.
    void Run(DWORD ms, int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            // The clock moves before the update, so Run(50, 5) updates at +50, +100 up to +250 ms,
            // and Run(0) gives one update with no time passed.
            g_nGameTime += ms;
            GetSpriteMgr(g_EngineCore)->Update(true);
        }
    }
    static CSprite* Sprite(uint32_t id) { return GetSpriteMgr(g_EngineCore)->FindByTypeId(id); }

    CPuzzleView m_View;
    std::string m_sFolder;
};

TEST_F(PuzzleViewTest, InitNamesTheMissingImage)
{
    // With the sprite set present and the picture set left out, Init gets past the first and must
    // name the second.
    MakeViewSets("GAME_PUZZLEVIEW_PICTURE");
    {
        CLogCapture log;
        EXPECT_FALSE(m_View.Init(397, 148, 1));
        EXPECT_NE(log.Text().find("CPuzzleView::Init() - Can't get puzzle view picture image!\n"), std::string::npos);
    }
    CLogCapture log;
    // The sets hold images 1 to 4 only, so variant 5 finds no sprite image, and that is the one
    // reported.
    EXPECT_FALSE(m_View.Init(397, 148, 5));
    EXPECT_NE(log.Text().find("CPuzzleView::Init() - Can't get puzzle view sprite image!\n"), std::string::npos);
    EXPECT_FALSE(m_View.LoadPicture(7, 7)) << "refused when not initialised";
}

TEST_F(PuzzleViewTest, ALevelNeverShowsThePictureOfTheLevelBefore)
{
    MakeViewSets();
    MakeDatabase(3);
    ASSERT_TRUE(m_View.Init(397, 148, 1));
    // No fixture picture has the id -1, so the first level passes the comparison whatever is
    // chosen.
    int previous = -1;
    for (int level = 0; level < 12; ++level) {
        ASSERT_TRUE(m_View.LoadPicture(7, 7)) << level;
        EXPECT_NE(m_View.GetPictureId(), previous) << level;
        previous = m_View.GetPictureId();
        // An opponent's choice in between moves the database's own last pick.
        g_PictureMgr.GetRandomPicture(320, 240);
    }
    EXPECT_TRUE(m_View.IsReady());
    EXPECT_NE(Sprite(3001), nullptr);
    // A newly loaded picture starts with all its pieces covered.
    EXPECT_EQ(m_View.GetPercent(PIECE_COVERED), 100);
    EXPECT_TRUE(m_View.GetPictureName().empty());

    // With one picture, it is shown again rather than none, and each showing counts twice.
    g_PictureMgr.Reset();
    MakeDatabase(1);
    ASSERT_TRUE(m_View.LoadPicture(6, 6));
    // The only candidate is now also the previous picture, so the rule against repeats has to give
    // way. Two loads at two counts each make the 4 checked below.
    ASSERT_TRUE(m_View.LoadPicture(6, 6));
    EXPECT_EQ(m_View.GetPictureId(), 10);
    EXPECT_EQ(g_PictureMgr.FindPicture(10)->m_nUseCount, 4u);
}

TEST_F(PuzzleViewTest, APictureThatDecodesIsFoundAmongManyThatDoNotAndShownAgain)
{
    MakeViewSets();
    // Forty pictures whose bytes are no picture, and one that decodes.
    std::vector<FixturePicture> list;
    // These get ids 10 to 49 and no photo bytes, so a choice that lands on one fails to decode and
    // another must be tried.
    for (int i = 0; i < 40; ++i)
        list.push_back({10 + i});
    list.push_back({99, 320, 240, 0, Photo()});
    WriteFixtureFile(m_sFolder + "Tavelore.dat", false, list);
    ASSERT_TRUE(g_PictureMgr.InitFromFile(m_sFolder + "Tavelore.dat"));
    ASSERT_TRUE(m_View.Init(397, 148, 1));
    ASSERT_TRUE(m_View.LoadPicture(6, 6));
    EXPECT_EQ(m_View.GetPictureId(), 99);
    // The one usable picture is also the last one shown; the 40 others are no reason to fail.
    ASSERT_TRUE(m_View.LoadPicture(6, 6));
    EXPECT_EQ(m_View.GetPictureId(), 99) << "the only one that decodes is shown again";
    EXPECT_FALSE(std::filesystem::exists(m_sFolder + "Tavelore.dat.bad")) << "the database is kept";
}

TEST_F(PuzzleViewTest, PicturesComeFromSwitchedOnPacksWhenAsked)
{
    MakeViewSets();
    MakeDatabase(2);
    CPictureMgr* pack = MakePack("Holiday", 2);
    ASSERT_NE(pack, nullptr);
    ASSERT_TRUE(m_View.Init(397, 148, 1));
    ASSERT_TRUE(m_View.LoadPicture(7, 7));
    EXPECT_GE(m_View.GetPictureId(), 10) << "the option is off: the database";
    // The switch is read when a picture is loaded, so it takes effect without another Init.
    g_bShowCustom = true;
    ASSERT_TRUE(m_View.LoadPicture(7, 7));
    EXPECT_LT(m_View.GetPictureId(), 2);
    EXPECT_EQ(m_View.GetPackName(), pack->GetUniqueName());
    // The option stays on here; only the pack is off, and the load falls back to the database
    // instead of failing.
    pack->SetEnabled(false);
    ASSERT_TRUE(m_View.LoadPicture(7, 7));
    EXPECT_GE(m_View.GetPictureId(), 10) << "no pack gives one: the database";
    EXPECT_TRUE(m_View.GetPackName().empty());
}

TEST_F(PuzzleViewTest, OpponentsViewsAreSmall)
{
    MakeViewSets();
    MakeDatabase(2);
    ASSERT_TRUE(m_View.Init(704, 297, 3));
    ASSERT_TRUE(m_View.LoadPicture(6, 6));
    EXPECT_NE(Sprite(3003), nullptr);
    const CPieceGrid& grid = m_View.GetGrid();
    // The cell size is a whole-number division: 160 / 6 drops its remainder and gives 26.
    EXPECT_EQ(grid.GetPiece(1, 0)->m_nCellX - grid.GetPiece(0, 0)->m_nCellX, 26) << "160 / 6";
    EXPECT_EQ(grid.GetPiece(0, 1)->m_nCellY - grid.GetPiece(0, 0)->m_nCellY, 20) << "120 / 6";
}

TEST_F(PuzzleViewTest, PiecesAreGivenThenTakenFromTheOtherSide)
{
    MakeViewSets();
    MakeDatabase(1);
    ASSERT_TRUE(m_View.Init(397, 148, 1));
    EXPECT_FALSE(m_View.GivePiece(PIECE_PLAYER)) << "no picture yet";
    ASSERT_TRUE(m_View.LoadPicture(6, 6));
    // A 6 x 6 grid has 36 pieces, and while covered ones remain a side is given those.
    for (int i = 0; i < 36; ++i)
        ASSERT_TRUE(m_View.GivePiece(PIECE_OPPONENT)) << i;
    EXPECT_EQ(m_View.GetPercent(PIECE_OPPONENT), 100);
    EXPECT_FALSE(m_View.GivePiece(PIECE_OPPONENT)) << "the side holds everything";
    EXPECT_FALSE(m_View.GivePiece(PIECE_COVERED));
    // The blocker holds it all: the player takes one of its pieces.
    EXPECT_TRUE(m_View.GivePiece(PIECE_PLAYER));
    // The piece changes hands rather than being added: 36 becomes 1 and 35.
    EXPECT_EQ(m_View.GetGrid().CountState(PIECE_PLAYER), 1);
    EXPECT_EQ(m_View.GetGrid().CountState(PIECE_OPPONENT), 35);
    for (int i = 0; i < 35; ++i)
        ASSERT_TRUE(m_View.GivePiece(PIECE_PLAYER));
    EXPECT_FALSE(m_View.GivePiece(PIECE_PLAYER));
}

TEST_F(PuzzleViewTest, TheCompletePictureFlashesAndLeaves)
{
    MakeViewSets();
    MakeDatabase(1);
    ASSERT_TRUE(m_View.Init(704, 97, 2));
    ASSERT_TRUE(m_View.LoadPicture(6, 6));
    // CoverAll needs the complete picture that StartFade makes, so it is refused before that.
    EXPECT_FALSE(m_View.CoverAll(400)) << "no complete picture yet";
    for (int i = 0; i < 36; ++i)
        m_View.GivePiece(PIECE_OPPONENT);
    ASSERT_TRUE(m_View.StartFade(g_nGameTime + 250, 750));
    // One update before the start time: the picture's sprite exists but is hidden, and there is no
    // flash.
    Run(0);
    CSprite* picture = Sprite(3006);
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->drawFlags & DRAW_HIDDEN);
    EXPECT_EQ(Sprite(1701), nullptr);
    // Five steps of 50 ms reach the 250 ms start exactly. The flash sprite is created on that
    // update, and its own 50 ms wait begins there.
    Run(50, 5);
    EXPECT_FALSE(picture->drawFlags & DRAW_HIDDEN) << "shown at the start time";
    CSprite* flash = Sprite(1701);
    ASSERT_NE(flash, nullptr);
    EXPECT_TRUE(flash->drawFlags & DRAW_HIDDEN) << "the flash waits 50 ms";
    Run(50);
    EXPECT_FALSE(flash->drawFlags & DRAW_HIDDEN);
    EXPECT_EQ(flash->alpha, 40);
    Run(20);
    // Deleted sprites are purged before the lookup; the flash pointer must not be used after this.
    GetSpriteMgr(g_EngineCore)->PurgeDeleted();
    EXPECT_EQ(Sprite(1701), nullptr) << "shown for one step";

    ASSERT_TRUE(m_View.CoverAll(400));
    // The pieces are covered at once, before any frame runs, while the complete picture still lies
    // over them.
    EXPECT_EQ(m_View.GetPercent(PIECE_COVERED), 100);
    Run(400);
    // After the 400 ms wait, 325 ms brings alpha to about 127 of 255. The next 330 ms make 655 in
    // all and the sprite is gone, which fits a fade-out of 650 ms.
    Run(325);
    EXPECT_TRUE(picture->drawFlags & DRAW_TRANSLUCENT);
    EXPECT_NEAR(picture->alpha, 127, 1) << "half way out";
    Run(330);
    GetSpriteMgr(g_EngineCore)->PurgeDeleted();
    EXPECT_EQ(Sprite(3006), nullptr);
}

TEST_F(PuzzleViewTest, SaveBlockFindsThePictureAgainOrAnother)
{
    MakeViewSets();
    MakeDatabase(2);
    CPictureMgr* pack = MakePack("Holiday", 1);
    ASSERT_NE(pack, nullptr);
    g_bShowCustom = true;
    ASSERT_TRUE(m_View.Init(397, 148, 1));
    ASSERT_TRUE(m_View.LoadPicture(7, 7));
    // Id 0 exists only in the pack, so this proves the saved picture is a pack one.
    ASSERT_EQ(m_View.GetPictureId(), 0);
    m_View.GivePiece(PIECE_PLAYER);
    m_View.GivePiece(PIECE_PLAYER);
    std::vector<BYTE> block(400000);
    CSaveWriter out(block.data(), block.size());
    ASSERT_TRUE(m_View.Save(out));
    const size_t size = static_cast<size_t>(out.Position() - block.data());
    // The grid is saved alone to measure its share, so the size check holds whatever the grid's
    // own format takes.
    std::vector<BYTE> gridBlock(block.size());
    CSaveWriter gridOnly(gridBlock.data(), gridBlock.size());
    m_View.GetGrid().Save(gridOnly);
    const size_t gridSize = static_cast<size_t>(gridOnly.Position() - gridBlock.data());
    // Five integers come before the grid, and 578 bytes follow it.
    EXPECT_EQ(size, 5 * 4 + gridSize + 4 + 64 + 510);

    // In its pack again.
    CPuzzleView loaded;
    // The reader gets only the bytes written, not the whole buffer, so reading past the block's
    // end would show.
    CSaveReader in(block.data(), size);
    ASSERT_TRUE(loaded.Load(in));
    EXPECT_EQ(loaded.GetPackName(), pack->GetUniqueName());
    EXPECT_EQ(loaded.GetGrid().CountState(PIECE_PLAYER), 2);
    EXPECT_EQ(loaded.GetX(), 397);
    loaded.Release();

    // The pack is gone: a database picture, the pieces as they were.
    g_PackMgr.Reset();
    CSaveReader fallback(block.data(), size);
    ASSERT_TRUE(loaded.Load(fallback));
    EXPECT_GE(loaded.GetPictureId(), 10);
    EXPECT_TRUE(loaded.GetPackName().empty());
    // Only the picture is replaced; the two pieces given before the save still belong to the
    // player.
    EXPECT_EQ(loaded.GetGrid().CountState(PIECE_PLAYER), 2);
    EXPECT_TRUE(loaded.IsReady());
    loaded.Release();

    // No picture anywhere, or a bad variant: refused.
    g_PictureMgr.Reset();
    CSaveReader none(block.data(), size);
    EXPECT_FALSE(loaded.Load(none));
    // A failed load leaves the view uninitialised, not half loaded.
    EXPECT_FALSE(loaded.IsInitialized());
    std::vector<BYTE> bad(block.begin(), block.begin() + size);
    // Offset 12 is the fourth of the leading integers, the variant; the patch is made on a copy so
    // the good block stays as it was.
    CSaveWriter patch(bad.data() + 12, 4);
    patch.PutInt(9);
    CSaveReader badIn(bad.data(), bad.size());
    EXPECT_FALSE(loaded.Load(badIn));
}

TEST_F(PuzzleViewTest, TheGamesOwnArtHoldsEveryView)
{
    ASSERT_TRUE(g_RezMgr.OpenFromResource(nullptr, "MAIN"));
    // The prefix and separator give the loaded sets the same GAME_ names that MakeViewSets uses.
    ASSERT_GT(Sets()->LoadDirTree(g_RezMgr.FindDir("GAME_IMAGES"), "GAME", "_"), 0);
    MakeDatabase(2);
    const int views[][3] = {{397, 148, 1}, {704, 97, 2}, {704, 297, 3}, {704, 497, 4}};
    for (const auto& v : views) {
        CPuzzleView view;
        ASSERT_TRUE(view.Init(v[0], v[1], v[2])) << v[2];
        ASSERT_TRUE(view.LoadPicture(6, 6)) << v[2];
        const int width = v[2] == 1 ? 320 : 160;
        const CPieceGrid& grid = view.GetGrid();
        // The large view gives 320 / 6 = 53 and the small ones 160 / 6 = 26.
        EXPECT_EQ(grid.GetPiece(1, 0)->m_nCellX - grid.GetPiece(0, 0)->m_nCellX, width / 6) << v[2];
        EXPECT_TRUE(view.StartFade(g_nGameTime, 750));
        view.Release();
    }
    g_RezMgr.Close();
}

TEST_F(PuzzleViewTest, RestoreAndRecreateDrawThePiecesAgain)
{
    MakeViewSets();
    MakeDatabase(1);
    EXPECT_FALSE(m_View.Restore()) << "nothing to restore";
    ASSERT_TRUE(m_View.Init(397, 148, 1));
    ASSERT_TRUE(m_View.LoadPicture(6, 6));
    for (int i = 0; i < 36; ++i)
        m_View.GivePiece(PIECE_PLAYER);
    // A second passes before the update, so the pieces are compared once they show the picture
    // fully.
    g_nGameTime += 1000;
    m_View.Update();
    CDirSurf* view = Sets()->GetImage("GAME_PUZZLEVIEW_SPRITE", 1)->GetSurface();
    CDirSurf* picture = Sets()->GetImage("GAME_PUZZLEVIEW_PICTURE", 1)->GetSurface();
    // The middle of a piece, away from the outlines.
    const int x = m_View.GetGrid().GetPiece(2, 2)->m_nCellX + 26, y = m_View.GetGrid().GetPiece(2, 2)->m_nCellY + 20;
    const DWORD shown = PixelAt(view, x, y);
    EXPECT_EQ(shown, PixelAt(picture, x, y)) << "the whole picture";
    for (bool recreate : {false, true}) {
        // Both surfaces are spoiled with colours of their own, so leftover pixels cannot pass for
        // a redraw.
        view->Fill(0xFF00FF);
        picture->Fill(0x00FF00);
        ASSERT_TRUE(recreate ? m_View.Recreate() : m_View.Restore()) << recreate;
        // The surfaces are fetched again because the earlier pointers may not outlive a recreate.
        view = Sets()->GetImage("GAME_PUZZLEVIEW_SPRITE", 1)->GetSurface();
        picture = Sets()->GetImage("GAME_PUZZLEVIEW_PICTURE", 1)->GetSurface();
        EXPECT_EQ(PixelAt(picture, x, y), shown) << "decoded again";
        EXPECT_EQ(PixelAt(view, x, y), shown) << recreate;
        EXPECT_EQ(m_View.GetPercent(PIECE_PLAYER), 100);
    }
}
