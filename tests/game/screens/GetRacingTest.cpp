// The racing download in the whole game against the game test server: a
// race chosen on the mode select fetches its three racers, who are named
// from the answer and replay their recordings; a hostile answer or a server
// that is down ends in the error frame with no race, and the player is back
// on the mode select; Cancel while waiting does the same.
#include <gtest/gtest.h>

#include <string>

#include "game/play/PieceGrid.h"
#include "game/play/PlayCommands.h"
#include "game/play/PlayGlobals.h"
#include "game/play/RacingData.h"
#include "game/play/RecordGame.h"
#include "tests/game/screens/RacingDownloadGame.h"

namespace {
using ERacingAnswer = CGameTestServer::ERacingAnswer;

TEST_F(RacingDownload, ARaceFetchesItsRacersAndTheyReplayTheirRecordings)
{
    ASSERT_TRUE(m_Game.ChooseRaceFromTitle("Speedy"));
    ASSERT_TRUE(m_Game.RunUntil([] { return CurrentId() == STATE_PLAY; }, 5000)) << "the race starts by itself";
    EXPECT_EQ(g_nGameMode, GM_RACING);
    const auto received = m_Server.ReceivedOn(GetNetServicePath(NET_SERVICE_RACING));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(FormField(received[0].m_Fields, "action"), "getdata");
    EXPECT_EQ(FormField(received[0].m_Fields, "name"), "Speedy");
    EXPECT_FALSE(FormField(received[0].m_Fields, "installguid").empty());
    for (int i = 0; i < 3; ++i)
        EXPECT_STREQ(g_OpponentMgr.Get(i).GetRecord().GetPlayerName(), CGameTestServer::kRacerNames[i]) << i;
    EXPECT_FALSE(g_OpponentData.IsComplete()) << "the fetched games serve one race";

    ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 10000));
    // Each racer enters its recorded words on the player's clock and earns their pieces.
    ASSERT_TRUE(m_Game.RunUntil([] { return std::string(g_OpponentMgr.Get(0).GetLastWord()) == "RAIN"; }, 15000));
    EXPECT_EQ(std::string(g_OpponentMgr.Get(2).GetLastWord()), "STAR") << "the slowest racer is one word behind";
    EXPECT_TRUE(m_Game.RunUntil([] { return g_OpponentMgr.Get(0).GetView().GetPercent(PIECE_PLAYER) > 0; }, 3000))
        << "its pieces come in, uncovering its own picture";
}

TEST_F(RacingDownload, AHostileAnswerOrNoServerEndsInTheErrorFrameWithNoRace)
{
    for (ERacingAnswer answer : {ERacingAnswer::Truncated, ERacingAnswer::Oversized, ERacingAnswer::WrappingSizes,
                                 ERacingAnswer::BadRecording, ERacingAnswer::Down}) {
        SCOPED_TRACE(static_cast<int>(answer));
        m_Server.SetRacingAnswer(answer);
        ASSERT_TRUE(m_Game.ChooseRaceFromTitle("Speedy"));
        ASSERT_TRUE(m_Game.RunUntil(BoxFailed, 10000));
        EXPECT_EQ(g_StateMgr.GetPausedState()->GetId(), STATE_SELECT);
        EXPECT_FALSE(g_OpponentData.IsComplete());
        ASSERT_TRUE(CloseErrorFrame());
        m_Game.RunFor(1000);
        EXPECT_EQ(CurrentId(), STATE_SELECT) << "no race starts";
        m_Player.PressKey(VK_ESCAPE);  // back to the title for the next answer
    }
    // The server answers well again: the next race starts.
    m_Server.SetRacingAnswer(ERacingAnswer::Valid);
    ASSERT_TRUE(m_Game.ChooseRaceFromTitle("Speedy"));
    EXPECT_TRUE(m_Game.RunUntil([] { return CurrentId() == STATE_PLAY; }, 5000));
}

TEST_F(RacingDownload, CancelWhileWaitingShowsTheErrorFrameAndOkStartsNoRace)
{
    HoldRacingAnswers();
    ASSERT_TRUE(m_Game.ChooseRaceFromTitle("Speedy"));
    m_Game.RunFor(200);
    ASSERT_TRUE(Box() && Box()->IsBusy());
    m_Player.PressKey(VK_ESCAPE);
    ASSERT_TRUE(m_Game.RunUntil(BoxFailed, 1000));
    ASSERT_TRUE(CloseErrorFrame());
    m_Game.RunFor(1000);
    EXPECT_EQ(CurrentId(), STATE_SELECT);
    EXPECT_FALSE(g_OpponentData.IsComplete());
}

}  // namespace

namespace {

// The race a player ends goes to the racing board through the score box
// with its recorded game whole, down to the NUL every recording ends in.
TEST_F(RacingDownload, AnEndedRaceReachesTheRacingBoardWithItsWholeRecordedGame)
{
    ASSERT_TRUE(m_Game.ChooseRaceFromTitle("Speedy"));
    ASSERT_TRUE(m_Game.RunUntil([] { return CurrentId() == STATE_PLAY; }, 5000));
    ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 10000));
    ASSERT_TRUE(m_Player.PlayOneWord(false));
    const std::string path = GetNetServicePath(NET_SERVICE_RACING);
    const auto posted = [&] {
        for (const SReceived& r : m_Server.ReceivedOn(path))
            if (FormField(r.m_Fields, "action") == "addscores")
                return true;
        return false;
    };
    // The race ends at once (the game's own game-over command), its panel
    // clicked away, and the score box posts it by itself.
    Command(CMD_PLAY_CHEAT_GAME_OVER, 0);
    ASSERT_TRUE(m_Game.RunUntil([] { return Play() && Play()->GetClickStep() == PLAYSTEP_END; }, 20000));
    m_Game.RunFor(1000);
    m_Player.Click(400, 300);
    ASSERT_TRUE(m_Game.RunUntil(posted, 20000)) << "the score box posts the race";
    size_t size = 0;
    const BYTE* recorded = g_RecordGame.SaveToMemory(&size);
    ASSERT_GT(size, 0u);
    ASSERT_EQ(recorded[size - 1], 0) << "a recorded game ends in a NUL";
    const SReceived race = m_Server.ReceivedOn(path).back();
    EXPECT_EQ(FormField(race.m_Fields, "name"), "Speedy");
    // Byte for byte, but for the saving time (8 bytes at 72) each copy stamps.
    std::string sent = FormField(race.m_Fields, "data");
    ASSERT_EQ(sent.size(), size);
    std::string made(recorded, recorded + size);
    sent.replace(72, 8, 8, '-');
    made.replace(72, 8, 8, '-');
    EXPECT_EQ(sent, made);
    ASSERT_EQ(m_Server.RacingBoard().size(), 1u);
    EXPECT_EQ(m_Server.RacingBoard()[0].m_sName, "Speedy");
}

}  // namespace
