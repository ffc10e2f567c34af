// Every small box drawn from the game's own archive in a real window: its
// frame, buttons and check box are found by the names the boxes ask for, a
// typed text shows in its field, and each box is saved as
// shot-box-<name>.png for a look (in the build's screenshots folder, or the
// folder the environment's TL_SHOT_DIR names).
#include <gtest/gtest.h>

#include <cstdio>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/screens/DictionaryState.h"
#include "game/screens/GamePlayState.h"
#include "game/screens/LegalAgreeState.h"
#include "game/screens/NetCheckState.h"
#include "game/screens/SmallBoxes.h"
#include "game/screens/BoxCommands.h"
#include "game/shell/BoxParams.h"
#include "game/shell/BoxStatics.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameStateMgr.h"
#include "game/shell/Options.h"
#include "game/shell/StateIds.h"
#include "libs/rez/RezMgr.h"
#include "libs/text/ZubText.h"
#include "platform/win32/Messages.h"
#include "tests/game/screens/BoxShot.h"
#include "tests/game/shell/BoxScreenFixture.h"

namespace {

class SmallBoxShotsTest : public BoxShotsFixture {
protected:
    static void Save(const char* name) { SaveBoxShot(Work(), std::string("shot-box-") + name + ".png"); }
};

TEST_F(SmallBoxShotsTest, EveryBoxFindsItsArtAndShowsItsText)
{
    const struct {
        int m_nState;
        const char* m_pszName;
        const char* m_pszTyped;
        int m_nGameMode;
        int m_nLegalKind;
        std::vector<unsigned> m_Controls;  // control ids the box must hold
    } cases[] = {
        {STATE_CLAIMTICKET, "claimticket", "tl-4471-qx", GM_MAIN, 0, {}},
        {STATE_DICTIONARY, "dictionary", "zebu\tan ox of Asia", GM_MAIN, 0, {}},
        {STATE_EMAILCAPTURE, "emailcapture", "player@example.org", GM_MAIN, 0, {}},
        {STATE_GAMEPLAY, "gameplay-tavelore", "", GM_MAIN, 0, {1001, 1008, 1007}},
        {STATE_GAMEPLAY, "gameplay-wordduel", "", GM_WORDDUEL, 0, {1001, 1007}},
        {STATE_GAMEPLAY, "gameplay-racing", "", GM_RACING, 0, {1001, 1007}},
        {STATE_NETCHECK, "netcheck", "", GM_MAIN, 0, {}},
        {STATE_NONET, "nonet", "", GM_MAIN, 0, {2}},
        {STATE_NOCOMM, "nocomm", "", GM_MAIN, 0, {2}},
        {STATE_RACINGNAME, "racingname", "Speedy", GM_MAIN, 0, {}},
        {STATE_RACINGNAME, "racingname-refused", "0wen", GM_MAIN, 0, {}},
        {STATE_LEGALAGREE, "legalagree-share", "", GM_MAIN, LEGAL_SHARE, {2}},
        {STATE_LEGALAGREE, "legalagree-claim", "", GM_MAIN, LEGAL_CLAIM, {2}},
    };
    g_bNeverDoGameHints = false;
    SetNetCheckUrl("");
    for (const auto& c : cases) {
        g_nGameMode = c.m_nGameMode;
        g_szRacingName[0] = '\0';
        SetCurrentGamePlayTip(1);
        // The plain screen below draws nothing: each box gets a clean one, so the dimming shows.
        for (CDirSurf* surface : {Back(), Work()})
            surface->Fill(0x3A6EA8);
        const bool opened = c.m_nState == STATE_LEGALAGREE ? ShowLegalAgree(c.m_nLegalKind, true)
                                                           : OpenSmallBox(c.m_nState, true);
        ASSERT_TRUE(opened) << c.m_pszName;
        CMessageBoxState* box = Box();
        ASSERT_NE(box, nullptr) << c.m_pszName;
        EXPECT_GT(box->GetFrameWidth(), 0) << c.m_pszName << ": its frame was not found";
        const int buttons = c.m_Controls.empty() && c.m_nState != STATE_NETCHECK ? 2 : 0;
        EXPECT_GE(box->GetControls().GetCount(), buttons) << c.m_pszName;
        for (unsigned id : c.m_Controls)
            EXPECT_NE(box->GetControls().FindControl(id), nullptr) << c.m_pszName << " control " << id;
        for (const char* typed = c.m_pszTyped; *typed; ++typed) {
            if (*typed == '\t')
                box->OnKeyDown(VK_TAB, 0);
            else
                box->OnChar(static_cast<unsigned char>(*typed), 0);
        }
        box->Update();
        Save(c.m_pszName);
        g_StateMgr.PopState();
    }
    // The name kept from the last race, offered selected.
    std::snprintf(g_szRacingName, sizeof g_szRacingName, "%s", "Hettie Brambleworth");
    for (CDirSurf* surface : {Back(), Work()})
        surface->Fill(0x3A6EA8);
    ASSERT_TRUE(OpenSmallBox(STATE_RACINGNAME, true));
    Box()->Update();
    Save("racingname-offered");
    g_StateMgr.PopState();
}

}  // namespace
