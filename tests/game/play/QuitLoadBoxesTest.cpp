// The quick-quit box and the load box in the whole game, clicked by the
// scripted player: quitting, saving and quitting, playing on, a race's quit,
// resuming each saved mode from the title, a resumed game's end, saves
// that no game could have written, and one save resumed twice.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

#include <SDL_keycode.h>

#include "game/app/PlaySavedGame.h"
#include "game/play/LetterGrid.h"
#include "game/play/LetterSupply.h"
#include "game/play/Meter.h"
#include "game/play/PlayGlobals.h"
#include "game/play/SaveStream.h"
#include "game/play/WordArea.h"
#include "game/play/WordLists.h"
#include "game/screens/SelectState.h"
#include "game/shell/CheatCodes.h"
#include "game/shell/Commands.h"
#include "game/shell/GamePaths.h"
#include "game/shell/NumberDisplay.h"
#include "libs/graphics/ImageSet.h"
#include "game/shell/Options.h"
#include "game/shell/SavedGame.h"
#include "tests/game/play/LogCapture.h"
#include "tests/game/play/QuitLoadBoxesFixture.h"

namespace fs = std::filesystem;

namespace {
class QuitLoadBoxesTest : public QuitLoadBoxesFixture {
protected:
    void SetUp() override
    {
        QuitLoadBoxesFixture::SetUp();
        DeleteSavedGame();
    }
};

TEST_F(QuitLoadBoxesTest, NoPlaysOnAndYesEndsTheGameWithoutSaving)
{
    ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 10000));
    ASSERT_TRUE(ClickQuit());
    ASSERT_EQ(StateId(), STATE_QUIT) << "a game that can be saved asks with the quick-quit box";
    for (uint32_t command : {uint32_t{CMD_BOX_YES}, uint32_t{BOX_BUTTON_QUIT_AND_SAVE}, uint32_t{CMD_BOX_NO}})
        EXPECT_NE(FindBoxButton(command), nullptr) << command;
    ASSERT_TRUE(ClickBoxButton(CMD_BOX_NO));
    EXPECT_EQ(StateId(), STATE_PLAY);
    EXPECT_EQ(Step(), PLAYSTEP_PLAYING);
    EXPECT_FALSE(SavedGameExists());

    ASSERT_TRUE(ClickQuit());
    ASSERT_EQ(StateId(), STATE_QUIT);
    ASSERT_TRUE(ClickBoxButton(CMD_BOX_YES));
    EXPECT_TRUE(WaitForStep(PLAYSTEP_GAME_OVER, 2000)) << "Yes ends the game";
    EXPECT_FALSE(SavedGameExists());
}

// Every question over play wears its Yes by what it does: the destructive
// look for ending the game, quitting and replacing the saved game, the
// confirming look for a save that replaces nothing; No is the way back.
TEST_F(QuitLoadBoxesTest, EveryQuestionOverPlayWearsItsYesByWhatItDoes)
{
    ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 10000));
    struct SQuestion {
        const char* what;
        std::function<void()> open;
        const char* yes;
    };
    const SQuestion questions[] = {
        {"the quick-quit box", [this] { ClickQuit(); }, "GAME_BUTTONS_YESDESTRUCTIVE"},
        {"the end confirmation", [this] { Command(CMD_ACCEL_CTRL_E, 0); }, "GAME_BUTTONS_YESDESTRUCTIVE"},
        {"the exit confirmation", [this] { Command(CMD_PLAY_CLOSE, 0); }, "GAME_BUTTONS_YESDESTRUCTIVE"},
        {"a save with none kept", [this] { Command(CMD_ACCEL_SAVE, 0); }, "GAME_BUTTONS_YES"},
        {"a save over the saved game",
         [this] {
             std::ofstream(g_Paths.m_sSavedGame) << "kept";
             Command(CMD_ACCEL_SAVE, 0);
         },
         "GAME_BUTTONS_YESDESTRUCTIVE"},
    };
    for (const SQuestion& q : questions) {
        q.open();
        m_Game.RunFor(300);
        CZubGuiButton* yes = FindBoxButton(CMD_BOX_YES);
        CZubGuiButton* no = FindBoxButton(CMD_BOX_NO);
        ASSERT_NE(yes, nullptr) << q.what;
        ASSERT_NE(no, nullptr) << q.what;
        auto* yesFace = dynamic_cast<CZubGuiImageButton*>(yes);
        auto* noFace = dynamic_cast<CZubGuiImageButton*>(no);
        ASSERT_TRUE(yesFace && yesFace->m_Face.m_pSet && noFace && noFace->m_Face.m_pSet) << q.what;
        EXPECT_EQ(yesFace->m_Face.m_pSet->GetName(), q.yes) << q.what;
        EXPECT_EQ(noFace->m_Face.m_pSet->GetName(), "GAME_BUTTONS_NO") << q.what;
        m_Player.PressKey('N');
        m_Game.RunFor(300);
        ASSERT_EQ(StateId(), STATE_PLAY) << q.what << ": N answers No";
        ASSERT_EQ(Step(), PLAYSTEP_PLAYING) << q.what;
    }
    DeleteSavedGame();
}

// In full screen the minimise and close buttons are big enough to hit at
// once, apart, and clear of the picture frame (its rim from y 20) and of the
// right pane with its word list (from x 598); a click off a button's middle
// still reaches it.
TEST_F(QuitLoadBoxesTest, TheFullScreenWindowButtonsAreEasyToHitAndClearOfThePanes)
{
    ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 10000));
    if (g_EngineCore.IsWindowed())
        m_Player.PressAltKey(SDLK_RETURN);
    m_Game.RunFor(300);
    ASSERT_FALSE(g_EngineCore.IsWindowed());
    CZubGuiMgr* controls = Play()->GetControlList();
    RECT rects[2] = {};
    int index = 0;
    for (uint32_t id : {uint32_t{CONTROL_MINIMIZE}, uint32_t{CONTROL_CLOSE}}) {
        CZubGuiControl* button = controls->FindControl(id);
        ASSERT_NE(button, nullptr) << id;
        EXPECT_FALSE(button->HasState(GUI_DISABLED)) << id;
        const RECT r{button->m_nLeft, button->m_nTop, button->m_nRight, button->m_nBottom};
        EXPECT_GE(r.right - r.left + 1, 20) << id;
        EXPECT_GE(r.bottom - r.top + 1, 16) << id;
        EXPECT_GE(r.top, 0) << id;
        EXPECT_LE(r.right, 598 - 3) << id << ": clear of the right pane";
        EXPECT_LE(r.bottom, 20 - 2) << id << ": clear of the picture frame";
        rects[index++] = r;
    }
    EXPECT_LT(rects[0].right + 2, rects[1].left) << "apart";
    CZubGuiControl* close = controls->FindControl(CONTROL_CLOSE);
    m_Player.Click(close->m_nCenterX + 7, close->m_nCenterY + 5);
    m_Game.RunFor(300);
    ASSERT_EQ(StateId(), STATE_MESSAGEBOX) << "a click near the close button's corner asks to quit";
    EXPECT_EQ(g_BoxParams.m_nContext, static_cast<LPARAM>(BOX_CONTEXT_QUIT_CONFIRM));
    m_Player.PressKey('N');
    m_Game.RunFor(300);
    EXPECT_EQ(StateId(), STATE_PLAY);
}

TEST_F(QuitLoadBoxesTest, KeysOfTheQuitBoxAnswerAsItsButtons)
{
    ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 10000));
    ASSERT_TRUE(ClickQuit());
    m_Player.PressKey(VK_ESCAPE);
    m_Game.RunFor(100);
    EXPECT_EQ(StateId(), STATE_PLAY) << "Esc is No";
    ASSERT_TRUE(ClickQuit());
    m_Player.PressKey('Y');
    EXPECT_TRUE(WaitForStep(PLAYSTEP_GAME_OVER, 2000)) << "Y is Yes";
}

TEST_F(QuitLoadBoxesTest, SaveAndQuitWritesTheGameWithoutAnotherQuestionAndGoesToTheTitle)
{
    ASSERT_FALSE(PlayAndSaveThroughQuitBox(1).empty());
    EXPECT_TRUE(SavedGameExistsForMode(GM_MAIN));
    EXPECT_FALSE(SavedGameExistsForMode(GM_WORDDUEL));
    EXPECT_EQ(GetSavedGameMode(), GM_MAIN);
}

TEST_F(QuitLoadBoxesTest, ARaceCannotBeSavedSoItsQuitAsksToEndIt)
{
    std::strcpy(g_szRacingName, "#vimbo");
    NewGame(GM_RACING, 1);
    ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 10000));
    ASSERT_TRUE(ClickQuit());
    ASSERT_EQ(StateId(), STATE_MESSAGEBOX) << "the end confirmation";
    EXPECT_EQ(g_BoxParams.m_nContext, static_cast<LPARAM>(BOX_CONTEXT_END_CONFIRM));
    EXPECT_EQ(FindBoxButton(BOX_BUTTON_QUIT_AND_SAVE), nullptr);
    ASSERT_TRUE(ClickBoxButton(CMD_BOX_YES));
    EXPECT_TRUE(WaitForStep(PLAYSTEP_GAME_OVER, 2000));
    EXPECT_TRUE(g_bRacingQuitEarly);
    EXPECT_FALSE(SavedGameExists());
}

TEST_F(QuitLoadBoxesTest, ASavedGameWithoutAModeIsRefusedWithTheLoadErrorAndTheTitleStays)
{
    std::ofstream(g_Paths.m_sSavedGame, std::ios::binary) << "not a saved game";
    Command(CMD_SET_STATE, STATE_TITLE);
    ASSERT_TRUE(ClickResume());
    EXPECT_EQ(StateId(), STATE_MESSAGEBOX) << "the load's error, not the load box";
    EXPECT_NE(dynamic_cast<CTitleState*>(g_StateMgr.GetPausedState()), nullptr) << "over the title";
}

TEST_F(QuitLoadBoxesTest, AResumedGameThatEndsTakesItsSaveWithIt)
{
    ASSERT_FALSE(PlayAndSaveThroughQuitBox(1).empty());
    ASSERT_TRUE(ClickResume());
    ASSERT_TRUE(ClickBoxButton(CMD_SELECT_MAIN));
    ASSERT_TRUE(m_Game.RunUntil([] { return StateId() == STATE_PLAY; }, 3000));
    EXPECT_TRUE(SavedGameExists()) << "playing on keeps the save";
    ASSERT_TRUE(PlayAndEndGame());
    EXPECT_FALSE(SavedGameExists()) << "the same game cannot be resumed and scored again";
}

TEST_F(QuitLoadBoxesTest, TheStartClearsTheTemporaryFileOfAKilledSaveButNotOfARunningOne)
{
    const std::string path = g_Paths.m_sSavedGame;
    m_Game.Stop();
    // A child that ends at once gives the number of a process that no longer runs.
    const pid_t gone = ::fork();
    if (gone == 0)
        ::_exit(0);
    ASSERT_GT(gone, 0);
    ::waitpid(gone, nullptr, 0);
    const std::string dead = path + ".tmp" + std::to_string(gone) + "-0";
    const std::string live = path + ".tmp" + std::to_string(::getppid()) + "-0";
    for (const std::string& name : {dead, live})
        std::ofstream(name) << "half a save";
    ASSERT_TRUE(m_Game.Start());
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_TRUE(fs::exists(live)) << "a running writer's file stays";
    fs::remove(live);
}

// Play data written back into the frame as a save writes it.
class CGivenBlocks : public ISavedGameContent {
public:
    explicit CGivenBlocks(const std::vector<uint8_t>& blocks) : m_Blocks(blocks) {}
    size_t WriteBlocks(uint8_t* buffer, size_t size) override
    {
        if (m_Blocks.size() > size)
            return 0;
        std::memcpy(buffer, m_Blocks.data(), m_Blocks.size());
        return m_Blocks.size();
    }
    bool CheckBlocks(const uint8_t*, size_t, int) override { return true; }
    void ResumeFrom(const uint8_t*, size_t) override {}

private:
    const std::vector<uint8_t>& m_Blocks;
};

void PutWord(std::vector<uint8_t>& blocks, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        blocks.at(at + i) = static_cast<uint8_t>(value >> (8 * i));
}

// A word of the play screen's own block, which closes the data.
void PutScreenWord(std::vector<uint8_t>& blocks, size_t offset, uint32_t value)
{
    PutWord(blocks, blocks.size() - CPlayState::kSaveBlockSize + offset, value);
}

// Where the mode controller's block starts: after the blocks before it, read as the game reads them.
size_t ModeBlockAt(const std::vector<uint8_t>& blocks)
{
    CSaveReader in(blocks.data(), blocks.size());
    CCheatCodes cheats;
    in.MoveTo(cheats.Load(in.Position(), in.Room()));
    CNumberDisplay display;
    for (int i = 0; i < 3; ++i)
        in.MoveTo(display.Load(in.Position(), in.Room()));
    CMeter meter;
    CLetterGrid row;
    CWordArea area;
    auto supply = std::make_unique<CLetterSupply>();
    const bool read = meter.Load(in) && meter.Load(in) && row.Read(in) && area.Load(in) && supply->Load(in);
    return read ? static_cast<size_t>(in.Position() - blocks.data()) : 0;
}

// A word of the target-word panel's block, which comes just before the screen's.
void PutWordListWord(std::vector<uint8_t>& blocks, size_t offset, uint32_t value)
{
    PutWord(blocks, blocks.size() - CPlayState::kSaveBlockSize - CWordListPanel::kSaveSize + offset, value);
}

struct CHostileSave {
    const char* name;
    void (*change)(std::vector<uint8_t>& blocks);
    int modeByte = GM_MAIN;
    int version = kSavedGameVersion;
    size_t fileSize = kSavedGameSize;
};

// A main game saved at its first level, changed as no save writes it: a
// step other than play (a frozen screen, a tip or panel that is not there),
// a step pending (a game over armed: a game whose end was confirmed can no
// longer be saved), a click or command armed that would run at the next
// key, the round's reveal of the missed words running (it would end the
// level), a mode block naming a race or another mode than the file, a
// damaged found-word field or block deep in the chain, an old version, a
// file cut short.
const CHostileSave kHostileSaves[] = {
    {"FrozenStep", [](std::vector<uint8_t>& b) { PutScreenWord(b, 196, PLAYSTEP_FROZEN); }},
    {"TipStep", [](std::vector<uint8_t>& b) { PutScreenWord(b, 196, PLAYSTEP_TIP); }},
    {"NoStep", [](std::vector<uint8_t>& b) { PutScreenWord(b, 196, PLAYSTEP_NONE); }},
    {"DelayedFrozenStep", [](std::vector<uint8_t>& b) { PutScreenWord(b, 204, PLAYSTEP_FROZEN); }},
    {"DelayedGameOver", [](std::vector<uint8_t>& b) { PutScreenWord(b, 204, PLAYSTEP_GAME_OVER); }},
    {"DelayedCommand", [](std::vector<uint8_t>& b) { PutScreenWord(b, 212, CMD_PLAY_CHEAT_GAME_OVER); }},
    {"ClickStep", [](std::vector<uint8_t>& b) { PutScreenWord(b, 220, PLAYSTEP_NEXT_LEVEL); }},
    {"ClickCommand", [](std::vector<uint8_t>& b) { PutScreenWord(b, 224, CMD_PLAY_CHEAT_GAME_OVER); }},
    {"RacingModeBlock", [](std::vector<uint8_t>& b) { PutWord(b, ModeBlockAt(b), GM_RACING); }},
    {"ModeBlockOfTheOtherMode", [](std::vector<uint8_t>&) {}, GM_WORDDUEL},
    {"DamagedFoundWords",
     [](std::vector<uint8_t>& b) {
         std::memset(&b[b.size() - CPlayState::kSaveBlockSize + 304], 'A', kFoundWordsBlockSize - 1);
     }},
    {"RevealRunning",
     [](std::vector<uint8_t>& b) {
         PutWordListWord(b, 20, 1);
         PutWordListWord(b, 24, 0);
     }},
    {"DamagedLastTargetWord", [](std::vector<uint8_t>& b) { PutWord(b, b.size() - CPlayState::kSaveBlockSize - 4, 99); }},
    {"OldVersion", [](std::vector<uint8_t>&) {}, GM_MAIN, 9},
    {"CutShort", [](std::vector<uint8_t>&) {}, GM_MAIN, kSavedGameVersion, kSavedGameSize - 1},
};

TEST_F(QuitLoadBoxesTest, ASaveNoGameWroteIsRefusedOverTheTitleKeptAsideAndNoLongerOffered)
{
    ASSERT_FALSE(PlayAndSaveThroughQuitBox(1).empty());
    const std::string path = g_Paths.m_sSavedGame;
    CSavedGameFile saved;
    int mode = 0;
    ASSERT_EQ(saved.Load(path, nullptr, &mode), ESavedGameError::None);
    const std::vector<uint8_t> real(saved.GetBlocks(), saved.GetBlocks() + saved.GetBlocksSize());
    ASSERT_TRUE(g_PlaySavedGame.CheckBlocks(real.data(), real.size(), GM_MAIN)) << "the save as written passes";
    ASSERT_GT(ModeBlockAt(real), 0u);

    for (const CHostileSave& c : kHostileSaves) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> blocks = real;
        c.change(blocks);
        CGivenBlocks content(blocks);
        ASSERT_EQ(CSavedGameFile().Save(path, content, c.modeByte), ESavedGameError::None);
        fs::resize_file(path, c.fileSize);
        if (c.version != kSavedGameVersion) {
            std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
            file.seekp(static_cast<std::streamoff>(kSavedGameVersionAt));
            file.put(static_cast<char>(c.version));
        }
        fs::remove(path + ".bad");

        CLogCapture log;
        Command(CMD_SET_STATE, STATE_TITLE);  // a title that finds the file
        ASSERT_TRUE(ClickResume());
        if (StateId() == STATE_LOAD)
            m_Player.PressKey(VK_RETURN);  // the saved mode, as offered
        m_Game.RunFor(300);
        EXPECT_EQ(StateId(), STATE_MESSAGEBOX) << "the load's error";
        EXPECT_NE(dynamic_cast<CTitleState*>(g_StateMgr.GetPausedState()), nullptr) << "over the title";
        EXPECT_EQ(log.Text().find("CPlayState::Init"), std::string::npos) << "refused before the title went";
        EXPECT_FALSE(fs::exists(path));
        EXPECT_EQ(fs::exists(path + ".bad") ? fs::file_size(path + ".bad") : 0, c.fileSize) << "kept aside whole";

        m_Player.PressKey(VK_RETURN);
        m_Game.RunFor(300);
        ASSERT_EQ(StateId(), STATE_TITLE);
        CZubGuiButton* resume = FindButton(&CTitleState::Controls(), CMD_TITLE_RESUME);
        ASSERT_NE(resume, nullptr);
        EXPECT_TRUE(resume->HasState(GUI_DISABLED)) << "the title no longer offers it";
    }
}

struct CLoadCase {
    const char* name;
    int startLevel;
    int savedMode;
    uint32_t loadButton, otherButton;
    bool byEnter;  // the saved game taken with Enter rather than a click
};

class LoadBoxTest : public QuitLoadBoxesTest, public testing::WithParamInterface<CLoadCase> {};

TEST_P(LoadBoxTest, OffersOnlyTheSavedModeCancelsWithEscAndResumesWhereTheGameStopped)
{
    const CLoadCase& c = GetParam();
    NewGame(GM_MAIN, c.startLevel);
    const std::string saved = PlayAndSaveThroughQuitBox(2);
    ASSERT_FALSE(saved.empty());
    ASSERT_EQ(GetSavedGameMode(), c.savedMode);

    ASSERT_TRUE(ClickResume());
    ASSERT_EQ(StateId(), STATE_LOAD) << "resume asks which game";
    CZubGuiButton* other = FindBoxButton(c.otherButton);
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(other->HasState(GUI_DISABLED)) << "no saved game of that mode";
    g_nGameMode = GM_RACING;
    ASSERT_TRUE(ClickButton(other));
    EXPECT_EQ(StateId(), STATE_LOAD) << "a disabled button loads nothing";
    m_Player.PressKey(VK_ESCAPE);
    m_Game.RunFor(200);
    EXPECT_EQ(StateId(), STATE_TITLE) << "Esc cancels";
    EXPECT_EQ(g_nGameMode, GM_RACING) << "and leaves the mode as it was";

    ASSERT_TRUE(ClickResume());
    if (c.byEnter)
        m_Player.PressKey(VK_RETURN);
    else
        ASSERT_TRUE(ClickBoxButton(c.loadButton));
    ASSERT_TRUE(m_Game.RunUntil([] { return StateId() == STATE_PLAY; }, 3000));
    EXPECT_EQ(g_nGameMode, c.savedMode);
    EXPECT_EQ(PlaySnapshot(), saved);
    m_Game.RunFor(1000);
    EXPECT_EQ(Step(), PLAYSTEP_PLAYING) << "and goes on playing";
    EXPECT_GT(CountScoreDigitPixels(), 50) << "the score box shows the score";
}

INSTANTIATE_TEST_SUITE_P(
    SavedModes, LoadBoxTest,
    testing::Values(CLoadCase{"MainGame", 1, GM_MAIN, CMD_SELECT_MAIN, CMD_SELECT_DUEL, false},
                    CLoadCase{"WordDuel", 3, GM_WORDDUEL, CMD_SELECT_DUEL, CMD_SELECT_MAIN, false},
                    CLoadCase{"WordDuelByEnter", 3, GM_WORDDUEL, CMD_SELECT_DUEL, CMD_SELECT_MAIN, true}),
    [](const testing::TestParamInfo<CLoadCase>& info) { return std::string(info.param.name); });
}  // namespace

namespace {
struct CResumeCase {
    const char* name;
    int startLevel;
    uint32_t loadButton;
};

// One resume as the player sees it: where the game stopped and its picture,
// then, once the pieces the save still owed have come (and in a duel the
// blocker has taken some), the pieces and the puzzle view on the screen.
struct CResumeView {
    std::string atLoad;
    int pictureId = 0;
    std::string later;
    std::vector<uint32_t> viewPixels;
};

class ResumeTwiceTest : public QuitLoadBoxesTest, public testing::WithParamInterface<CResumeCase> {
protected:
    CResumeView ResumeAndLook()
    {
        CResumeView view;
        if (!ClickResume() || !ClickBoxButton(GetParam().loadButton) ||
            !m_Game.RunUntil([] { return StateId() == STATE_PLAY; }, 3000))
            return view;
        view.atLoad = PlaySnapshot();
        view.pictureId = g_PuzzleView.GetPictureId();
        m_Game.RunFor(1500);
        view.later = PlaySnapshot();
        CountScreenPixels(RECT{237, 28, 557, 268}, [&view](const RGBQUAD& p) {
            view.viewPixels.push_back(p.rgbRed | p.rgbGreen << 8 | p.rgbBlue << 16);
            return false;
        });
        return view;
    }
};

TEST_P(ResumeTwiceTest, OneSaveResumesTheSamePiecesInTheSamePlacesEveryTime)
{
    NewGame(GM_MAIN, GetParam().startLevel);
    ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 10000));
    // Saved at once after a word that filled the meter: the pieces it earned
    // are still owed, and come after the resume.
    ASSERT_TRUE(m_Player.PlayUntil([] { return g_PieceMeter.GetValue() >= g_PieceMeter.GetMax(); }, 120000));
    ASSERT_TRUE(ClickQuit());
    ASSERT_TRUE(ClickBoxButton(BOX_BUTTON_QUIT_AND_SAVE));
    ASSERT_TRUE(m_Game.RunUntil([] { return StateId() == STATE_TITLE; }, 3000));
    const std::string path = g_Paths.m_sSavedGame;
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(file.empty());

    CResumeView views[2];
    for (CResumeView& view : views) {
        std::ofstream(path, std::ios::binary).write(file.data(), static_cast<std::streamsize>(file.size()));
        Command(CMD_SET_STATE, STATE_TITLE);
        view = ResumeAndLook();
        ASSERT_FALSE(view.viewPixels.empty());
    }
    EXPECT_EQ(views[0].atLoad, views[1].atLoad);
    EXPECT_EQ(views[0].pictureId, views[1].pictureId);
    EXPECT_NE(views[0].later, views[0].atLoad) << "the owed pieces came";
    EXPECT_EQ(views[0].later, views[1].later);
    EXPECT_TRUE(views[0].viewPixels == views[1].viewPixels) << "the puzzle view shows the same";
}

INSTANTIATE_TEST_SUITE_P(SavedModes, ResumeTwiceTest,
                         testing::Values(CResumeCase{"MainGame", 1, CMD_SELECT_MAIN},
                                         CResumeCase{"WordDuel", 3, CMD_SELECT_DUEL}),
                         [](const testing::TestParamInfo<CResumeCase>& info) { return std::string(info.param.name); });
}  // namespace
