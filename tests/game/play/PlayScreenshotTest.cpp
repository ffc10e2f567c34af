// The whole game on the X server (run under Xvfb): the scripted player
// plays a main level to its end, ends a game at its game-over panel, plays
// the duel at level 3 and a racing round,
// and a screenshot of each mode's layout is kept in the build tree: tiles,
// a word being built, the target-word panel, the meters and the picture
// with some pieces uncovered; a racer's picture as it uncovers, and the
// duel's power-up tiles after a word whose used tile got a new kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "game/play/GameModeMgr.h"
#include "game/play/LetterGrid.h"
#include "game/play/Opponent.h"
#include "game/play/PieceGrid.h"
#include "game/play/PlayState.h"
#include "game/play/PlayCommands.h"
#include "game/play/PuzzleView.h"
#include "game/play/WordArea.h"
#include "game/shell/BoxParams.h"
#include "game/shell/Commands.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameStateMgr.h"
#include "game/shell/Options.h"
#include "game/shell/StateIds.h"
#include "libs/core/DataDir.h"
#include "platform/win32/MessageBox.h"
#include "libs/graphics/Image.h"
#include "libs/graphics/ImageSet.h"
#include "libs/graphics/Sprite.h"
#include "libs/graphics/SpriteMgr.h"
#include "libs/graphics/SpriteStartup.h"
#include "platform/win32/Messages.h"
#include "tests/game/play/PlayGameFixture.h"
#include "tests/support/EngineTestWindow.h"

namespace fs = std::filesystem;

namespace {
constexpr DWORD kLevelBudgetMs = 15 * 60 * 1000;

class PlayScreenshotTest : public PlayGameFixture {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(TL_SHOT_DIR);
        PlayGameFixture::SetUp();
    }
    // Plays until a share of the picture shows, then types part of a word
    // and keeps the screen.
    void PlayAndShoot(const std::string& name)
    {
        ASSERT_TRUE(m_Game.RunUntil([] { return Step() == PLAYSTEP_PLAYING; }, 20000));
        ASSERT_TRUE(m_Player.PlayUntil([] { return g_PuzzleView.GetPercent(PIECE_PLAYER) >= 30 || Step() != 2; },
                                       kLevelBudgetMs, true));
        m_Game.RunFor(1500);  // the last piece's fade
        std::vector<std::string> words = m_Player.FindWords();
        if (!words.empty())
            for (size_t i = 0; i + 1 < words.front().size(); ++i)
                m_Player.PressKey(static_cast<unsigned char>(words.front()[i]));
        m_Game.RunFor(300);
        std::string path = std::string(TL_SHOT_DIR) + "/shot-" + name + ".png";
        ASSERT_TRUE(m_Game.SaveScreenshot(path)) << path;
        EXPECT_GT(fs::file_size(path), 10000u) << "a screen with something on it";
        m_Player.PressKey(VK_HOME);
    }
    void Shoot(const std::string& name)
    {
        const std::string path = std::string(TL_SHOT_DIR) + "/shot-" + name + ".png";
        ASSERT_TRUE(m_Game.SaveScreenshot(path)) << path;
    }
    bool PlayToTheEnd()
    {
        return m_Player.PlayUntil([] { return Step() != PLAYSTEP_PLAYING || g_GameModeMgr.IsDone(); },
                                  kLevelBudgetMs);
    }
};

TEST_F(PlayScreenshotTest, AMainLevelIsPlayedToItsEnd)
{
    PlayAndShoot("main");
    ASSERT_TRUE(PlayToTheEnd());
    m_Game.RunFor(6000);
    ASSERT_TRUE(m_Game.SaveScreenshot(std::string(TL_SHOT_DIR) + "/shot-main-end.png"));
}

TEST_F(PlayScreenshotTest, AnEndedGameShowsItsGameOverPanel)
{
    ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 10000));
    ASSERT_TRUE(m_Player.PlayOneWord(false));
    g_BoxParams.m_nPressedButton = CMD_BOX_YES;
    Command(CMD_BOX_CLOSED, BOX_CONTEXT_END_CONFIRM);
    ASSERT_TRUE(WaitForStep(PLAYSTEP_GAME_OVER, 2000));
    ASSERT_TRUE(m_Game.RunUntil([] { return Play()->GetClickStep() == PLAYSTEP_END; }, 20000))
        << "the panel's body arms the end";
    m_Game.RunFor(500);
    const std::string path = std::string(TL_SHOT_DIR) + "/shot-gameover.png";
    ASSERT_TRUE(m_Game.SaveScreenshot(path)) << path;
    EXPECT_GT(fs::file_size(path), 10000u);
}

TEST_F(PlayScreenshotTest, TheDuelAtLevelThreeIsPlayedAgainstTheBlocker)
{
    NewGame(GM_MAIN, 3);
    PlayAndShoot("duel");
    EXPECT_EQ(g_nGameMode, GM_WORDDUEL);
    ASSERT_TRUE(PlayToTheEnd());
}
// A race run through its five rounds, every picture completed by the tester's
// key, to the standings of its game-over panel.
TEST_F(PlayScreenshotTest, ARaceEndsWithItsStandings)
{
    std::strcpy(g_szRacingName, "#vimbo");
    NewGame(GM_RACING, 1);
    for (int round = 1; round <= 5; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 20000));
        Command(CMD_PLAY_DEBUG_KEYS, 0);
        m_Player.PressKey(0x78);  // F9: every picture of the round completed
        Command(CMD_PLAY_DEBUG_KEYS, 0);
        ASSERT_TRUE(m_Game.RunUntil([] { return Play()->GetClickStep() == PLAYSTEP_NEXT_LEVEL; }, 30000));
        m_Game.RunFor(300);
        if (round == 5)
            Shoot("racing-round-over");
        m_Player.Click(400, 300);
    }
    ASSERT_TRUE(m_Game.RunUntil([] { return Play()->GetClickStep() == PLAYSTEP_END; }, 30000));
    m_Game.RunFor(1000);
    Shoot("racing-gameover");
    // The fourth line keeps clear of the well's lower border, 12 px above the body's bottom.
    CImageSetMgr* sets = g_EngineCore.GetManagerAs<CImageSetMgr>(ENGINE_MGR_IMAGESETS);
    CImage* body = sets ? sets->GetImage("GAME_GAMEOVER", 9) : nullptr;
    ASSERT_NE(body, nullptr);
    int lowest = -1;
    for (int y = 0; y < body->GetHeight(); ++y)
        for (int x = 0; x < body->GetWidth(); ++x) {
            const DWORD c = PixelAt(body->GetSurface(), x, y);
            if (std::min({(c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF}) >= 230)
                lowest = y;
        }
    EXPECT_GT(lowest, 0) << "the standings are drawn";
    EXPECT_LT(lowest, body->GetHeight() - 12);
}

TEST_F(PlayScreenshotTest, ARacingRoundIsPlayedAgainstThreeBuiltInRecordings)
{
    std::strcpy(g_szRacingName, "#vimbo");
    NewGame(GM_RACING, 1);
    PlayAndShoot("racing");
    EXPECT_EQ(g_nGameMode, GM_RACING);
    ASSERT_TRUE(m_Player.PlayUntil([] { return Step() != PLAYSTEP_PLAYING; }, kLevelBudgetMs));
}
}  // namespace

namespace {
int RacerShare(int racer)
{
    return g_OpponentMgr.Get(racer).GetView().GetPercent(PIECE_PLAYER);
}

// The tile indexes a click on each letter's first free tile takes, in order.
std::vector<int> TilesClickedFor(const std::string& word)
{
    std::vector<int> taken;
    for (char letter : word)
        for (int i = 0; i < g_LetterGrid.GetCount(); ++i)
            if (g_LetterGrid.GetTile(i)->m_nLetter == static_cast<uint32_t>(letter) && !g_LetterGrid.GetTile(i)->m_nInWord &&
                std::find(taken.begin(), taken.end(), i) == taken.end()) {
                taken.push_back(i);
                break;
            }
    return taken;
}

// The kinds the live overlays of the tile show.
std::vector<std::string> OverlaysOf(const CLetterTile& tile)
{
    std::vector<std::string> kinds;
    CSpriteMgr* sprites = GetSpriteMgr(g_EngineCore);
    for (CSprite* s = sprites->GetFirstSprite(); s; s = sprites->GetNextSprite())
        if (s->GetId() == SPRITE_TILE_POWERUP && !(s->GetFlags() & SPRITE_DELETE) && s->m_pLogic &&
            static_cast<uint32_t>(s->m_pLogic->m_anParams[OVERLAY_PARAM_TILE_ID]) == tile.m_nId)
            kinds.push_back(s->m_pImageSet && !(s->drawFlags & DRAW_HIDDEN) ? s->m_pImageSet->GetName() : "hidden");
    return kinds;
}
}  // namespace

// A racer's small picture uncovers as it earns pieces: shots at a quarter,
// half and all of its pieces in the first round.
TEST_F(PlayScreenshotTest, ARacersPictureUncoversAsItEarnsPieces)
{
    std::strcpy(g_szRacingName, "#vimbo");
    NewGame(GM_RACING, 1);
    ASSERT_TRUE(m_Game.RunUntil([] { return Step() == PLAYSTEP_PLAYING; }, 20000));
    const auto leader = [] { return std::max({RacerShare(0), RacerShare(1), RacerShare(2)}); };
    for (int share : {25, 50, 100}) {
        ASSERT_TRUE(m_Player.PlayUntil([&] { return leader() >= share; }, kLevelBudgetMs)) << share;
        m_Game.RunFor(1000);  // the last piece's fade, or the complete picture's flash
        for (int racer = 0; racer < COpponentMgr::kOpponents; ++racer)
            EXPECT_EQ(g_OpponentMgr.Get(racer).GetView().GetGrid().CountState(PIECE_OPPONENT), 0)
                << "racer " << racer << " uncovers its picture, never covers it";
        Shoot("racing-racer-" + std::to_string(share));
    }
}

// A duel word whose used tile is given a new kind in the same submission:
// every power-up tile then shows its own kind's overlay, once.
TEST_F(PlayScreenshotTest, DuelPowerupTilesShowTheirOwnOverlaysAfterAUsedTileIsGivenANewKind)
{
    NewGame(GM_MAIN, 3);
    ASSERT_TRUE(m_Game.RunUntil([] { return Step() == PLAYSTEP_PLAYING; }, 20000));
    ASSERT_EQ(g_nGameMode, GM_WORDDUEL);
    g_bPowerCheat = true;  // the power switch: new power-ups come often
    // Kinds a duel word never brings, for the tiles outside the word: the
    // new kind can then only land on a tile the word used, which showed an
    // overlay of its own (a DOUBLE, the others an extra turn).
    const uint32_t kept[] = {POWERUP_EXTRATURN, POWERUP_2EXTRATURNS, POWERUP_3EXTRATURNS, POWERUP_EXTRALETTER};
    bool regiven = false;
    for (int tries = 0; tries < 12 && !regiven; ++tries) {
        ASSERT_TRUE(m_Game.RunUntil([] { return CScriptedPlayer::IsRowInPlace(); }, 10000));
        ASSERT_EQ(Step(), PLAYSTEP_PLAYING);
        const std::vector<std::string> words = m_Player.FindWords();
        ASSERT_FALSE(words.empty());
        const std::vector<int> used = TilesClickedFor(words.front());
        for (int i = 0, k = 0; i < g_LetterGrid.GetCount(); ++i)
            g_LetterGrid.GetTile(i)->m_nPowerup =
                std::find(used.begin(), used.end(), i) != used.end() ? uint32_t{POWERUP_EXTRATURN} : kept[k++ % 4];
        g_LetterGrid.GetTile(used.front())->m_nPowerup = POWERUP_DOUBLE;
        m_Game.RunFor(1500);  // the overlays come in
        ASSERT_TRUE(m_Player.ClickWord(words.front()));
        m_Game.RunFor(100);
        for (int i : used)
            regiven = regiven || g_LetterGrid.GetTile(i)->m_nPowerup != POWERUP_NONE;
    }
    ASSERT_TRUE(regiven) << "no word's used tile was given a new kind";
    m_Game.RunFor(1500);
    for (int i = 0; i < g_LetterGrid.GetCount(); ++i) {
        const CLetterTile& tile = *g_LetterGrid.GetTile(i);
        const char* set = GetPowerupName(static_cast<int>(tile.m_nPowerup));
        EXPECT_EQ(OverlaysOf(tile), set ? std::vector<std::string>{set} : std::vector<std::string>{})
            << "tile " << i << " " << static_cast<char>(tile.m_nLetter);
    }
    Shoot("duel-powerups");
}
