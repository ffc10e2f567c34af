// The scores screen: the local, daily and all-time tables and the daily and
// global racing tables on five tabs, the last game's rows marked, a button
// back to the title and, after a race, one to race again.
#pragma once
#include <string>
#include <vector>

#include "game/screens/ScoresLayout.h"
#include "game/shell/Commands.h"
#include "game/shell/GameState.h"

class CZubGuiMgr;

// A finished race's ranks came back (g_RaceResult): set before the screen
// opens after a race, cleared when it ends.
extern bool g_bRaceResult;

enum EScoresCommand {
    CMD_SCORES_MENU = 42075,
    CMD_SCORES_RACE_AGAIN = 44050,
    CMD_SCORES_IGNORED = 42065,
};
// The tab highlights' sprite id.
constexpr int kScoresHighlightSprite = 202;

// The pictures ("SET frame") the screen looked for since it opened and did
// not find; each miss is also logged.
const std::vector<std::string>& GetScoresMissingPictures();

// What the screen reads of the globals: the last game, its ranks and the
// tables.
SScoresView CurrentScoresView();

class CScoresState : public CGameState {
public:
    bool Init(int id, DWORD p1, DWORD p2, DWORD p3) override;
    void Term() override;
    void Reset() override;
    bool Update() override;
    bool Resume(int modalId) override;
    bool Redraw(bool noPresent) override;
    bool OnCommand(int notifyCode, int commandId, LPARAM lParam) override;
    bool OnKeyDown(WPARAM virtualKey, LPARAM flags) override;
    bool OnLButtonDown(WPARAM keys, int x, int y) override;
    bool OnLButtonUp(WPARAM keys, int x, int y) override;
    bool OnMouseMove(WPARAM keys, int x, int y) override;

    int GetTab() const { return m_nTab; }
    int GetShownMode() const { return m_nShownMode; }
    // The lines the shown tab drew last.
    const std::vector<SScoresLine>& GetDrawnLines() const { return m_Lines; }
    static CZubGuiMgr* GetControlList();

private:
    void CreateControls();
    void CreateTabHighlights();
    void DrawTab();
    void DrawFrame(int panel, int panelFrame, int headerFrame, int tabsFrame);
    void DrawLines(bool racing);
    // An empty online table that never heard from its server says so over its lines.
    void SayWhyEmpty(bool answered, int rows) const;
    void FinishFrame();
    void ShowTabHighlight(int hovered);
    // Two frames of the screen before a button's command acts.
    void RunTwoFrames();

    int m_nTab = SCORES_TAB_LOCAL;
    int m_nShownMode = 1;
    bool m_bDrawnOnce = false;
    std::vector<SScoresLine> m_Lines;
};
