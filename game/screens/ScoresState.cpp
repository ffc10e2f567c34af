// The scores screen's start, end, drawing, tabs and buttons.
#include "game/screens/ScoresState.h"

#include "game/play/Music.h"
#include "game/play/PlayGlobals.h"
#include "game/screens/GetRacingState.h"
#include "game/screens/ScoreTables.h"
#include "game/shell/Commands.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameStateMgr.h"
#include "game/shell/Globals.h"
#include "game/shell/Options.h"
#include "game/shell/ScreenText.h"
#include "game/shell/SpriteLayer.h"
#include "game/shell/SpriteQueries.h"
#include "game/shell/StateIds.h"
#include "libs/DDrawMgr/Display.h"
#include "libs/core/EngineCore.h"
#include "libs/core/LogFile.h"
#include "libs/graphics/ImageSet.h"
#include "libs/graphics/Sprite.h"
#include "libs/graphics/SpriteMgr.h"
#include "libs/graphics/SpriteStartup.h"
#include "libs/rez/ZubInfo.h"
#include "libs/gui/ZubGuiButton.h"
#include "libs/gui/ZubGuiMgr.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Window.h"

// Shows the high-score tables on tabs and reacts to clicks, hovering and button commands. Init
// makes the highlight sprites and buttons, picks a first tab from a view of the global tables, and
// then paints. DrawTab is the one painting path: it lays down the pictures, builds the lines for
// the current tab and look, writes them, and ends with the buttons. A click on another tab sets
// tab and look together and paints again, while hovering only switches sprite flags. The controls,
// highlight pointers and missing-picture list are file-wide, so Init and Term have to reset them
// between showings.
bool g_bRaceResult = false;

namespace {
CZubGuiMgr g_ScoresControls;
std::vector<std::string> g_MissingPictures;
// The tab highlights, slot i for tab i + 1 (none when its frame is missing).
CSprite* g_apTabHighlights[kScoresTabCount] = {};

constexpr uint32_t kButtonId = 1;
constexpr uint32_t kButtonFlags = 128;  // clickable
constexpr int kButtonY = 576;
constexpr DWORD kBlinkMs = 7777, kBlinkPeriodMs = 300;
constexpr DWORD kMusicFadeMs = 3000;
constexpr int kWipeMs = 500;
constexpr int kPanelX = 26, kPanelY = 97, kTabsY = 68;
constexpr int kHighlightDepth = 1000;
constexpr COLORREF kTextColour = 0x323232, kHighlightColour = 0xF56723;
constexpr int kTextSize = 896;
constexpr DWORD kTextFlags = 0x1C01;
constexpr int kShadowOpacity = 63;
// Over the empty lines of an online table.
constexpr RECT kNoAnswerRect{118, 256, 684, 314};

// Init copies g_nGameMode into the shown mode unconverted, so these numbers must match the game
// modes. DrawTab treats a value that is neither 2 nor 3 as the main look.
enum { MODE_MAIN_LOOK = 1, MODE_DUEL_LOOK = 2, MODE_RACING_LOOK = 3 };
enum EPanel { PANEL_TAVELORE, PANEL_WORDDUEL, PANEL_RACING };
constexpr const char* kHighlights = "SCORES_TABHIGHLIGHTS_TAVELORE";
// Indexed by EPanel, so both lists must keep the same order.
const char* const kPanels[] = {"SCORES_SCOREPANELS_TAVELORE", "SCORES_SCOREPANELS_WORDDUEL",
                               "SCORES_SCOREPANELS_RACING"};

CImageSetMgr* ImageSets()
{
    return g_EngineCore.GetManagerAs<CImageSetMgr>(ENGINE_MGR_IMAGESETS);
}

// Every picture the screen looks for; a miss is logged and kept.
CImage* FindFrame(const char* set, int frame)
{
    CImageSetMgr* sets = ImageSets();
    // Without an image-set manager the picture counts as missing and takes the same path as an
    // absent frame.
    CImage* image = sets ? sets->GetImage(set, frame) : nullptr;
    if (!image) {
        DebugPrintf("Scores screen: no frame %i in %s\n", frame, set);
        // Entries are not checked for duplicates: a tab painted twice with the same frame missing
        // adds it twice.
        g_MissingPictures.push_back(std::string(set) + " " + std::to_string(frame));
    }
    return image;
}

CDirSurf* BufferSurface(CDisplayBuffer* buffer)
{
    return buffer ? buffer->GetSurface() : nullptr;
}

// The (193, 193, 193) of the cells in the work buffer's pixel format.
DWORD CellFillColour(const CDirSurf& surface)
{
    return PackSurfaceColour(surface.GetBpp(), 193, 193, 193);
}

// A frame drawn by its top-left corner into the work and the back buffer.
void DrawPicture(const char* set, int frame, int x, int y)
{
    CImage* image = FindFrame(set, frame);
    CDisplay* display = GetDisplay(g_EngineCore);
    CSpriteLayer layer;
    if (!image || !display || !layer.Init(&g_EngineCore, true, false, false))
        return;
    // Each surface is tested on its own, so a missing one does not keep the picture from the
    // other.
    for (CDirSurf* target : {BufferSurface(display->GetWork()), BufferSurface(display->GetBack())}) {
        if (!target)
            continue;
        layer.SetTarget(target);
        layer.DrawImage(x, y, image);
    }
}

void FillCell(CDirSurf& work, const SScoresColumn& column, int top)
{
    // The fill starts fillShift pixels left of the text column: with left 200 and fillShift 10 it
    // covers from 190 up to the column's right edge.
    RECT fill{column.left - column.fillShift, top, column.right, top + kScoresCellHeight};
    work.FillRect(&fill, CellFillColour(work));
}

void DrawCellText(CDirSurf& work, const SScoresColumn& column, int top, const std::string& text, bool highlighted)
{
    // The caller has already filled the cell, so an empty text leaves a plain grey box.
    if (text.empty())
        return;
    CTextStyle style;
    style.m_sFont = "TAHOMA";  // the heavier face keeps the small rows readable
    style.m_nHeight = kTextSize;
    style.m_Colour = highlighted ? kHighlightColour : kTextColour;
    style.m_nOpacity = 255;
    style.m_nShadowOpacity = kShadowOpacity;
    // A column can add flags to the shared ones but cannot take any of those away.
    style.m_dwFlags = column.flags | kTextFlags;
    RECT area{column.left + 1, top, column.right + 1, top + kScoresCellHeight};
    // A name too long for its cell ends in "..." rather than in half a letter;
    // the face's line overhangs the cell's height, so only the width is judged.
    const RECT room{area.left, area.top - kScoresCellHeight, area.right, area.bottom + kScoresCellHeight};
    // The fit is judged in a room three cell heights tall, but the shortened text is drawn in the
    // cell's own area.
    DrawSurfaceText(&work, FitTextInRect(text, "", room, style).c_str(), area, style);
}

bool AddButton(const char* set, int x, uint32_t command)
{
    // Checked first, so that a missing picture is logged and no button is made without one.
    if (!FindFrame(set, 1))
        return false;
    auto* button = new CZubGuiImageButton();
    // All buttons get the same id; their command tells them apart. A button that fails to
    // initialise is never offered to the list, and one that fails at either step is deleted here.
    // After success this function no longer frees it.
    if (!button->InitByName(kButtonId, x, kButtonY, command, &g_EngineCore, set, 0, kButtonFlags) ||
        !g_ScoresControls.AddControl(button, true)) {
        delete button;
        return false;
    }
    return true;
}
}  // namespace

// Ranks and modes are copied as they stand at the call, while the tables are only pointed to. A
// view is therefore meant for immediate use, and DrawTab takes a new one for each painting.
SScoresView CurrentScoresView()
{
    SScoresView view;
    view.m_nGameMode = g_nGameMode;
    view.m_pLastEntry = g_LastPostedGame.m_pEntry;
    view.m_nHomeRank = g_LastPostedGame.m_nHomeRank;
    view.m_nDailyRank = g_LastPostedGame.m_Ranks.m_nDaily;
    view.m_nAllTimeRank = g_LastPostedGame.m_Ranks.m_nAllTime;
    view.m_bRaceResult = g_bRaceResult;
    view.m_nRacingRank = g_RaceResult.m_nRank;
    view.m_nDailyRacingRank = g_RaceResult.m_nDailyRank;
    view.m_sRacingName = g_szRacingName;
    for (int i = 0; i < SCORE_TABLE_COUNT; ++i)
        view.m_apTables[i] = &g_aHighScoreTables[i];
    view.m_pRacing = &g_RacingScoreTable;
    return view;
}

const std::vector<std::string>& GetScoresMissingPictures()
{
    return g_MissingPictures;
}

CZubGuiMgr* CScoresState::GetControlList()
{
    return &g_ScoresControls;
}

// Puts the fields back to a screen that has not been painted, so Redraw leaves the tab alone until
// Init has run again. The file-wide controls and highlights are not touched here; Term deals with
// them.
void CScoresState::Reset()
{
    CGameState::Reset();
    m_nTab = SCORES_TAB_LOCAL;
    m_nShownMode = MODE_MAIN_LOOK;
    m_bDrawnOnce = false;
    m_Lines.clear();
}

bool CScoresState::Init(int id, DWORD p1, DWORD p2, DWORD p3)
{
    if (!CGameState::Init(id, p1, p2, p3))
        return false;
    g_MissingPictures.clear();
    m_nTab = SCORES_TAB_LOCAL;
    CreateTabHighlights();
    m_bDrawnOnce = false;
    // The tabs and buttons need the cursor, whatever hid it before.
    while (ShowCursor(TRUE) < 0) {
    }
    CreateControls();
    PlayScoresMusic(kMusicFadeMs);
    // Replaces the local tab set above as a placeholder, now that the choice can be made from the
    // current ranks.
    m_nTab = ChooseFirstScoresTab(CurrentScoresView());
    m_nShownMode = g_nGameMode;
    DrawTab();
    WipeIn(kWipeMs);
    // Set last, because Redraw paints the tab only when this is true; a request during the set-up
    // draws nothing.
    m_bDrawnOnce = true;
    return true;
}

void CScoresState::Term()
{
    CGameState::Term();
    if (g_EngineCore.IsReady())
        RemoveSpritesById(kScoresHighlightSprite, true);
    // The pointers are dropped even when the engine is not ready, so that no later hover can reach
    // a sprite of the previous showing.
    for (CSprite*& sprite : g_apTabHighlights)
        sprite = nullptr;
    g_ScoresControls.Clear();
    Reset();
    g_bCheated = false;
    // The flag serves one showing: unless it is set again, the next opening has only the menu
    // button.
    g_bRaceResult = false;
}

bool CScoresState::Update()
{
    g_ScoresControls.Update();
    g_ScoresControls.Draw(false);
    CGameState::Present();
    return true;
}

bool CScoresState::Resume(int)
{
    ShowAfterBox();
    return true;
}

bool CScoresState::Redraw(bool)
{
    // False means there is no engine or display to draw with. A screen that has not been painted
    // yet still returns true, without drawing.
    if (!g_EngineCore.IsReady() || !GetDisplay(g_EngineCore))
        return false;
    if (m_bDrawnOnce)
        DrawTab();
    return true;
}

void CScoresState::RunTwoFrames()
{
    Update();
    Update();
}

bool CScoresState::OnCommand(int, int commandId, LPARAM)
{
    switch (commandId) {
    case CMD_SCORES_MENU:
        RunTwoFrames();
        g_StateMgr.ChangeState(STATE_TITLE, 0, 0, 0);  // this screen is gone now
        return true;
    case CMD_SCORES_RACE_AGAIN:
        RunTwoFrames();
        // The racing-data box fetches new opponents and answers with 44035.
        ShowGetRacing(true);
        return true;
    case CMD_RACING_DATA_READY:
        // The mode is set before the command is posted, and posting lets this handler return
        // before the new game begins.
        g_nGameMode = GM_RACING;
        PostMessageA(g_hMainWnd, WM_COMMAND, CMD_NEW_GAME, 0);
        return true;
    case CMD_SCORES_IGNORED:
        return true;
    default:
        return false;
    }
}

bool CScoresState::OnKeyDown(WPARAM virtualKey, LPARAM)
{
    // Three keys lead back to the title; other keys do nothing, but also count as handled.
    if (virtualKey == VK_SPACE || virtualKey == VK_RETURN || virtualKey == VK_ESCAPE)
        g_StateMgr.ChangeState(STATE_TITLE, 0, 0, 0);
    return true;
}

bool CScoresState::OnLButtonDown(WPARAM keys, int x, int y)
{
    g_ScoresControls.OnLButtonDown(keys, x, y);
    const int tab = HitScoresTab(x, y);
    // A click on the tab already shown is ignored, which saves a full repaint.
    if (tab != SCORES_TAB_NONE && tab != m_nTab) {
        // The racing tabs have the highest numbers, so one comparison picks the look. After a
        // duel, clicking another non-racing tab changes the look from 2 to 1.
        m_nShownMode = tab >= SCORES_TAB_DAILY_RACING ? MODE_RACING_LOOK : MODE_MAIN_LOOK;
        m_nTab = tab;
        DrawTab();
        // The pointer now rests on the selected tab, so the hover is worked out again and the
        // highlight there is hidden.
        OnMouseMove(keys, x, y);
    }
    return true;
}

bool CScoresState::OnLButtonUp(WPARAM keys, int x, int y)
{
    g_ScoresControls.OnButtonUp(keys, x, y);
    return true;
}

bool CScoresState::OnMouseMove(WPARAM keys, int x, int y)
{
    g_ScoresControls.OnMouseMove(keys, x, y);
    const int tab = HitScoresTab(x, y);
    ShowTabHighlight(tab != m_nTab ? tab : SCORES_TAB_NONE);
    return true;
}

void CScoresState::CreateControls()
{
    g_ScoresControls.Clear();
    g_ScoresControls.Init(g_hMainWnd, nullptr);
    // Read only while the buttons are made, so the flag must be set before the screen opens. The
    // pair stands 100 pixels either side of 400, where the single button goes.
    if (g_bRaceResult) {
        AddButton("SCORES_BUTTONS_MENU", 300, CMD_SCORES_MENU);
        AddButton("SCORES_BUTTONS_RACEAGAIN", 500, CMD_SCORES_RACE_AGAIN);
    } else {
        AddButton("SCORES_BUTTONS_MENU", 400, CMD_SCORES_MENU);
    }
    // The last button made blinks: race again after a race, else the menu.
    CZubGuiControl* last = nullptr;
    for (CZubGuiControl* c = g_ScoresControls.GetFirst(); c; c = g_ScoresControls.GetNext())
        last = c;
    // Stays null if no button could be made. If the race-again picture is missing, the menu button
    // is the last one and blinks instead.
    if (last)
        last->StartBlink(kBlinkMs, kBlinkPeriodMs);
}

void CScoresState::CreateTabHighlights()
{
    CSpriteMgr* sprites = GetSpriteMgr(g_EngineCore);
    CImageSetMgr* sets = ImageSets();
    CImageSet* set = sets ? sets->FindSet(kHighlights) : nullptr;
    if (!sprites)
        return;
    for (int tab = 1; tab <= kScoresTabCount; ++tab) {
        // The tab number is also the frame number: tab 3 takes frame 3 and slot 2. The lookup
        // comes before the set is tested, so a missing set is logged for each tab.
        CImage* image = FindFrame(kHighlights, tab);
        if (!image || !set)
            continue;
        // The frame is cut to its tab: its hotspot is the tab's centre.
        const SScoresTabRect& r = GetScoresTabRect(tab);
        // For a tab at x 100, 81 wide, with an image offset of 3, this gives 100 + 40 + 3 = 143.
        const int x = r.x + r.w / 2 + image->GetOffsetX();
        const int y = r.y + r.h / 2 + image->GetOffsetY();
        // The highlights share one sprite id, which lets Term remove them with a single call.
        CSprite* sprite = sprites->CreateSpriteByLogicName(kScoresHighlightSprite, x, y, kHighlightDepth,
                                                           "DoNothing", 0);
        if (!sprite)
            continue;
        sprite->SetImageSet(set, tab);
        // Starts hidden; ShowTabHighlight clears the flag when the pointer is over the tab.
        sprite->drawFlags |= DRAW_HIDDEN;
        g_apTabHighlights[tab - 1] = sprite;
    }
}

// Leaves at most one highlight visible. A value that matches no tab, such as SCORES_TAB_NONE,
// hides them all.
void CScoresState::ShowTabHighlight(int hovered)
{
    for (int tab = 1; tab <= kScoresTabCount; ++tab) {
        CSprite* sprite = g_apTabHighlights[tab - 1];
        if (!sprite)
            continue;
        if (tab == hovered)
            sprite->drawFlags &= ~DRAW_HIDDEN;
        else
            sprite->drawFlags |= DRAW_HIDDEN;
    }
}

void CScoresState::DrawTab()
{
    if (m_nShownMode == MODE_RACING_LOOK) {
        // In the racing look, any tab other than the daily one is shown as the global table.
        const bool daily = m_nTab == SCORES_TAB_DAILY_RACING;
        DrawFrame(PANEL_RACING, daily ? 1 : 2, 3, 1);
        m_Lines = BuildRacingLines(daily ? SCORES_TAB_DAILY_RACING : SCORES_TAB_GLOBAL_RACING, CurrentScoresView());
        DrawLines(true);
        SayWhyEmpty(g_RacingScoreTable.HasServerAnswered(), g_RacingScoreTable.GetCount());
    } else {
        const bool duel = m_nShownMode == MODE_DUEL_LOOK;
        DrawFrame(duel ? PANEL_WORDDUEL : PANEL_TAVELORE, m_nTab, duel ? 2 : 1, duel ? 2 : 1);
        const SScoresView view = CurrentScoresView();
        if (m_nTab == SCORES_TAB_LOCAL)
            g_LastPostedGame.m_nHomeRank = FindHomeRank(view);
        m_Lines = BuildScoreLines(m_nTab, m_nShownMode, view);
        DrawLines(false);
        if (m_nTab != SCORES_TAB_LOCAL) {
            // Tabs count from one and tables from zero, so tab 2 reads table 1. This fits only the
            // non-racing tabs, which is why tab and look must agree.
            const CHighScoreMgr& table = g_aHighScoreTables[m_nTab - 1];
            SayWhyEmpty(table.HasServerAnswered(), table.GetCount());
        }
    }
    FinishFrame();
}

void CScoresState::DrawFrame(int panel, int panelFrame, int headerFrame, int tabsFrame)
{
    // The background comes first because the later pictures, the buttons and the lines lie on top
    // of it.
    DrawPicture("SCORES_BACKGROUND", 1, 0, 0);
    g_ScoresControls.Draw(true);
    DrawPicture(kPanels[panel], panelFrame, kPanelX, kPanelY);
    DrawPicture("SCORES_HEADERS", headerFrame, 0, 0);
    DrawPicture("SCORES_TABS", tabsFrame, 0, kTabsY);
}

void CScoresState::DrawLines(bool racing)
{
    CDisplay* display = GetDisplay(g_EngineCore);
    CDirSurf* work = display ? BufferSurface(display->GetWork()) : nullptr;
    if (!work)
        return;
    const SScoresColumn* columns = GetScoresColumns(racing);
    // A line's fills first: the level's fill reaches under its neighbour's
    // and must not cut a text drawn before it.
    for (const SScoresLine& line : m_Lines) {
        // The height comes from the line's own number, not from its place in the list.
        const int top = ScoresLineTop(line.m_nLine);
        for (int c = 0; c < kScoresColumns; ++c)
            FillCell(*work, columns[c], top);
        for (int c = 0; c < kScoresColumns; ++c)
            DrawCellText(*work, columns[c], top, line.m_asCells[c], line.m_bHighlighted);
    }
}

void CScoresState::SayWhyEmpty(bool answered, int rows) const
{
    CDisplay* display = GetDisplay(g_EngineCore);
    CDirSurf* work = display ? BufferSurface(display->GetWork()) : nullptr;
    // Speaks up only when both facts hold: rows without an answer are simply shown, and an
    // answered but empty table stays blank.
    if (!work || answered || rows > 0)
        return;
    // On a dark plate of its own, so that it reads over the lines' grey.
    RECT plate = kNoAnswerRect;
    work->FillRect(&plate, PackSurfaceColour(work->GetBpp(), 16, 34, 74));
    const std::string text = GetText("ZUS_SCORES_NO_SERVER_ANSWER", "The score server did not answer.");
    DrawSurfaceText(work, text.c_str(), kNoAnswerRect,
                    ShadowedTextStyle("TAHOMA", 1000, 0xFFFFFF, 1, 0, 200, 0, 0));
}

void CScoresState::FinishFrame()
{
    // Drawn once more, now over the panel and text painted since DrawFrame.
    g_ScoresControls.Draw(false);
    FinishRedraw();
}
