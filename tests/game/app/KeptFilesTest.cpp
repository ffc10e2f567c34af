// The player's files as the whole game keeps them, played as a person plays:
// a data folder that refuses every write is told once in a box and the game
// plays on; start-up clears what writers killed midway left; and a game of
// no points is no high score.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/app/GameMgr.h"
#include "game/pictures/PackMgr.h"
#include "game/screens/CreateState.h"
#include "game/screens/ScoreNameState.h"
#include "game/screens/ScoreTables.h"
#include "game/shell/MessageBoxState.h"
#include "game/shell/Options.h"
#include "libs/gui/ZubGuiCheckBox.h"
#include "libs/gui/ZubGuiMgr.h"
#include "platform/imagekit/xImage.h"
#include "platform/win32/SafeFile.h"
#include "tests/game/pictures/PictureFixtures.h"
#include "tests/game/play/PlayGameFixture.h"

namespace fs = std::filesystem;

namespace {
fs::path DataFolder()
{
    return fs::path(std::getenv("XDG_DATA_HOME")) / "tavelore";
}

class KeptFilesTest : public PlayGameFixture {
protected:
    KeptFilesTest() { m_bStartInSetUp = false; }
    void TearDown() override
    {
        SetSafeWriteFailureForTests(ESafeWriteStep::None);
        PlayGameFixture::TearDown();
    }
    // The boxes that opened from here on, counted each frame.
    int CountBoxesWhile(const std::function<bool()>& until, DWORD maxMs)
    {
        m_Game.RunUntil([&] {
            const bool up = CHeadlessGame::CurrentStateId() == STATE_MESSAGEBOX;
            if (up && !m_bBoxWasUp) {
                ++m_nBoxes;
                m_sLastBox = g_BoxParams.m_szBody;
            }
            m_bBoxWasUp = up;
            return until();
        }, maxMs);
        return m_nBoxes;
    }

    int m_nBoxes = 0;
    bool m_bBoxWasUp = false;
    std::string m_sLastBox;
};

// Writes are refused as a full disk or a read-only folder refuses them (the
// tests run with rights that a read-only folder would not stop).
TEST_F(KeptFilesTest, AFolderThatRefusesWritesIsToldOnceAndTheGamePlaysOn)
{
    ASSERT_TRUE(m_Game.StartAtTitle());
    m_Game.RunFor(600);
    SetSafeWriteFailureForTests(ESafeWriteStep::Rename);

    m_Player.PressAltKey(SDLK_RETURN);  // a kept setting changes
    EXPECT_EQ(CountBoxesWhile([] { return false; }, 500), 1);
    ASSERT_EQ(CHeadlessGame::CurrentStateId(), STATE_MESSAGEBOX);
    EXPECT_NE(m_sLastBox.find("scores and settings could not be written"), std::string::npos) << m_sLastBox;
    EXPECT_NE(m_sLastBox.find(DataFolder().string()), std::string::npos) << "it says where: " << m_sLastBox;
    fs::create_directories(TL_SHOT_DIR);
    EXPECT_TRUE(m_Game.SaveScreenshot(std::string(TL_SHOT_DIR) + "/shot-keptfiles-write-refused.png"));
    m_Player.PressKey(VK_RETURN);
    ASSERT_TRUE(m_Game.RunUntil([] { return CHeadlessGame::CurrentStateId() == STATE_TITLE; }, 2000));

    // Later failures in the session, on the title and over a game, open no other box.
    m_Player.PressAltKey(SDLK_RETURN);
    EXPECT_EQ(CountBoxesWhile([] { return false; }, 500), 1);
    ASSERT_TRUE(m_Game.StartMainGameFromTitle());
    EXPECT_EQ(CountBoxesWhile([] { return g_bPlaying; }, 10000), 1);
    EXPECT_TRUE(g_bPlaying) << "the game plays on";
    EXPECT_TRUE(m_Player.PlayOneWord(false));
}

// The pack screen's on/off tick is written to the pack at once: refused, it
// is told in the same box.
TEST_F(KeptFilesTest, APackChoiceThatCannotBeWrittenIsTold)
{
    ASSERT_TRUE(m_Game.StartAtTitle());
    const std::string photo = (DataFolder() / "holiday.jpg").string();
    WriteTestPhoto(photo, 320, 240, CXIMAGE_FORMAT_JPG);
    ASSERT_NE(g_PackMgr.CreatePack("Holiday", photo), nullptr);
    Command(CMD_SET_STATE, STATE_CREATE);
    ASSERT_TRUE(m_Game.RunUntil([] { return CHeadlessGame::CurrentStateId() == STATE_CREATE; }, 3000));
    m_Game.RunFor(600);
    SetSafeWriteFailureForTests(ESafeWriteStep::Rename);
    CZubGuiCheckBox* tick = nullptr;
    CZubGuiMgr& controls = CCreateState::Controls();
    for (CZubGuiControl* c = controls.GetFirst(); c; c = controls.GetNext())
        if (auto* box = dynamic_cast<CZubGuiCheckBox*>(c); box && box->m_nOffCommand == CPackMgr::kRowOffCommand)
            tick = box;
    ASSERT_NE(tick, nullptr);
    m_Player.Click(tick->m_nCenterX, tick->m_nCenterY);
    EXPECT_EQ(CountBoxesWhile([] { return false; }, 500), 1);
    EXPECT_NE(m_sLastBox.find(DataFolder().string()), std::string::npos) << m_sLastBox;
    EXPECT_FALSE(g_PackMgr.GetPack(0)->IsEnabled()) << "the choice still counts in this session";
}

// Temporary files of every safe-written file whose writer was killed go at
// start-up; a running writer's and other files stay.
TEST_F(KeptFilesTest, TheStartClearsWhatKilledWritersLeft)
{
    const pid_t gone = fork();
    if (gone == 0)
        _exit(0);
    ASSERT_GT(gone, 0);
    waitpid(gone, nullptr, 0);
    const std::string dead = std::to_string(gone);
    const std::string running = std::to_string(getppid());
    fs::create_directories(DataFolder());
    const char* const staleNames[] = {"Tavelore.ini.tmp", "Tavelore.dat.tmp", "Tavelore.sav.tmp", "Tavelore.reg.tmp",
                                      "Tavelore_00001_ABC.zpk.tmp"};
    for (const char* name : staleNames)
        std::ofstream(DataFolder() / (name + dead + "-0")) << "half";
    const fs::path kept[] = {DataFolder() / ("Tavelore.ini.tmp" + running + "-2"), DataFolder() / "notes.tmp",
                             DataFolder() / ("notes.tmp" + dead + "-x")};
    for (const fs::path& path : kept)
        std::ofstream(path) << "keep";

    ASSERT_TRUE(m_Game.StartAtTitle());
    for (const char* name : staleNames)
        EXPECT_FALSE(fs::exists(DataFolder() / (name + dead + "-0"))) << name;
    for (const fs::path& path : kept)
        EXPECT_TRUE(fs::exists(path)) << path;
}

// A game ended with no points asks no name and adds no row; the boards come
// as after any game.
TEST_F(KeptFilesTest, AGameOfNoPointsIsNoHighScore)
{
    ASSERT_TRUE(m_Game.Start());
    g_bDisableWorldRecords = true;  // no server here
    ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 10000));
    ASSERT_EQ(g_nScore, 0);
    g_BoxParams.m_nPressedButton = CMD_BOX_YES;
    Command(CMD_BOX_CLOSED, BOX_CONTEXT_END_CONFIRM);
    ASSERT_TRUE(m_Game.RunUntil([] { return Play() && Play()->GetClickStep() == PLAYSTEP_END; }, 20000));
    m_Game.RunFor(1000);
    m_Player.Click(400, 300);
    bool asked = false;
    ASSERT_TRUE(m_Game.RunUntil([&] {
        auto* box = dynamic_cast<CScoreNameState*>(g_StateMgr.GetCurrentState());
        asked = asked || (box && !box->IsWorking());
        return CHeadlessGame::CurrentStateId() == STATE_SCORES;
    }, 10000));
    EXPECT_FALSE(asked) << "no name box";
    EXPECT_EQ(g_aHighScoreTables[SCORE_TABLE_LOCAL].GetCount(), 0);
}

// A resumed game's save goes only once the ended game's score is on disk:
// with the folder refusing writes, the save stays.
TEST_F(KeptFilesTest, AResumedGameWhoseScoreCannotBeWrittenKeepsItsSave)
{
    ASSERT_TRUE(m_Game.Start());
    ASSERT_TRUE(WaitForWordPlay(10000));
    ASSERT_TRUE(m_Player.PlayOneWord(false));
    Command(CMD_PLAY_SAVE_NOW, 0);
    ASSERT_TRUE(m_Game.RunUntil([] { return CHeadlessGame::CurrentStateId() == STATE_TITLE; }, 3000));
    ASSERT_TRUE(g_GameMgr.LoadGame());
    ASSERT_TRUE(WaitForWordPlay(10000));
    ASSERT_TRUE(g_bResumeSavedGame);
    ASSERT_GT(g_nScore, 0);

    SetSafeWriteFailureForTests(ESafeWriteStep::Rename);
    g_BoxParams.m_nPressedButton = CMD_BOX_YES;
    Command(CMD_BOX_CLOSED, BOX_CONTEXT_END_CONFIRM);
    ASSERT_TRUE(WaitForStep(PLAYSTEP_GAME_OVER, 2000));
    m_Game.RunFor(500);
    EXPECT_TRUE(fs::exists(DataFolder() / "Tavelore.sav")) << "the save is all that holds the score";
}
}  // namespace
