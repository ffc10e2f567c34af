// What the player earns or sets is kept the moment it is made: child
// processes of this test each start the whole game, make one change as a
// player makes it (a score entered after a game, options confirmed, Alt+Enter,
// a tick in the download box, ...), report what they did and are killed with
// SIGKILL at once, with no shut-down. The next start, in this process, finds
// the change.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <SDL.h>

#include "game/app/GameMgr.h"
#include "game/pictures/PackMgr.h"
#include "game/play/WordLists.h"
#include "game/screens/BoxCommands.h"
#include "game/screens/CreateState.h"
#include "game/screens/DownloadState.h"
#include "game/screens/OptionsState.h"
#include "game/screens/ScoreNameState.h"
#include "game/screens/ScoreTables.h"
#include "game/screens/TitleState.h"
#include "game/shell/BoxControls.h"
#include "game/shell/BuildKeys.h"
#include "game/shell/Globals.h"
#include "game/shell/MessageBoxState.h"
#include "game/shell/Options.h"
#include "game/shell/SavedGame.h"
#include "libs/gui/ZubGuiButton.h"
#include "libs/gui/ZubGuiCheckBox.h"
#include "libs/gui/ZubGuiMgr.h"
#include "platform/imagekit/xImage.h"
#include "tests/game/pictures/PictureFixtures.h"
#include "tests/game/play/PlayGameFixture.h"
#include "tests/support/GameProcess.h"
#include "tests/support/GameTestServer.h"

namespace fs = std::filesystem;

namespace {
constexpr const char* kChildOut = "TL_CHILD_OUT";
constexpr int kChildTimeoutMs = 180000;
constexpr const char* kName = "Kim";

// The dictionary update's words: one the server adds, one it removes (a
// word of the game's own dictionary).
constexpr const char* kAddedWord = "ZORBLE";
constexpr const char* kRemovedWord = "HOUSE";

// The last processed id and the update's words as the game holds them.
std::string UpdatedWords(bool added, bool removed)
{
    return std::to_string(g_nLastUpdateProcessed) + (added ? " added" : "") + (removed ? " removed" : "");
}

int LocalRowOf(const char* name)
{
    const CHighScoreMgr& local = g_aHighScoreTables[SCORE_TABLE_LOCAL];
    for (int i = 0; i < local.GetCount(); ++i)
        if (std::string(local.GetEntry(i).name) == name)
            return i;
    return -1;
}

// ---- The children: run only when the parent starts them. ----------------

class KilledGameChild : public PlayGameFixture {
protected:
    void SetUp() override
    {
        // The parent's data folder, kept from one child to the next.
        ResetDataDirForTests();
        ResetMessageQueueForTests();
        SetMessageBoxHookForTests([](const char*, const char*, UINT) { return IDNO; });
    }
    // Tells the parent what was done, then waits for the kill.
    [[noreturn]] static void ReportAndWait(const std::string& line)
    {
        std::ofstream(std::getenv(kChildOut)) << line << "\n";
        for (;;)
            ::pause();
    }
    // A click on the button or the check box that posts the command; false
    // when the controls have none.
    bool ClickControl(CZubGuiMgr& controls, uint32_t command)
    {
        for (CZubGuiControl* c = controls.GetFirst(); c; c = controls.GetNext()) {
            auto* button = dynamic_cast<CZubGuiButton*>(c);
            auto* check = dynamic_cast<CZubGuiCheckBox*>(c);
            if ((button && button->m_nCommand == command) || (check && check->m_nOnCommand == command)) {
                m_Player.Click(c->m_nCenterX, c->m_nCenterY);
                return true;
            }
        }
        return false;
    }
    // The box that is up, once it has had time to take input, and a click
    // on its control of the command.
    bool ClickInBox(int stateId, uint32_t command)
    {
        if (!m_Game.RunUntil([stateId] { return CHeadlessGame::CurrentStateId() == stateId; }, 3000))
            return false;
        m_Game.RunFor(600);
        auto* box = dynamic_cast<CMessageBoxState*>(g_StateMgr.GetCurrentState());
        return box && ClickControl(box->GetControls(), command);
    }
    bool ClickOnTitle(uint32_t command)
    {
        m_Game.RunFor(600);  // the title takes no input at first
        return ClickControl(CTitleState::Controls(), command);
    }
    // The options box opened from the title and its music knob dragged to a
    // quarter; the volume it shows, -1 when the box or the knob is missing.
    int LowerTheMusicInTheOptions()
    {
        auto box = [] { return dynamic_cast<COptionsState*>(g_StateMgr.GetCurrentState()); };
        if (!ClickOnTitle(CMD_OPTIONS) || !m_Game.RunUntil([&] { return box() != nullptr; }, 2000))
            return -1;
        m_Game.RunFor(600);
        const CMessageBoxSlider* music = box()->GetSlider(COptionsState::SLIDER_MUSIC);
        if (!music)
            return -1;
        m_Player.Drag(music->m_nKnobX, music->m_nKnobY, box()->GetFrameLeft() + 61 + 252 / 4, music->m_nKnobY);
        return music->GetValue();
    }
    // The agreement box up: its box ticked, AGREE pressed, the choice kept.
    void AgreeAndReport(const bool& skipNextTime)
    {
        ASSERT_TRUE(ClickInBox(STATE_LEGALAGREE, CMD_LEGAL_AGREED_ON));
        m_Game.RunFor(300);
        ASSERT_TRUE(ClickInBox(STATE_LEGALAGREE, LEGAL_AGREED));
        ASSERT_TRUE(m_Game.RunUntil([&] { return skipNextTime; }, 1000));
        ReportAndWait("value 1");
    }
    // New game pressed on the title of a later run, which offers pictures
    // first (the first run goes straight to the modes).
    bool StartANewGameOnALaterRun()
    {
        const fs::path folder = fs::path(std::getenv("XDG_DATA_HOME")) / "tavelore";
        fs::create_directories(folder);
        std::ofstream(folder / "Tavelore.ini") << "[Misc]\nNumRuns=1\n";
        if (!m_Game.StartAtTitle())
            return false;
        m_Game.RunFor(600);
        m_Player.PressKey(VK_RETURN);  // New game: the download box asks first
        return true;
    }
    // A pack of one photo, as the pack screen makes it once the photo is chosen.
    static bool MakePack()
    {
        const std::string photo = (fs::path(std::getenv("XDG_DATA_HOME")) / "photo.jpg").string();
        WriteTestPhoto(photo, 320, 240, CXIMAGE_FORMAT_JPG);
        return g_PackMgr.CreatePack("Holiday", photo) != nullptr;
    }
};

TEST_F(KilledGameChild, DISABLED_EntersAScore)
{
    ASSERT_TRUE(m_Game.Start());
    g_bDisableWorldRecords = true;  // no server here: the score stays at home
    ASSERT_TRUE(PlayAndEndGame());
    ASSERT_TRUE(m_Game.RunUntil([] { return dynamic_cast<CScoreNameState*>(g_StateMgr.GetCurrentState()); }, 5000));
    m_Player.TypeText(kName);
    m_Player.PressKey(VK_RETURN);
    ASSERT_TRUE(m_Game.RunUntil([] { return LocalRowOf(kName) >= 0; }, 2000));
    ReportAndWait("score " + std::to_string(g_aHighScoreTables[SCORE_TABLE_LOCAL].GetEntry(LocalRowOf(kName)).score));
}

TEST_F(KilledGameChild, DISABLED_MovesTheMusicVolumeAndPressesOk)
{
    ASSERT_TRUE(m_Game.StartAtTitle());
    const int volume = LowerTheMusicInTheOptions();
    ASSERT_TRUE(volume >= 0 && volume < 50) << volume;
    m_Player.PressKey(VK_RETURN);
    ASSERT_TRUE(m_Game.RunUntil([] { return CHeadlessGame::CurrentStateId() == STATE_TITLE; }, 2000));
    m_Game.RunFor(100);  // the box's closing command reaches the game manager
    ASSERT_EQ(g_nMusicVolume, volume);
    ReportAndWait("music " + std::to_string(volume));
}

TEST_F(KilledGameChild, DISABLED_SwitchesTheScreenWithAltEnter)
{
    ASSERT_TRUE(m_Game.StartAtTitle());
    m_Game.RunFor(600);
    const bool fullScreen = g_GameMgr.IsFullScreen();
    m_Player.PressAltKey(SDLK_RETURN);
    ASSERT_TRUE(m_Game.RunUntil([fullScreen] { return g_GameMgr.IsFullScreen() != fullScreen; }, 3000));
    ReportAndWait("value " + std::to_string(g_GameMgr.IsFullScreen()));
}

TEST_F(KilledGameChild, DISABLED_TicksNeverDownload)
{
    ASSERT_TRUE(StartANewGameOnALaterRun());
    ASSERT_TRUE(ClickInBox(STATE_DOWNLOAD, CMD_DOWNLOAD_NEVER_ON));
    ASSERT_TRUE(m_Game.RunUntil([] { return g_bNeverDownload; }, 1000));
    ReportAndWait("value 1");
}

TEST_F(KilledGameChild, DISABLED_MovesTheMusicAndAnswersNoToClearingTheScores)
{
    ASSERT_TRUE(m_Game.StartAtTitle());
    const int volume = LowerTheMusicInTheOptions();
    ASSERT_TRUE(volume >= 0 && volume < 50) << volume;
    ASSERT_TRUE(ClickControl(dynamic_cast<COptionsState*>(g_StateMgr.GetCurrentState())->GetControls(),
                             OPTIONS_CLEAR_SCORES));
    ASSERT_TRUE(ClickInBox(STATE_MESSAGEBOX, CMD_BOX_NO));
    ASSERT_TRUE(m_Game.RunUntil([] { return CHeadlessGame::CurrentStateId() == STATE_TITLE; }, 2000));
    ASSERT_EQ(g_nMusicVolume, volume);
    ReportAndWait("value " + std::to_string(volume));
}

TEST_F(KilledGameChild, DISABLED_ReachesANewHighestLevel)
{
    ASSERT_TRUE(m_Game.Start());
    ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 10000));
    // The tester's key deals the next level: the 25th, past the 20 offered from the start.
    Command(CMD_PLAY_DEBUG_KEYS, 0);
    g_nLevel = 24;
    m_Player.PressKey(VK_RIGHT);
    Command(CMD_PLAY_DEBUG_KEYS, 0);
    ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 10000));
    ASSERT_EQ(g_nMaxLevel[GM_MAIN], 25);
    ReportAndWait("value 25");
}

TEST_F(KilledGameChild, DISABLED_TurnsTheTipsOff)
{
    m_Game.KeepTipsOn();
    ASSERT_TRUE(m_Game.Start());
    ASSERT_TRUE(ClickInBox(STATE_GAMEPLAY, CMD_TIPS_DISABLE));
    ASSERT_TRUE(m_Game.RunUntil([] { return g_bNeverDoGameHints; }, 1000));
    ReportAndWait("value 1");
}

TEST_F(KilledGameChild, DISABLED_NamesTheRacer)
{
    ASSERT_TRUE(m_Game.StartAtTitle());
    ASSERT_TRUE(m_Game.ChooseRaceFromTitle("Zed"));
    ASSERT_STREQ(g_szRacingName, "Zed");
    ReportAndWait("value Zed");
}

TEST_F(KilledGameChild, DISABLED_AgreesToTheClaimTerms)
{
    ASSERT_TRUE(m_Game.StartAtTitle());
    ASSERT_TRUE(ClickOnTitle(CMD_TITLE_CLAIM_TICKET));
    AgreeAndReport(g_bSkipClaimAgree);
}

TEST_F(KilledGameChild, DISABLED_AgreesToTheShareTerms)
{
    ASSERT_TRUE(m_Game.StartAtTitle());
    ASSERT_TRUE(MakePack());
    Command(CMD_SET_STATE, STATE_CREATE);
    ASSERT_TRUE(m_Game.RunUntil([] { return CHeadlessGame::CurrentStateId() == STATE_CREATE; }, 3000));
    m_Game.RunFor(600);
    ASSERT_TRUE(ClickControl(CCreateState::Controls(), CMD_CREATE_SHARE));
    AgreeAndReport(g_bSkipShareAgree);
}

TEST_F(KilledGameChild, DISABLED_MakesAPack)
{
    ASSERT_TRUE(m_Game.StartAtTitle());
    const int counter = g_nPackCounter;
    ASSERT_TRUE(MakePack());
    m_Game.Frame();
    ASSERT_EQ(g_nPackCounter, counter + 1);
    ReportAndWait("value " + std::to_string(g_nPackCounter));
}

// The download box's word update: the server adds a word and removes one.
// Reports the last processed id and the words on the add and remove lists.
TEST_F(KilledGameChild, DISABLED_TakesADictionaryUpdate)
{
    CGameTestServer server;
    ASSERT_TRUE(server.Start());
    server.SetDictionaryPassword(g_BuildKeys.m_sDictionaryPassword);
    server.AddDictionaryEdit(150, "addwordtoaddlist", kAddedWord);
    server.AddDictionaryEdit(151, "addwordtoremovelist", kRemovedWord);
    ASSERT_TRUE(StartANewGameOnALaterRun());
    FinishWordTrees();
    ASSERT_TRUE(g_Dictionary.IsWord(kRemovedWord));
    ASSERT_FALSE(g_Dictionary.IsWord(kAddedWord));
    ASSERT_TRUE(ClickInBox(STATE_DOWNLOAD, CMD_BOX_YES));
    ASSERT_TRUE(m_Game.RunUntil([] { return g_nLastUpdateProcessed == 151; }, 30000));
    m_Game.Frame();  // the frame that took the update has ended: its settings are written
    ReportAndWait("value " + UpdatedWords(g_AddWords.IsWord(kAddedWord), g_RemoveWords.IsWord(kRemovedWord)));
}

// Where a game's end is cut off, from the Yes to the end confirmation to the
// name box, and whether the game was resumed from its save.
constexpr const char* kEndMoment = "TL_END_MOMENT";
constexpr const char* kEndResumed = "TL_END_RESUMED";
enum EEndMoment { END_CONFIRMED, END_BEFORE_GAME_OVER, END_GAME_OVER_PANEL, END_NAME_BOX };

TEST_F(KilledGameChild, DISABLED_EndsAGame)
{
    const int moment = std::atoi(std::getenv(kEndMoment));
    ASSERT_TRUE(m_Game.Start());
    g_bDisableWorldRecords = true;  // no server here: the score stays at home
    ASSERT_TRUE(WaitForWordPlay(10000));
    ASSERT_TRUE(m_Player.PlayOneWord(false));
    if (std::string(std::getenv(kEndResumed)) == "1") {
        // SAVE GAME, then RESUME on the title and the saved mode as the load box offers it.
        Command(CMD_PLAY_SAVE_NOW, 0);
        ASSERT_TRUE(m_Game.RunUntil([] { return CHeadlessGame::CurrentStateId() == STATE_TITLE; }, 3000));
        ASSERT_TRUE(ClickOnTitle(CMD_TITLE_RESUME));
        ASSERT_TRUE(m_Game.RunUntil([] { return CHeadlessGame::CurrentStateId() == STATE_LOAD; }, 3000));
        m_Game.RunFor(600);
        m_Player.PressKey(VK_RETURN);
        ASSERT_TRUE(WaitForWordPlay(10000));
        ASSERT_TRUE(g_bResumeSavedGame);
        ASSERT_TRUE(m_Player.PlayOneWord(false));
    }
    // END GAME (Ctrl+E), then YES.
    Command(CMD_ACCEL_CTRL_E, 0);
    ASSERT_TRUE(ClickInBox(STATE_MESSAGEBOX, CMD_BOX_YES));
    ASSERT_TRUE(m_Game.RunUntil([] { return Play() && Play()->HasDelayedStep(); }, 2000));
    if (moment == END_BEFORE_GAME_OVER) {
        m_Game.Frame();
        m_Game.Frame();
        ASSERT_TRUE(Play()->HasDelayedStep()) << "the game over is still to come";
    } else if (moment >= END_GAME_OVER_PANEL) {
        ASSERT_TRUE(WaitForStep(PLAYSTEP_GAME_OVER, 2000));
        ASSERT_TRUE(m_Game.RunUntil([] { return Play()->GetClickStep() == PLAYSTEP_END; }, 20000));
    }
    if (moment == END_NAME_BOX) {
        m_Game.RunFor(1000);  // the input dead time of the confirmation
        m_Player.Click(400, 300);
        ASSERT_TRUE(m_Game.RunUntil([] {
            auto* box = dynamic_cast<CScoreNameState*>(g_StateMgr.GetCurrentState());
            return box && !box->IsWorking();
        }, 5000));
    }
    ASSERT_GT(g_nScore, 0);
    ReportAndWait("score " + std::to_string(g_nScore));
}

// ---- The parent. ----------------------------------------------------------

class KilledGame : public testing::Test {
protected:
    void SetUp() override
    {
        m_sOldData = std::getenv("XDG_DATA_HOME");
        m_Folder = fs::path(m_sOldData) / "killed";
        fs::remove_all(m_Folder);
        fs::create_directories(m_Folder);
        ::setenv("XDG_DATA_HOME", m_Folder.c_str(), 1);
        ::setenv("GTEST_ALSO_RUN_DISABLED_TESTS", "1", 1);
        ::unsetenv("GTEST_TOTAL_SHARDS");
        ::unsetenv("GTEST_SHARD_INDEX");
        ResetDataDirForTests();
    }
    void TearDown() override
    {
        ::setenv("XDG_DATA_HOME", m_sOldData.c_str(), 1);
        ::unsetenv("GTEST_ALSO_RUN_DISABLED_TESTS");
        ::unsetenv(kChildOut);
        ResetDataDirForTests();
    }
    // Runs the child until it reports, kills it with SIGKILL and returns
    // what it reported after the tag.
    std::string RunAndKill(const char* test, const std::string& tag)
    {
        const std::string out = (m_Folder / (std::string(test) + ".txt")).string();
        ::setenv(kChildOut, out.c_str(), 1);
        const std::string filter = std::string("--gtest_filter=KilledGameChild.DISABLED_") + test;
        CGameProcess child;
        EXPECT_TRUE(child.Start(fs::read_symlink("/proc/self/exe").c_str(), filter.c_str(), "dummy", out + ".log"));
        const bool reported = child.WaitForText(out, "\n", kChildTimeoutMs);
        ::kill(child.GetPid(), SIGKILL);
        child.Close();
        EXPECT_TRUE(reported) << test << ":\n" << ReadWholeText(out + ".log").substr(0, 6000);
        const std::string report = ReadWholeText(out);
        EXPECT_EQ(report.rfind(tag + " ", 0), 0u) << report;
        if (!reported || report.size() <= tag.size() + 1)
            return "";
        return report.substr(tag.size() + 1, report.find('\n') - tag.size() - 1);
    }

    fs::path m_Folder;
    std::string m_sOldData;
};

TEST_F(KilledGame, AScoreAndTheOptionsSavedWithOkAreFoundAtTheNextStart)
{
    const int score = std::atoi(RunAndKill("EntersAScore", "score").c_str());
    const int volume = std::atoi(RunAndKill("MovesTheMusicVolumeAndPressesOk", "music").c_str());
    ASSERT_GE(score, 0);
    ASSERT_GE(volume, 0);

    SetMessageBoxHookForTests([](const char*, const char*, UINT) { return IDNO; });
    CHeadlessGame game;
    ASSERT_TRUE(game.StartAtTitle());
    game.RunFor(600);
    EXPECT_EQ(CHeadlessGame::CurrentStateId(), STATE_TITLE) << "the named game is not asked again";
    const int row = LocalRowOf(kName);
    EXPECT_GE(row, 0) << "the score is in the home table";
    if (row >= 0) {
        EXPECT_EQ(g_aHighScoreTables[SCORE_TABLE_LOCAL].GetEntry(row).score, score);
    }
    EXPECT_STREQ(g_GameMgr.GetHighScoreDefaultName(), kName) << "and the name is offered again";
    EXPECT_EQ(g_nMusicVolume, volume);
    game.Stop();
    SetMessageBoxHookForTests({});
}

// A change made outside the options box's OK, and the value the next start reads.
struct CKeptChange {
    const char* m_sChild;
    std::string (*m_pReadBack)();
};

void PrintTo(const CKeptChange& change, std::ostream* out)
{
    *out << change.m_sChild;
}

std::string Flag(bool value)
{
    return std::to_string(value ? 1 : 0);
}

const CKeptChange kKeptChanges[] = {
    {"SwitchesTheScreenWithAltEnter", [] { return Flag(g_GameMgr.IsFullScreen()); }},
    {"TicksNeverDownload", [] { return Flag(g_bNeverDownload); }},
    {"MovesTheMusicAndAnswersNoToClearingTheScores", [] { return std::to_string(g_nMusicVolume); }},
    {"ReachesANewHighestLevel", [] { return std::to_string(g_nMaxLevel[GM_MAIN]); }},
    {"TurnsTheTipsOff", [] { return Flag(g_bNeverDoGameHints); }},
    {"NamesTheRacer", [] { return std::string(g_szRacingName); }},
    {"AgreesToTheClaimTerms", [] { return Flag(g_bSkipClaimAgree); }},
    {"AgreesToTheShareTerms", [] { return Flag(g_bSkipShareAgree); }},
    {"MakesAPack", [] { return std::to_string(g_nPackCounter); }},
    {"TakesADictionaryUpdate",
     [] {
         FinishWordTrees();
         return UpdatedWords(g_Dictionary.IsWord(kAddedWord), !g_Dictionary.IsWord(kRemovedWord));
     }},
};

class KilledAfterAChange : public KilledGame, public testing::WithParamInterface<CKeptChange> {};

TEST_P(KilledAfterAChange, TheNextStartFindsIt)
{
    const std::string made = RunAndKill(GetParam().m_sChild, "value");
    ASSERT_FALSE(made.empty());

    SetMessageBoxHookForTests([](const char*, const char*, UINT) { return IDNO; });
    CHeadlessGame game;
    game.KeepTipsOn();  // the tips setting as the file has it
    ASSERT_TRUE(game.StartAtTitle());
    EXPECT_EQ(GetParam().m_pReadBack(), made);
    game.Stop();
    SetMessageBoxHookForTests({});
}

INSTANTIATE_TEST_SUITE_P(EachChange, KilledAfterAChange, testing::ValuesIn(kKeptChanges),
                         [](const testing::TestParamInfo<CKeptChange>& info) { return info.param.m_sChild; });

// A game whose end is cut off at any moment from its confirmation to the name
// box keeps its score: the next start asks its name and the home table takes
// it; a resumed game's save has gone, as it goes when the game ends, so the
// game is not scored twice. Once named, the game is not asked again.
struct CEndCut {
    const char* m_sName;
    EEndMoment m_eMoment;
    bool m_bResumed;
};

void PrintTo(const CEndCut& cut, std::ostream* out)
{
    *out << cut.m_sName;
}

const CEndCut kEndCuts[] = {
    {"FreshAtTheYes", END_CONFIRMED, false},
    {"FreshBeforeTheGameOver", END_BEFORE_GAME_OVER, false},
    {"FreshOnTheGameOverPanel", END_GAME_OVER_PANEL, false},
    {"FreshInTheNameBox", END_NAME_BOX, false},
    {"ResumedAtTheYes", END_CONFIRMED, true},
    {"ResumedBeforeTheGameOver", END_BEFORE_GAME_OVER, true},
    {"ResumedOnTheGameOverPanel", END_GAME_OVER_PANEL, true},
    {"ResumedInTheNameBox", END_NAME_BOX, true},
};

class KilledAfterTheEnd : public KilledGame, public testing::WithParamInterface<CEndCut> {
protected:
    void TearDown() override
    {
        ::unsetenv(kEndMoment);
        ::unsetenv(kEndResumed);
        KilledGame::TearDown();
    }
};

TEST_P(KilledAfterTheEnd, TheNextStartAsksTheNameAndKeepsTheScore)
{
    ::setenv(kEndMoment, std::to_string(GetParam().m_eMoment).c_str(), 1);
    ::setenv(kEndResumed, GetParam().m_bResumed ? "1" : "0", 1);
    const int score = std::atoi(RunAndKill("EndsAGame", "score").c_str());
    ASSERT_GT(score, 0);

    SetMessageBoxHookForTests([](const char*, const char*, UINT) { return IDNO; });
    CHeadlessGame game;
    CScriptedPlayer player(game);
    ASSERT_TRUE(game.StartAtTitle());
    g_bDisableWorldRecords = true;
    EXPECT_FALSE(SavedGameExists()) << "no RESUME for a game that has ended";
    auto nameBox = [] {
        auto* box = dynamic_cast<CScoreNameState*>(g_StateMgr.GetCurrentState());
        return box && !box->IsWorking() && !box->HasFailed();
    };
    ASSERT_TRUE(game.RunUntil(nameBox, 3000)) << "the name box over the title";
    game.RunFor(600);
    fs::create_directories(TL_SHOT_DIR);
    EXPECT_TRUE(game.SaveScreenshot(std::string(TL_SHOT_DIR) + "/shot-killed-" + GetParam().m_sName + ".png"));
    player.TypeText("Lee");
    player.PressKey(VK_RETURN);
    ASSERT_TRUE(game.RunUntil([] { return CHeadlessGame::CurrentStateId() == STATE_SCORES; }, 5000));
    const int row = LocalRowOf("Lee");
    ASSERT_GE(row, 0) << "the score is in the home table";
    EXPECT_EQ(g_aHighScoreTables[SCORE_TABLE_LOCAL].GetEntry(row).score, score);
    EXPECT_EQ(g_aHighScoreTables[SCORE_TABLE_LOCAL].GetCount(), 1);
    game.Stop();

    // The named game is asked no more.
    CHeadlessGame next;
    ASSERT_TRUE(next.StartAtTitle());
    next.RunFor(1500);
    EXPECT_EQ(CHeadlessGame::CurrentStateId(), STATE_TITLE);
    EXPECT_EQ(g_aHighScoreTables[SCORE_TABLE_LOCAL].GetCount(), 1);
    next.Stop();
    SetMessageBoxHookForTests({});
}

INSTANTIATE_TEST_SUITE_P(EachMoment, KilledAfterTheEnd, testing::ValuesIn(kEndCuts),
                         [](const testing::TestParamInfo<CEndCut>& info) { return info.param.m_sName; });
}  // namespace
