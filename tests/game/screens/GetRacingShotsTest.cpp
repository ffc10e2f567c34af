// What a player sees of the racing download: the scripted player chooses
// racing on the mode select and types a racer name; the box waits for the
// test server, the race starts against the three fetched racers and the
// player plays a few words; with the server down the error frame shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/play/PlayGlobals.h"
#include "tests/game/screens/RacingDownloadGame.h"

namespace {

class RacingDownloadShots : public RacingDownload {
protected:
    void Shoot(const std::string& name)
    {
        std::filesystem::create_directories(TL_SHOT_DIR);
        const std::string path = std::string(TL_SHOT_DIR) + "/shot-getracing-" + name + ".png";
        ASSERT_TRUE(m_Game.SaveScreenshot(path)) << path;
        EXPECT_GT(std::filesystem::file_size(path), 10000u) << "a screen with something on it";
    }
};

TEST_F(RacingDownloadShots, TheWaitingBoxTheRaceAgainstTheFetchedRacersAndTheErrorFrame)
{
    HoldRacingAnswers();
    ASSERT_TRUE(m_Game.ChooseRaceFromTitle("Wordy Wren"));
    m_Game.RunFor(400);
    ASSERT_TRUE(Box() && Box()->IsBusy());
    Shoot("working");
    m_Server.Http().ReleaseHeld();
    // The answer comes in real time; frames pass quicker than that.
    ASSERT_TRUE(m_Game.RunUntil([] { return CurrentId() == STATE_PLAY || BoxFailed(); }, 120000));
    ASSERT_EQ(CurrentId(), STATE_PLAY);
    ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 10000));
    ASSERT_TRUE(m_Player.PlayUntil(
        [this] { return m_Player.GetWordsPlayed() >= 3 && *g_OpponentMgr.Get(2).GetLastWord() != '\0'; }, 20000))
        << "the player plays a few words while every racer enters its first";
    m_Game.RunFor(300);
    Shoot("race");

    m_Server.Http().SetFaultPolicy({});
    m_Server.SetRacingAnswer(CGameTestServer::ERacingAnswer::Down);
    Command(CMD_SET_STATE, STATE_TITLE);
    ASSERT_TRUE(m_Game.ChooseRaceFromTitle("Wordy Wren"));
    ASSERT_TRUE(m_Game.RunUntil(BoxFailed, 10000));
    m_Game.RunFor(300);
    Shoot("error");
    ASSERT_TRUE(CloseErrorFrame());
}

}  // namespace
