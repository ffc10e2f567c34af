// The scores screen inside the whole game, with every table filled: ten
// local rows with the player's last game on line 3, twenty rows on both
// world boards and a racing table with the racer's own rows.
#pragma once
#include "game/screens/ScoresState.h"
#include "tests/game/screens/ScreensGame.h"

class ScoresScreenGame : public ScreensGame {
protected:
    void TearDown() override;
    // Leaves an open scores screen, then tables filled as above; the last game was of the mode, and a race's
    // ranks came back when raceResult is set.
    static void FillTables(int mode, bool raceResult);
    // The scores screen opened at once; null when it did not start.
    static CScoresState* OpenScores();
    // A left click (down and up) at the point, through the game manager.
    static void Click(int x, int y);
    static void ClickTab(int tab);
};
