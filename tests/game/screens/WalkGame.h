// The whole game with the game test server and a player who keeps the tips
// on, watched for every name a lookup does not find: what the walk through
// every screen and box and its screenshots share.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "tests/game/play/PlayGameFixture.h"
#include "tests/support/GameTestServer.h"
#include "tests/support/PresentProbe.h"

class WalkGame : public PlayGameFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Names the place of the walk that the next misses belong to.
    static void Walking(const std::string& place);
    // Every miss so far as "place: kind name", one a line; empty when none.
    static std::string Misses();

    // Saves what the window shows as "shot-walk-<name>.png" in the shot
    // folder, when there is one.
    void Shot(const std::string& name);
    // Opens a box with open, lets it settle, saves its shot and closes it
    // (and whatever its closing opened) as a player would, Esc first. A box
    // that may refuse to open here (it needs what its own screen sets up)
    // is only noted when it does.
    void VisitBox(const std::string& name, int stateId, const std::function<bool()>& open, bool mayRefuse = false);
    // Esc on each box up until none is left; a box that stays is closed by hand.
    void CloseBoxes();
    // The start screen of a new game of the mode, from the title.
    void StartGame(int mode, int level);
    static bool BoxUp();

    CGameTestServer m_Server;
    std::string m_sShotFolder;
    // Set before SetUp: besides the shots asked for, one of every screen
    // during its entry wipe ("entry-<n>-<screen>") and of every box as it
    // fades out ("close-<n>-over-<screen>"), taken from inside the wipe or fade.
    bool m_bShootChanges = false;

private:
    std::string ShotPath(const std::string& name) const;
    void ShootChange(const CPresentProbe::Frame& frame);

    std::unique_ptr<CPresentProbe> m_pChangeProbe;
    CPresentProbe::Frame m_Steady;  // the last frame presented outside a wipe or a fade-out
    int m_nChangeFrames = 0;        // frames of the wipe or fade-out so far; -1 once it was shot
    const CState* m_pChangeCovered = nullptr;  // the screen under the box fading out, null in a wipe
    int m_nChanges = 0;
    std::string m_sEntryShot;  // an entry's shot, named after its screen once that is up
};
