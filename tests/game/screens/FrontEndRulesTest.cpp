// The title's buttons by build keys, the new-game rule, and the start-level
// rules of the mode select and its box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/screens/LevelState.h"
#include "game/screens/RunFacts.h"
#include "game/screens/SelectState.h"
#include "game/screens/TitleState.h"
#include "game/shell/BuildKeys.h"
#include "game/shell/Commands.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/Options.h"

namespace {
// Flattens the buttons to NAME@x,y entries in list order, each followed by a space, so one string
// comparison checks names, places and order together. The expected strings need that last space
// too.
std::string Describe(const std::vector<CTitleButton>& buttons)
{
    std::string text;
    // Adding 14 skips the "TITLE_BUTTONS_" in front of each set name, so a name must be at least
    // that long.
    for (const CTitleButton& b : buttons)
        text += std::string(b.imageSet + 14) + "@" + std::to_string(b.x) + "," + std::to_string(b.y) + " ";
    return text;
}
}  // namespace

TEST(TitleButtons, TheBuildKeysChooseThePhotoAndMoreGamesButtons)
{
    // These five stay the same whatever the build keys say; each case below adds only what follows
    // them.
    const std::string row = "RESUMEGAME@80,458 OPTIONS@230,458 NEWGAME@400,458 HIGHSCORES@570,458 EXIT@720,458 ";
    struct CCase {
        bool noSharing, noTickets, moreGames, maker;
        int moreX, moreY;
        std::string rest;
    };
    // Only both disabling keys together remove the ticket button, and the photo button then moves
    // to 400, midway between 305 and 495. A position of 0 means the default: x 0 gives 90 and y 0
    // gives 26, while x 300 is taken as it is. In the last row neither the maker key nor y 40
    // shows anything without the more-games key.
    const CCase cases[] = {
        {false, false, false, false, 0, 0, "CREATEEDITPHOTOS@305,562 ENTERCLAIMTICKET@495,562 "},
        {false, true, false, false, 0, 0, "CREATEEDITPHOTOS@305,562 ENTERCLAIMTICKET@495,562 "},
        {true, false, false, false, 0, 0, "ADDPHOTOS@305,562 ENTERCLAIMTICKET@495,562 "},
        {true, true, false, false, 0, 0, "ADDPHOTOS@400,562 "},
        {true, true, true, false, 0, 0, "ADDPHOTOS@400,562 TITLEMOREGAMES@90,26 "},
        {true, true, true, true, 300, 0, "ADDPHOTOS@400,562 TITLEMOREGAMES@300,26 ZUBRANE@720,338 "},
        {true, true, false, true, 0, 40, "ADDPHOTOS@400,562 "},
    };
    for (const CCase& c : cases) {
        CBuildKeys keys;
        keys.m_bDisablePackSharing = c.noSharing;
        keys.m_bDisableClaimTickets = c.noTickets;
        keys.m_bMoreGamesButton = c.moreGames;
        keys.m_bZubraneButton = c.maker;
        keys.m_nMoreGamesButtonX = c.moreX;
        keys.m_nMoreGamesButtonY = c.moreY;
        EXPECT_EQ(Describe(GetTitleButtons(keys)), row + c.rest);
    }
}

TEST(TitleButtons, NewGameOpensTheDownloadOnlyWhenItMayRunNow)
{
    struct CCase {
        CNewGameFacts facts;
        int command;
    };
    // The last three rows have run and game counts that would otherwise allow the download, so the
    // one flag decides.
    const CCase cases[] = {
        {{false, false, true, 1, 0}, CMD_SELECT_MODE},  // the very first game of the first run
        {{false, false, true, 1, 1}, CMD_DOWNLOAD},     // a later game of the first run
        {{false, false, true, 2, 0}, CMD_DOWNLOAD},     // any later run
        {{false, true, true, 2, 3}, CMD_SELECT_MODE},   // the download ran in this run
        {{true, false, true, 5, 3}, CMD_SELECT_MODE},   // NeverDownload
        {{false, false, false, 5, 3}, CMD_SELECT_MODE}, // no download box in this build
    };
    for (const CCase& c : cases)
        EXPECT_EQ(ChooseNewGameCommand(c.facts), c.command)
            << c.facts.neverDownload << c.facts.downloadRan << c.facts.downloadBuilt << c.facts.numRuns
            << c.facts.gamesStarted;
}

TEST(StartLevel, TheBoxIsOfferedOnlyToAReturningPlayerOfTheMode)
{
    struct CCase {
        int mode, numRuns, maxLevel, modeRuns;
        bool offered;
    };
    // Each refused GM_MAIN row breaks one condition and meets the others; the racing row meets
    // them all and is still refused.
    const CCase cases[] = {
        {GM_MAIN, 1, 47, 3, false},   // first run
        {GM_MAIN, 2, 1, 3, false},    // never got past level 1
        {GM_MAIN, 2, 47, 0, false},   // never played the mode
        {GM_MAIN, 2, 47, 1, true},    {GM_WORDDUEL, 3, 12, 1, true},
        {GM_RACING, 3, 47, 5, false}, // never in racing
    };
    for (const CCase& c : cases) {
        g_nNumRuns = c.numRuns;
        g_nMaxLevel[c.mode] = c.maxLevel;
        g_nNumModeRuns[c.mode] = c.modeRuns;
        EXPECT_EQ(ShouldOfferStartLevel(c.mode), c.offered) << c.mode << " " << c.numRuns << " " << c.maxLevel;
    }
    // The globals outlive the test, so the run count goes back to that of a first run.
    g_nNumRuns = 1;
}

TEST(StartLevel, ButtonsMapToLevelsAndTheLimitFollowsTheMode)
{
    // After the first button the levels go up in tens: 43132 is one step on and gives 10, 43140 is
    // nine steps on and gives 90.
    EXPECT_EQ(GetLevelForButton(43131), 1);
    EXPECT_EQ(GetLevelForButton(43132), 10);
    EXPECT_EQ(GetLevelForButton(43140), 90);
    for (int other : {0, 43130, 43141, -1})
        EXPECT_EQ(GetLevelForButton(other), 1) << other;
    // The limit is the highest level reached but at least 20, so 25 stays 25 and 5 becomes 20.
    // Racing stays at 20 even with 90 reached.
    g_nMaxLevel[GM_MAIN] = 25;
    EXPECT_EQ(GetStartLevelLimit(GM_MAIN), 25);
    g_nMaxLevel[GM_MAIN] = 5;
    EXPECT_EQ(GetStartLevelLimit(GM_MAIN), 20) << "1, 10 and 20 are always offered";
    g_nMaxLevel[GM_RACING] = 90;
    EXPECT_EQ(GetStartLevelLimit(GM_RACING), 20);
    g_nMaxLevel[GM_MAIN] = g_nMaxLevel[GM_RACING] = 20;
}
