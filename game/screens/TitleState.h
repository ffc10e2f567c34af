// The title screen: the game's main menu and the hub every screen returns
// to. Its buttons follow the build keys; its dancing letters come and go
// with the title music; it shows the version and, once a run, may offer the
// e-mail box. Also the sparkle logic of its letters.
#pragma once
#include <cstdint>
#include <vector>

#include <string>

#include "game/screens/MenuScreen.h"

struct CBuildKeys;
struct CLogicEntry;
class CLogicObject;
class CZubGuiMgr;

// The commands of the title's own buttons.
enum ETitleCommand : uint32_t {
    CMD_TITLE_RESUME = 43078,
    CMD_TITLE_NEW_GAME = 42193,
    CMD_TITLE_PHOTOS = 44020,
    CMD_TITLE_CLAIM_TICKET = 44022,
};

// The sprite id shared by the title's and the mode select's dancing letters.
constexpr uint32_t kDancingLettersId = 1701;

struct CTitleButton {
    const char* imageSet;
    uint32_t command;
    int x, y;  // centre
};

// The title's buttons in drawing order under the build keys.
std::vector<CTitleButton> GetTitleButtons(const CBuildKeys& keys);

// What the new-game button leads to: the picture-list download box (43081)
// when it may run now, else the mode-select screen (40011).
struct CNewGameFacts {
    bool neverDownload;
    bool downloadRan;
    bool downloadBuilt;  // the download box exists in this build
    int numRuns;
    int gamesStarted;
};
int ChooseNewGameCommand(const CNewGameFacts& facts);




// A sparkle over a title letter: shown at half translucency for 100 ms,
// then removed.
void TitleTileLogic(CLogicObject* pObject);
// The title screen's logics, for the game's logic registry.
const CLogicEntry* GetTitleLogics(int* count);

class CTitleState : public CMenuScreen {
public:
    CTitleState();

    static constexpr int kMusicPeriodMs = 24000;
    static constexpr int kFirstMusicMs = 300;
    static constexpr int kKeyGuardMs = 500;

    bool Init(int id, DWORD p1, DWORD p2, DWORD p3) override;
    bool Leave(int nextId) override;
    bool Resume(int modalId) override;
    bool Update() override;
    bool OnCommand(int notifyCode, int commandId, LPARAM lParam) override;
    bool OnKeyDown(WPARAM virtualKey, LPARAM flags) override;
    bool Redraw(bool fullRepaint) override;

    // The run-long control list of the title.
    static CZubGuiMgr& Controls();
    // Deletes the run-long control list's controls (at shut-down).
    static void ClearControls();
    static DWORD GetTimeOnScreen();
    bool AreLettersShown() const { return m_bLettersShown; }

private:
    void CreateControls();
    void DrawVersion();
    void DrawAll();
    void UpdateMusicAndLetters();
    void CreateLetters();
    void OnNewGame();
    void OnResume();
    void OfferEmail();
    // The name box for a kept game that was never named; false when there is none.
    bool OfferKeptGame();

    bool m_bLettersShown = false;
    bool m_bResuming = false;
    // Whether the resume button was made for a saved game.
    bool m_bResumeOffered = false;
};
