// The picture-list download box as the window tests meet it: new pictures on
// the test server, the box's step, and its buttons clicked by the scripted
// player while the network answers in real time.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "game/screens/DownloadState.h"
#include "game/shell/Commands.h"
#include "game/shell/GameStateMgr.h"
#include "libs/gui/ZubGuiButton.h"
#include "platform/imagekit/xImage.h"
#include "tests/game/pictures/PictureFixtures.h"
#include "tests/support/GameTestServer.h"
#include "tests/support/ScriptedPlayer.h"

// The server offers count small photos numbered from firstNew on; those after
// the first come slowly, so that the box's count can be seen going up.
inline void ServeNewPictures(CGameTestServer& server, int firstNew, int count)
{
    const std::vector<uint8_t> bytes = EncodeTestPhoto(320, 240, CXIMAGE_FORMAT_JPG);
    for (int n = firstNew; n < firstNew + count; ++n)
        server.AddPicture(n, std::string(bytes.begin(), bytes.end()));
    const std::string first = "/pictures/" + std::to_string(firstNew) + ".jpg";
    server.Http().SetFaultPolicy([first](const SHttpRequest& request, int) {
        const bool slow = request.m_sPath.rfind("/pictures/", 0) == 0 && request.m_sPath != first;
        return slow ? SServerFault{EServerFault::Delay, 700, 0} : SServerFault{};
    });
}

class CDownloadBoxPlayer {
public:
    CDownloadBoxPlayer(CHeadlessGame& game, CScriptedPlayer& player) : m_Game(game), m_Player(player) {}

    static CDownloadState* Box() { return dynamic_cast<CDownloadState*>(g_StateMgr.GetCurrentState()); }
    static int Step() { return Box() ? Box()->GetStep() : 0; }

    // Frames with a little real time between them, for answers the server
    // delays. It gives up once kMaxQuiet of real time went by with no
    // progress (the screen, the box's step and its count of pictures the
    // same), so that a loaded machine is not taken for a box that stopped.
    bool RunUntilReal(const std::function<bool()>& condition)
    {
        auto end = std::chrono::steady_clock::now() + kMaxQuiet;
        SProgress seen = Progress();
        while (!condition()) {
            if (const SProgress now = Progress(); now != seen) {
                seen = now;
                end = std::chrono::steady_clock::now() + kMaxQuiet;
            }
            if (std::chrono::steady_clock::now() > end)
                return false;
            m_Game.Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
        return true;
    }
    // A click where the box drew the button of the command; the box's step
    // must move on from it.
    void ClickButton(uint32_t command)
    {
        ASSERT_NE(Box(), nullptr) << "no download box for the click on " << command;
        for (CZubGuiControl* control = Box()->GetControls().GetFirst(); control;
             control = Box()->GetControls().GetNext()) {
            auto* button = dynamic_cast<CZubGuiButton*>(control);
            if (button && button->m_nCommand == command) {
                const int step = Step();
                m_Player.Click(button->m_nCenterX, button->m_nCenterY);
                EXPECT_TRUE(RunUntilReal([step] { return Step() != step; })) << "the click on " << command;
                return;
            }
        }
        ADD_FAILURE() << "no button " << command;
    }

    // From the question: Yes, then the pictures counted in one by one until
    // the box says they are all in; shoot names what is on screen.
    void TakeTheOffer(int count, const std::function<void(const std::string&)>& shoot)
    {
        ASSERT_EQ(Step(), DOWNLOAD_ASK);
        shoot("ask");
        ClickButton(CMD_BOX_YES);
        ASSERT_TRUE(RunUntilReal([] { return Step() == DOWNLOAD_PICTURES && Box()->GetPicturesAdded() == 1; }));
        m_Game.RunFor(200);
        shoot("fetching");
        ASSERT_TRUE(RunUntilReal([] { return Step() == DOWNLOAD_CLOSING; }));
        EXPECT_EQ(Box()->GetPicturesAdded(), count);
        shoot("done");
    }

private:
    static constexpr std::chrono::seconds kMaxQuiet{30};
    struct SProgress {
        int state, step, added;
        bool operator!=(const SProgress& other) const
        {
            return state != other.state || step != other.step || added != other.added;
        }
    };
    static SProgress Progress()
    {
        return {CHeadlessGame::CurrentStateId(), Step(), Box() ? Box()->GetPicturesAdded() : 0};
    }

    CHeadlessGame& m_Game;
    CScriptedPlayer& m_Player;
};
