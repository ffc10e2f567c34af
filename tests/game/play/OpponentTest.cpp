// Racing opponents replaying recordings on the player's clock (piece pacing
// before and after the player finishes, finishing and the standings), the
// manager's refusals, drawing the box, and the standings' order as a table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/pictures/PictureDatabase.h"
#include "game/play/EndPanels.h"
#include "game/play/GameModeMgr.h"
#include "game/play/Opponent.h"
#include "game/play/PlayGlobals.h"
#include "game/play/RaceStandings.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/Options.h"
#include "libs/core/Random.h"
#include "libs/graphics/LogicMgr.h"
#include "libs/graphics/SpriteMgr.h"
#include "libs/graphics/SpriteStartup.h"
#include "libs/rez/RezMgr.h"
#include "libs/text/ZubText.h"
#include "platform/imagekit/xImage.h"
#include "tests/game/pictures/PictureFixtures.h"
#include "tests/game/play/LogCapture.h"
#include "tests/game/shell/ShellEngineFixture.h"
#include "tests/support/AccentedNames.h"
#include "tools/rezpack/RezWriter.h"

namespace {

// A recording of two 6 x 6 rounds: an empty entry at 0, then one word of
// three pieces at 1000 ms and a last word at 1500 ms.
std::vector<BYTE> Recording(const char* name, const char* firstWord = "RACING")
{
    auto game = std::make_unique<CRecordGame>();
    game->New(name);
    for (int r = 0; r < 2; ++r) {
        CRecordRound* round = game->AddRound("RACINGXY", 6, 6, 250);
        round->AddEntry(0, "", 0);
        round->AddEntry(1000, firstWord, 3);
        round->AddEntry(1500, "CAR", 0);
        // The first round takes 61000 ms and the second 61001, so a time in the standings shows
        // which round it came from.
        round->m_nTime = 61000 + r;
    }
    size_t size = 0;
    // The bytes are copied into the returned vector while the recording that produced them still
    // exists.
    const BYTE* data = game->SaveToMemory(&size);
    return std::vector<BYTE>(data, data + size);
}

}  // namespace

// Opponents 0 to 2 replay three recordings that differ only in the racer's name, unless a test
// replaces one. In the standings they are racers 1 to 3, and racer 0 is the player.
class OpponentTest : public ShellEngineFixture {
protected:
    void SetUp() override
    {
        // The base fixture comes first because the logic manager is taken from the engine it sets
        // up.
        ShellEngineFixture::SetUp();
        CLogicMgr* logics = GetLogicMgr(g_EngineCore);
        logics->Register(PuzzleViewLogic, "PuzzleViewLogic", 0);
        logics->Register(PuzzleViewFadeLogic, "PuzzleViewFadeLogic", 0);
        logics->Register(PuzzleViewFlashLogic, "PuzzleViewFlashLogic", 0);
        for (const char* name : {"GAME_PUZZLEVIEW_SPRITE", "GAME_PUZZLEVIEW_PICTURE", "GAME_PUZZLEVIEW_FLASH"}) {
            MakeSet(name, {1}, 320, 240, [](int) { return 0x203040u; });
            MakeSet(name, {2, 3, 4}, 160, 120, [](int) { return 0x203040u; });
        }
        const std::string folder = FreshFolder("opponents");
        // The database holds two pictures of the same size, so there is something to load for the
        // racers' boxes and for the player's own view.
        WriteFixtureFile(folder + "Tavelore.dat", false,
                         {{1, 320, 240, 0, EncodeTestPhoto(320, 240, CXIMAGE_FORMAT_JPG)},
                          {2, 320, 240, 0, EncodeTestPhoto(320, 240, CXIMAGE_FORMAT_JPG)}});
        ASSERT_TRUE(g_PictureMgr.InitFromFile(folder + "Tavelore.dat"));
        g_nGameTime = 20000;
        g_nLevel = 1;
        g_bShowCustom = false;
        // A fixed seed makes whatever is drawn at random the same in each run.
        GameSrand(7);
        g_RaceStandings.Clear();
        m_Records = {Recording("Ann"), Recording("Bob"), Recording("Cy")};
    }
    void TearDown() override
    {
        // The opponents and the player's view are released while the picture manager and the
        // engine are still up.
        g_OpponentMgr.Release();
        g_PuzzleView.Release();
        g_PictureMgr.Reset();
        g_bShowCustom = true;
        ShellEngineFixture::TearDown();
    }
    bool InitAll()
    {
        return g_OpponentMgr.Init(m_Records[0].data(), m_Records[0].size(), m_Records[1].data(), m_Records[1].size(),
                                  m_Records[2].data(), m_Records[2].size());
    }
    // A racer's pieces uncover its own picture.
    static int Pieces(int opponent, int state = PIECE_PLAYER)
    {
        // An opponent's pieces are marked PIECE_PLAYER in its own grid, hence the default state.
        return g_OpponentMgr.Get(opponent).GetView().GetGrid().CountState(state);
    }

    std::vector<std::vector<BYTE>> m_Records;
};

TEST_F(OpponentTest, RecordedWordsArrivePacedOnThePlayersClock)
{
    ASSERT_TRUE(InitAll());
    ASSERT_TRUE(g_OpponentMgr.StartRound(1));
    // The figure is the share of the picture still covered, so it starts at 100 and falls as
    // pieces come.
    EXPECT_EQ(g_OpponentMgr.GetBestPercent(), 100);
    // Words and pieces run on separate timing. RACING appears at 1000 ms with its first piece, and
    // its other two pieces follow at 2000 and 3000. CAR replaces the word at 1500 while those two
    // are still owed, and since it brings no pieces the count stays at 3 to the end.
    const struct {
        DWORD clock;
        int pieces;
        const char* word;
    } steps[] = {
        {0, 0, ""},      {999, 0, ""},        {1000, 1, "RACING"}, {1500, 1, "CAR"},
        {1999, 1, "CAR"}, {2000, 2, "CAR"},   {2990, 2, "CAR"},    {3000, 3, "CAR"},
        {6000, 3, "CAR"},
    };
    for (const auto& step : steps) {
        g_OpponentMgr.Update(step.clock);
        EXPECT_EQ(Pieces(0), step.pieces) << step.clock;
        EXPECT_EQ(Pieces(0, PIECE_OPPONENT), 0) << "never covered in black";
        // Opponent 2 is read here and opponent 0 above; their recordings hold the same entries, so
        // one table serves both.
        EXPECT_STREQ(g_OpponentMgr.Get(2).GetLastWord(), step.word) << step.clock;
    }
    EXPECT_EQ(g_OpponentMgr.GetBestPercent(), 91);  // 33 of 36 covered
    EXPECT_FALSE(g_OpponentMgr.AllFinished());
}

TEST_F(OpponentTest, OnceThePlayerIsDoneOpponentsGetAPieceEvery500MsAndFinish)
{
    ASSERT_TRUE(g_PuzzleView.Init(397, 148, 1));
    ASSERT_TRUE(g_PuzzleView.LoadPicture(6, 6));
    // The view is 6 by 6, so 36 pieces complete it; the opponents change their pace once the
    // player's view is at 100 percent.
    for (int i = 0; i < 36; ++i)
        g_PuzzleView.GivePiece(PIECE_PLAYER);
    ASSERT_EQ(g_PuzzleView.GetPercent(PIECE_PLAYER), 100);
    ASSERT_TRUE(InitAll());
    // The level matches the round started below, since the finishers are looked up under round 2.
    g_nLevel = 2;
    ASSERT_TRUE(g_OpponentMgr.StartRound(2));
    g_OpponentMgr.Update(0);
    // The first piece comes at once at clock 0, and the next one only when a full 500 ms have
    // passed.
    EXPECT_EQ(Pieces(1), 1);
    g_OpponentMgr.Update(499);
    EXPECT_EQ(Pieces(1), 1);
    g_OpponentMgr.Update(500);
    EXPECT_EQ(Pieces(1), 2);
    DWORD clock = 500;
    // The limit keeps a failure from looping forever. It also lies below the recorded 61001 ms, so
    // a finish within it comes from the pieces and not from the recorded time.
    while (!g_OpponentMgr.AllFinished() && clock < 60000)
        g_OpponentMgr.Update(clock += 100);
    EXPECT_TRUE(g_OpponentMgr.AllFinished());
    // One of the 36 pieces came at clock 0, which leaves 35 intervals of 500 ms, or 17500 ms. The
    // tolerance covers the 100 ms steps of the loop.
    EXPECT_NEAR(static_cast<double>(clock), 35 * 500.0, 600.0);
    // Each finisher is placed in the level's round with its recorded time.
    for (int place = 0; place < 3; ++place) {
        const int racer = g_RaceStandings.GetRacerAt(2, place);
        EXPECT_GE(racer, 1);
        // The standings get the recorded 61001 ms, not the roughly 17500 ms at which the picture
        // was completed on the clock.
        EXPECT_EQ(g_RaceStandings.GetTime(2, racer), 61001);
    }
    EXPECT_EQ(g_RaceStandings.GetRacerAt(1, 0), -1);
    // Finishing clears the last word.
    EXPECT_TRUE(g_OpponentMgr.Get(0).GetLastWord()[0] == '\0');
    EXPECT_NE(GetSpriteMgr(g_EngineCore)->FindByTypeId(3006), nullptr) << "the complete picture";
    // With a completed picture nothing is left covered, so the best figure is 0.
    EXPECT_EQ(g_OpponentMgr.GetBestPercent(), 0);
}

// A racer whose picture does not load still runs its round: it finishes on
// its recorded round time, or once the player is done, and the round ends.
TEST_F(OpponentTest, ARacerWithoutAPictureStillFinishesItsRound)
{
    ASSERT_TRUE(g_PuzzleView.Init(397, 148, 1));
    ASSERT_TRUE(g_PuzzleView.LoadPicture(6, 6));
    // The first case runs at 60900 and 61000 ms, just before and at the recorded time. The second
    // runs at 0 and 100 ms, and its racers are already finished at 0. The order matters: the
    // player's view is not reset between the cases, so the one that completes it has to come last.
    const struct {
        const char* what;
        bool playerDone;
        DWORD finishClock;
    } cases[] = {{"on its recorded time", false, 61000}, {"with the player", true, 100}};
    for (const auto& c : cases) {
        for (int i = 0; c.playerDone && i < 36; ++i)
            g_PuzzleView.GivePiece(PIECE_PLAYER);
        ASSERT_TRUE(InitAll());
        // The pictures go after the recordings are loaded and before the round starts, so only the
        // picture load can fail.
        g_PictureMgr.Reset();  // no picture to load
        g_RaceStandings.Clear();
        {
            CLogCapture log;
            // False reports the missing picture, but the round has started all the same, as the
            // updates below show.
            EXPECT_FALSE(g_OpponentMgr.StartRound(1)) << c.what;
            EXPECT_NE(log.Text().find("COpponent::StartRound() - Racer 2 has no picture for round 1"),
                      std::string::npos)
                << log.Text();
        }
        g_OpponentMgr.Update(c.finishClock - 100);
        EXPECT_EQ(g_OpponentMgr.AllFinished(), c.playerDone) << c.what;
        // At 60900 ms the racer shows the last recorded word, while a racer who finished with the
        // player has had his word cleared.
        EXPECT_STREQ(g_OpponentMgr.Get(0).GetLastWord(), c.playerDone ? "" : "CAR") << "its words still come";
        g_OpponentMgr.Update(c.finishClock);
        EXPECT_TRUE(g_OpponentMgr.AllFinished()) << c.what;
        // Both cases enter the recorded 61000 ms, even the one that finishes at clock 0.
        EXPECT_EQ(g_RaceStandings.GetTime(1, 1), 61000) << c.what;
        EXPECT_EQ(g_OpponentMgr.GetBestPercent(), 0);
        EXPECT_EQ(GetSpriteMgr(g_EngineCore)->FindByTypeId(3006), nullptr) << "no picture to flash";
    }
}

// Racers without a picture finish with the player at the latest: in the
// frame he completes his picture they come after him, not before.
TEST_F(OpponentTest, APlayerWhoFinishesBeforeRacersWithoutAPictureIsPlacedFirst)
{
    ASSERT_TRUE(g_PuzzleView.Init(397, 148, 1));
    ASSERT_TRUE(g_PuzzleView.LoadPicture(6, 6));
    ASSERT_TRUE(InitAll());
    g_PictureMgr.Reset();  // the racers' pictures do not load
    g_nPlayStep = PLAYSTEP_PLAYING;
    EXPECT_FALSE(g_GameModeMgr.Init(GM_RACING)) << "the racers start blind";
    // This update, with nobody done, shows that the racers do not finish merely because they have
    // no picture.
    g_GameModeMgr.Update();
    ASSERT_FALSE(g_OpponentMgr.AllFinished());
    for (int i = 0; i < 36; ++i)
        g_PuzzleView.GivePiece(PIECE_PLAYER);
    // The player and the racers all finish within this one update. Places are given in the order
    // in which finishers are added, so the player has to be entered before the racers.
    g_GameModeMgr.Update();
    EXPECT_TRUE(g_GameModeMgr.IsDone());
    EXPECT_TRUE(g_OpponentMgr.AllFinished());
    EXPECT_EQ(g_RaceStandings.GetRacerAt(1, 0), 0) << "the player first";
    for (int place = 1; place < 4; ++place)
        EXPECT_GE(g_RaceStandings.GetRacerAt(1, place), 1) << place;
    g_RaceStandings.Sort();
    EXPECT_EQ(g_RaceStandings.GetOrderedRacer(0), 0) << "and first of the race";
    // The play step is a global that outlives the test, so it is put back by hand.
    g_nPlayStep = 0;
}

TEST_F(OpponentTest, TheManagerRefusesMissingOversizedAndDamagedBlocks)
{
    {
        CLogCapture log;
        // Only the middle block is missing; the message numbers the blocks from 0, so it names
        // pOppData1.
        EXPECT_FALSE(g_OpponentMgr.Init(m_Records[0].data(), m_Records[0].size(), nullptr, 0, m_Records[2].data(),
                                        m_Records[2].size()));
        EXPECT_NE(log.Text().find("COpponentMgr::Init() - pOppData1 is NULL!\n"), std::string::npos);
    }
    std::vector<BYTE> huge(64001, 0);
    EXPECT_FALSE(g_OpponentMgr.Init(m_Records[0].data(), m_Records[0].size(), m_Records[1].data(),
                                    m_Records[1].size(), huge.data(), huge.size()));
    std::vector<BYTE> damaged = m_Records[1];
    // The recording is cut to its first 100 bytes, so it passes the null and size checks and fails
    // only when it is read.
    damaged.resize(100);
    {
        CLogCapture log;
        EXPECT_FALSE(g_OpponentMgr.Init(m_Records[0].data(), m_Records[0].size(), damaged.data(), damaged.size(),
                                        m_Records[2].data(), m_Records[2].size()));
        EXPECT_NE(log.Text().find("COpponent::Init() - Unable to init the record game!\n"), std::string::npos);
    }
    // One bad block leaves the whole manager uninitialized, although the other two recordings are
    // good. The Init that follows shows that a refusal does not prevent a later success.
    EXPECT_FALSE(g_OpponentMgr.IsInitialized());
    ASSERT_TRUE(InitAll());
    EXPECT_FALSE(g_OpponentMgr.StartRound(3)) << "the recordings hold two rounds";
    // Opponent indexes run from 0 to 2, so 3 is refused even with a good recording.
    EXPECT_FALSE(g_OpponentMgr.Get(0).Init(3, m_Records[0].data(), m_Records[0].size()));

    auto empty = std::make_unique<COpponent>();
    EXPECT_TRUE(empty->IsFinished()) << "a racer without a recording is never waited for";
    empty->Update(1000);
    EXPECT_TRUE(empty->IsFinished()) << "without a recording an opponent counts as finished";
}

TEST_F(OpponentTest, LocalRecordingsComeFromTheArchive)
{
    CRezWriter writer;
    // The entries are numbered from 1 and the records from 0: LOCAL1 is Ann, LOCAL2 is Bob and
    // LOCAL3 is Cy.
    for (int i = 1; i <= 3; ++i)
        ASSERT_TRUE(writer.AddItem("RECORDS/LOCAL" + std::to_string(i) + ".REC", m_Records[i - 1]));
    const std::vector<uint8_t> archive = writer.Build();
    ASSERT_TRUE(g_RezMgr.OpenFromMemory(archive.data(), archive.size()));
    EXPECT_FALSE(g_OpponentMgr.InitLocal("Local1", "Local9", "Local3"));
    // The order differs from the archive's, so the names below show that racers are numbered by
    // argument: Local3 comes first and makes Cy racer 1.
    ASSERT_TRUE(g_OpponentMgr.InitLocal("Local3", "Local1", "Local2"));
    EXPECT_EQ(g_RaceStandings.GetRacerName(1), "Cy");
    EXPECT_EQ(g_RaceStandings.GetRacerName(2), "Ann");
    g_szRacingName[0] = '\0';
    EXPECT_EQ(g_RaceStandings.GetRacerName(0), "Player") << "without a racing name";
    std::strcpy(g_szRacingName, "Zoe");
    EXPECT_EQ(g_RaceStandings.GetRacerName(0), "Zoe") << "the player goes by the racing name";
    g_szRacingName[0] = '\0';
    // Racers run from 0 to 3; a number beyond them gives an empty name instead of failing.
    EXPECT_EQ(g_RaceStandings.GetRacerName(4), "");
    g_OpponentMgr.Release();
    // The manager is global and the archive's bytes are local to this test, so it is closed before
    // they go.
    g_RezMgr.Close();
}

TEST_F(OpponentTest, TheBoxShowsItsFramesAndLetterTiles)
{
    // Each frame's colour is a multiple of its number, so a single pixel tells which frame was
    // drawn: frame 3 gives 0x303000 and frame 4 gives 0x404000.
    MakeSet("GAME_LAYOUTS_RACING_ERASE", {1, 2, 3, 4, 5, 6}, 176, 30, [](int f) { return 0x101000u * f; });
    // The tiles are numbered by character code and cover the letters of RACINGXY. R is 0x52, which
    // gives 0x005200, and A is 0x41, which gives 0x004100.
    MakeSet("GAME_LETTERTILES_RACING", {'A', 'C', 'G', 'I', 'N', 'R', 'X', 'Y'}, 16, 16,
            [](int f) { return 0x000100u * f; });
    ASSERT_TRUE(InitAll());
    ASSERT_TRUE(g_OpponentMgr.StartRound(1));
    g_OpponentMgr.Update(1000);
    // The positions below are offsets from the box's centre at 704, 296; opponent 0's centre is at
    // 96, 200 pixels higher.
    const int y = 296;  // opponent 1
    EXPECT_EQ(PixelAt(Back(), 704, y - 77), 0x303000u) << "frame 3";
    EXPECT_EQ(PixelAt(Work(), 780, y + 90), 0x404000u) << "frame 4";
    EXPECT_EQ(PixelAt(Back(), 704 - 57, y + 75), 0x005200u) << "the letter R";
    // The tiles are 16 pixels wide and set 17 apart, so adding 17 samples the same spot on the
    // next tile.
    EXPECT_EQ(PixelAt(Back(), 704 - 57 + 17, y + 75), 0x004100u) << "then A";
}

TEST_F(OpponentTest, ALongRacerNameKeepsToOneLineInsideItsStrip)
{
    g_ZubText.SetFontFolder(TL_FONT_STAGE);
    ASSERT_NE(g_ZubText.LoadFontFromFile("DEJAVUSANSCONDENSED-BOLD.TTF", "TAHOMA", 0, false, 1700), nullptr);
    // The racer's name is read from the recording, so it has to be replaced before InitAll.
    m_Records[0] = Recording("Hettie Brambleworth");
    ASSERT_TRUE(InitAll());
    // Opponent 0's strip, 160 by 34 above its box: where the drawing changed it.
    const RECT strip{704 - 80, 96 - 92, 704 + 80, 96 - 58};
    // The strip is copied before the round starts, so that only the pixels changed by the drawing
    // count as text.
    std::vector<DWORD> before;
    for (int y = strip.top; y < strip.bottom; ++y)
        for (int x = strip.left; x < strip.right; ++x)
            before.push_back(PixelAt(Back(), x, y));
    ASSERT_TRUE(g_OpponentMgr.StartRound(1));
    g_OpponentMgr.Update(0);
    // The two bounds start crossed, at 38 and 3. If no pixel changes they stay that way, and the
    // check that top is not below bottom fails.
    int top = strip.bottom, bottom = strip.top - 1;
    // The index advances for every pixel, changed or not, and so stays in step with the copy,
    // which was taken in the same row by row order.
    size_t at = 0;
    for (int y = strip.top; y < strip.bottom; ++y)
        for (int x = strip.left; x < strip.right; ++x)
            if (PixelAt(Back(), x, y) != before[at++]) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_LE(top, bottom) << "the name is drawn";
    // The difference allows at most 17 rows from the first changed one to the last.
    EXPECT_LT(bottom - top, 17) << "one line";
    EXPECT_GE(top - strip.top, 4) << "clear of the strip's top";
    EXPECT_GE(strip.bottom - bottom, 4) << "and of its bottom";
    g_ZubText.Term();
}

// Racers' names are kept in the code page; every place the race shows one
// (the racer's box, the round-over and the race-over panels) draws it whole,
// and one accented name never blanks the names beside it.
TEST_F(OpponentTest, AccentedRacerNamesAreDrawnWholeWhereverTheRaceShowsThem)
{
    g_ZubText.SetFontFolder(TL_FONT_STAGE);
    ASSERT_NE(g_ZubText.LoadFontFromFile("DEJAVUSANSCONDENSED-BOLD.TTF", "TAHOMA", 0, false, 1700), nullptr);
    // The blank colour differs from the panels' own 0x000010 and is the one the ink count compares
    // with.
    constexpr DWORD kBlank = 0x000020;
    MakeSet("GAME_ENDLEVEL", {6}, 440, 140, [](int) { return 0x000010u; });
    MakeSet("GAME_ENDLEVEL_DUMMY", {6}, 440, 140, [](int) { return kBlank; });
    MakeSet("GAME_GAMEOVER", {9}, 440, 140, [](int) { return 0x000010u; });
    MakeSet("GAME_GAMEOVER_DUMMY", {9}, 440, 140, [](int) { return kBlank; });
    // Pixels the drawing changed in a panel's racers column, right of its place names.
    const auto racersInk = [](const char* set, int frame) {
        CDirSurf* panel = Sets()->FindSet(set)->GetImage(frame)->GetSurface();
        int ink = 0;
        for (int y = 0; y < 140; ++y)
            for (int x = 200; x < 390; ++x)
                ink += PixelAt(panel, x, y) != kBlank;
        return ink;
    };
    // Opponent 0's name above its box and last word below it.
    const RECT nameStrip{704 - 80, 96 - 92, 704 + 80, 96 - 62}, wordStrip{704 - 80, 96 + 83, 704 + 80, 96 + 98};
    // The panels are drawn for a race, so the mode is set here and put back to GM_MAIN at the end
    // of the test.
    g_nGameMode = GM_RACING;
    g_bRacingQuitEarly = false;
    // Each name is used three ways in one pass: as the player's racing name, as opponent 0's name
    // and as that opponent's recorded word.
    for (const SAccentedName& accented : kAccentedNames) {
        const char* name = accented.kept;
        SCOPED_TRACE(accented.drawn);
        std::snprintf(g_szRacingName, sizeof g_szRacingName, "%s", name);
        m_Records[0] = Recording(name, name);  // a downloaded racer's word is his text too
        ASSERT_TRUE(InitAll());
        // The back surface is blacked out for each name; otherwise text left by the previous one
        // would count as ink.
        Back()->Fill(0);
        ASSERT_TRUE(g_OpponentMgr.StartRound(1));
        // The first word is recorded at 1000 ms, so both the name and the word are on the box by
        // now.
        g_OpponentMgr.Update(1000);
        ASSERT_STREQ(g_OpponentMgr.Get(0).GetLastWord(), name);
        for (const RECT& text : {nameStrip, wordStrip}) {
            int ink = 0;
            for (int y = text.top; y < text.bottom; ++y)
                for (int x = text.left; x < text.right; ++x)
                    ink += PixelAt(Back(), x, y) != 0;
            EXPECT_GT(ink, 0) << "the racer's box at " << text.top;
        }

        g_RaceStandings.Clear();
        // All four racers finish one second apart, so the panels have a name to draw in each
        // place.
        for (int racer = 0; racer < CRaceStandings::kRacers; ++racer)
            g_RaceStandings.AddFinisher(1, racer, 60000 + 1000 * racer);
        // The order of the race does not exist until Sort has run, so it comes before the panels
        // are drawn.
        g_RaceStandings.Sort();
        EXPECT_TRUE(DrawLevelEndBody());
        EXPECT_GT(racersInk("GAME_ENDLEVEL", 6), 0) << "the round-over panel";
        EXPECT_TRUE(DrawGameOverBody());
        EXPECT_GT(racersInk("GAME_GAMEOVER", 9), 0) << "the race-over panel";
        // The opponents are released in each pass, before the next one replaces the recording they
        // were set up from.
        g_OpponentMgr.Release();
    }
    g_szRacingName[0] = '\0';
    g_nGameMode = GM_MAIN;
    g_ZubText.Term();
}

TEST(RaceStandingsTest, SortRanksWinsThenBestPlaceThenTime)
{
    // The finishes of a round are listed in placing order: AddFinisher gives out places by the
    // order of the calls, not by comparing times.
    struct Finish {
        int round, racer;
        DWORD time;
    };
    struct Case {
        const char* what;
        std::vector<Finish> finishes;
        // Racer numbers from first place to last; racers who are equal in everything keep their
        // number order.
        int order[4];
        // This place counts from 1, while the indexes of the order count from 0.
        int playerPlace;
    };
    // In the third case racer 3 totals 31000 + 30000 + 39000 = 100000 ms against racer 1's 30000 +
    // 33000 + 40000 = 103000, so 3 leads. In the last case racers 1 and 2 have a win each, and
    // 50000 ms stands against 60000. Racer 1 still ranks lower because he finished only one round,
    // and a missed round must not pass for a fast one.
    const Case cases[] = {
        {"nobody finished: as they stand", {}, {0, 1, 2, 3}, 1},
        {"more wins first",
         {{1, 2, 50000}, {1, 0, 60000}, {2, 2, 55000}, {2, 1, 56000}, {3, 0, 40000}, {3, 3, 41000}},
         {2, 0, 3, 1},
         2},
        {"two wins each, best place 0 both: the lower total time",
         {{1, 1, 30000}, {1, 3, 31000}, {1, 0, 35000}, {2, 3, 30000}, {2, 1, 33000}, {3, 1, 40000}, {4, 3, 39000}},
         {3, 1, 0, 2},
         3},
        {"never finished ranks after every real place",
         {{1, 3, 50000}, {1, 2, 52000}, {1, 1, 53000}},
         {3, 2, 1, 0},
         4},
        {"equal wins and places: fewer finished rounds count as slow",
         {{1, 1, 50000}, {1, 2, 50000}, {2, 2, 10000}},
         {2, 1, 0, 3},
         3},
    };
    auto standings = std::make_unique<CRaceStandings>();
    for (const Case& c : cases) {
        standings->Clear();
        for (const Finish& f : c.finishes)
            standings->AddFinisher(f.round, f.racer, f.time);
        standings->Sort();
        for (int place = 0; place < 4; ++place)
            EXPECT_EQ(standings->GetOrderedRacer(place), c.order[place]) << c.what << ", place " << place;
        // Sort also sets this global to the player's place, so it has to be read before the next
        // case sorts again.
        EXPECT_EQ(g_nRacePlace, c.playerPlace) << c.what;
    }
}

TEST(RaceStandingsTest, PlacesTimesAndBounds)
{
    auto standings = std::make_unique<CRaceStandings>();
    standings->Clear();
    EXPECT_EQ(standings->GetOrderedRacer(0), -1) << "before sorting";
    standings->AddFinisher(1, 2, 45000);
    // A second finish in the same round is ignored: the time stays 45000 and the next racer still
    // gets place 1.
    standings->AddFinisher(1, 2, 46000);  // already placed
    standings->AddFinisher(1, 0, 47000);
    standings->AddFinisher(20, 1, 1000);  // no such round
    standings->AddFinisher(1, 4, 1000);   // no such racer
    EXPECT_EQ(standings->GetRacerAt(1, 0), 2);
    EXPECT_EQ(standings->GetRacerAt(1, 1), 0);
    EXPECT_EQ(standings->GetRacerAt(1, 2), -1);
    // Reading outside the table gives -1, the same answer as an empty place, so callers need only
    // one check.
    EXPECT_EQ(standings->GetRacerAt(20, 0), -1);
    EXPECT_EQ(standings->GetRacerAt(1, 4), -1);
    EXPECT_EQ(standings->GetRacerAt(-1, 0), -1);
    EXPECT_EQ(standings->GetTime(1, 2), 45000);
    EXPECT_EQ(standings->GetTime(1, 3), -1);
    EXPECT_EQ(standings->CountWins(2), 1);
    // Places count from 0, so 1 means second; a racer who never finished has -1 rather than a
    // place.
    EXPECT_EQ(standings->GetBestPlace(0), 1);
    EXPECT_EQ(standings->GetBestPlace(3), -1);
    EXPECT_EQ(CRaceStandings::GetPlaceName(0), "1st");
    EXPECT_EQ(CRaceStandings::GetPlaceName(3), "4th");
    EXPECT_EQ(CRaceStandings::GetPlaceName(4), "");
}
