// The title screen, its buttons and the sparkles over its letters.
#include "game/screens/TitleState.h"

#include <fstream>

#include "game/play/LogicRegistry.h"
#include "game/play/LogicSteps.h"
#include "game/play/Music.h"
#include "game/play/PlayGlobals.h"
#include "game/play/SoundCues.h"
#include "game/play/SoundQueue.h"
#include "game/screens/ClaimTicketState.h"
#include "game/screens/LegalAgreeState.h"
#include "game/screens/LoadState.h"
#include "game/screens/OptionsState.h"
#include "game/screens/RunFacts.h"
#include "game/shell/BoxParams.h"
#include "game/shell/BuildKeys.h"
#include "game/shell/Commands.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GamePaths.h"
#include "game/shell/GameStateMgr.h"
#include "game/shell/KeptGame.h"
#include "game/shell/Options.h"
#include "game/shell/SavedGame.h"
#include "game/shell/ScreenText.h"
#include "game/shell/SpriteQueries.h"
#include "game/shell/StateIds.h"
#include "libs/DSndMgr/DSndBuffer.h"
#include "libs/DSndMgr/SoundItem.h"
#include "libs/DSndMgr/SoundSetMgr.h"
#include "libs/DSndMgr/SoundStartup.h"
#include "libs/core/EngineCore.h"
#include "libs/graphics/ImageSet.h"
#include "libs/graphics/Logic.h"
#include "libs/graphics/Sprite.h"
#include "libs/graphics/SpriteMgr.h"
#include "libs/graphics/SpriteStartup.h"
#include "libs/gui/ZubGuiButton.h"
#include "libs/gui/ZubGuiMgr.h"
#include "platform/win32/Clock.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Window.h"

namespace {
// Runs the title screen: lays out its buttons, starts the music and the sparkles on a timer, and
// turns clicks and keys into commands for other screens. Init draws the screen and may post one
// offer, Update keeps the time and the music, OnCommand acts on the buttons, and Resume picks up
// after a box closes. The buttons and timers are file-level state shared by these steps. Clearing
// the buttons is how other code asks for new ones, because Update makes them again when it finds
// none.
constexpr const char* kMusic = "MUSIC_TITLE";
constexpr const char* kBackground = "Title";
constexpr int kButtonRowY = 458;
constexpr int kPhotoRowY = 562;
constexpr int kLettersDepth = 2000;
constexpr int kTileShownMs = 100;
constexpr int kTileTranslucency = 128;
constexpr int kResumeBlinkMs = 7000;
// Nearly 17 minutes, so in practice the button blinks for as long as the player is likely to wait.
constexpr int kNewGameBlinkMs = 999999;
constexpr int kBlinkPeriodMs = 300;
constexpr int kEmailPauseMs = 333;
constexpr DWORD kMusicFadeMs = 1500;

// One row of the sprite table: the logic that drives the sprite, its place, and the wait given to
// that logic, which staggers the sparkles by 100 each.
struct CLetterSprite {
    const char* logic;
    int x, y;
    int waitMs;
};

// The name dances in the middle; the sparkles light up one after another.
constexpr CLetterSprite kLetters[] = {
    {"AniCycle", 397, 80, 600},          {"TitleTileLogic", 160, 222, 75},  {"TitleTileLogic", 280, 222, 175},
    {"TitleTileLogic", 400, 222, 275},   {"TitleTileLogic", 520, 222, 375}, {"TitleTileLogic", 640, 222, 475},
};

CZubGuiMgr g_TitleControls;
DWORD g_nTimeOnScreen = 0;
DWORD g_nNextMusicTime = 0;
// Set once the scores have been asked for; it holds Update still until Init clears it on the next
// visit.
bool g_bScoresPending = false;
bool g_bEmailOfferMade = false;

// Tests only that the file opens; whether its contents can be loaded is found out later.
bool SavedGamePresent()
{
    return std::ifstream(g_Paths.m_sSavedGame, std::ios::binary).is_open();
}

CSoundItem* TitleMusic()
{
    return LoadSound(kMusic, kMusic);
}
}  // namespace

std::vector<CTitleButton> GetTitleButtons(const CBuildKeys& keys)
{
    std::vector<CTitleButton> buttons = {
        {"TITLE_BUTTONS_RESUMEGAME", CMD_TITLE_RESUME, 80, kButtonRowY},
        {"TITLE_BUTTONS_OPTIONS", CMD_OPTIONS, 230, kButtonRowY},
        {"TITLE_BUTTONS_NEWGAME", CMD_TITLE_NEW_GAME, 400, kButtonRowY},
        {"TITLE_BUTTONS_HIGHSCORES", CMD_SCORE_NAME, 570, kButtonRowY},
        {"TITLE_BUTTONS_EXIT", CMD_EXIT, 720, kButtonRowY},
    };
    const bool noSharing = keys.m_bDisablePackSharing;
    // Disabling claim tickets has an effect only when sharing is disabled too; on its own the
    // ticket button stays.
    const bool noTickets = noSharing && keys.m_bDisableClaimTickets;
    // A lone photo button sits at the centre, 400; beside the ticket button it moves to 305, so
    // that the pair lies 95 to either side.
    if (noTickets)
        buttons.push_back({"TITLE_BUTTONS_ADDPHOTOS", CMD_TITLE_PHOTOS, 400, kPhotoRowY});
    else if (noSharing)
        buttons.push_back({"TITLE_BUTTONS_ADDPHOTOS", CMD_TITLE_PHOTOS, 305, kPhotoRowY});
    else
        buttons.push_back({"TITLE_BUTTONS_CREATEEDITPHOTOS", CMD_TITLE_PHOTOS, 305, kPhotoRowY});
    if (!noTickets)
        buttons.push_back({"TITLE_BUTTONS_ENTERCLAIMTICKET", CMD_TITLE_CLAIM_TICKET, 495, kPhotoRowY});
    if (keys.m_bMoreGamesButton) {
        // A place of 0 stands for the top-left corner's default.
        const int x = keys.m_nMoreGamesButtonX ? keys.m_nMoreGamesButtonX : 90;
        const int y = keys.m_nMoreGamesButtonY ? keys.m_nMoreGamesButtonY : 26;
        buttons.push_back({"TITLE_BUTTONS_TITLEMOREGAMES", CMD_MORE_GAMES, x, y});
        // This button depends on the more-games button being on, and sends the same command.
        if (keys.m_bZubraneButton)
            buttons.push_back({"TITLE_BUTTONS_ZUBRANE", CMD_MORE_GAMES, 720, 338});
    }
    return buttons;
}

// On run 1 with no game started the answer is CMD_SELECT_MODE; after one game has started it
// becomes CMD_DOWNLOAD, provided the build has that screen, the player has not refused it and it
// has not yet run.
int ChooseNewGameCommand(const CNewGameFacts& facts)
{
    // The very first game of the very first run goes straight to the modes.
    const bool download = facts.downloadBuilt && !facts.neverDownload && !facts.downloadRan &&
                          (facts.numRuns > 1 || facts.gamesStarted > 0);
    return download ? CMD_DOWNLOAD : CMD_SELECT_MODE;
}

// Works in two calls: the first finds the new state, sets up the picture and a wait of 100 ms; the
// next finds the state changed and removes the sprite.
void TitleTileLogic(CLogicObject* pObject)
{
    CSprite* sprite = AsSprite(pObject);
    if (!sprite || !sprite->m_pLogic)
        return;
    CLogic& logic = *sprite->m_pLogic;
    if (logic.m_nState != LOGIC_STATE_NEW) {
        RemoveSprite(pObject);
        return;
    }
    MarkNoCollide(pObject);
    sprite->SetImageSetByName("TITLE_TILE", 1);
    sprite->drawFlags |= DRAW_TRANSLUCENT;
    sprite->alpha = kTileTranslucency;
    logic.m_nState = LOGIC_STATE_SHOWN;
    logic.m_nWait = kTileShownMs;
}

// The table is static, so the returned pointer stays valid. The count is written by hand and has
// to follow the number of rows.
const CLogicEntry* GetTitleLogics(int* count)
{
    static const CLogicEntry kTitleLogics[] = {{25, "TitleTileLogic", TitleTileLogic}};
    *count = 1;
    return kTitleLogics;
}

CTitleState::CTitleState() : CMenuScreen(g_TitleControls, kBackground) {}

CZubGuiMgr& CTitleState::Controls()
{
    return g_TitleControls;
}

void CTitleState::ClearControls()
{
    g_TitleControls.Clear();
}

DWORD CTitleState::GetTimeOnScreen()
{
    return g_nTimeOnScreen;
}

bool CTitleState::Init(int id, DWORD p1, DWORD p2, DWORD p3)
{
    if (!CGameState::Init(id, p1, p2, p3))
        return false;
    g_nTimeOnScreen = 0;
    m_bLettersShown = false;
    g_bScoresPending = false;
    m_bResuming = false;
    g_bGameRunning = false;
    // The buttons have to exist before DrawAll, so that the wipe brings them in with the
    // background.
    CreateControls();
    DrawAll();
    WipeIn(500);
    ShowCursorUntilVisible();
    StopMusic(1000);
    g_nNextMusicTime = g_nGameTime + kFirstMusicMs;
    // A kept game comes first, and the e-mail offer is then left for a later visit, so one visit
    // posts at most one of them.
    if (!OfferKeptGame())
        OfferEmail();
    return true;
}

bool CTitleState::OfferKeptGame()
{
    // A game whose end a kill or a crash cut off before its name asks for
    // the name first; the scores screen follows as after any game.
    if (!g_KeptGame.IsKept() || !g_StateMgr.HasStateMaker(STATE_SCORENAME))
        return false;
    PostCommand(CMD_SCORE_NAME);
    return true;
}

void CTitleState::OfferEmail()
{
    // Considered once a run, at the first visit; offered at most once ever.
    // Without the e-mail box in this build nothing is marked as offered.
    if (!g_BuildKeys.m_bDoEmailCapture || g_bEmailOfferMade || !g_StateMgr.HasStateMaker(STATE_EMAILCAPTURE))
        return;
    // Set before the checks below, so a player who needs no offer is not considered again in this
    // run.
    g_bEmailOfferMade = true;
    if (g_bEmailPosted || g_bDidEmailDlg || g_szEmail[0])
        return;
    Sleep(kEmailPauseMs);
    PostCommand(CMD_OFFER_EMAIL);
    // Marked as soon as the command is posted, whatever the player answers.
    g_bDidEmailDlg = true;
}

bool CTitleState::Leave(int nextId)
{
    // Without a ready engine there is no sound to fade, but leaving is still allowed.
    if (!g_EngineCore.IsReady())
        return true;
    if (CSoundSetMgr* sets = GetSoundSetMgr(g_EngineCore)) {
        CSoundItem* music = sets->FindLoaded(kMusic);
        if (music && g_bSoundOn && music->GetSound())
            music->GetSound()->FadeVolume(0, kMusicFadeMs, true);
    }
    g_SoundQueue.Add(kMusic);
    // A resumed game is left out because its music comes with the load; other screens get no new
    // music from here.
    if (nextId == STATE_SELECT || nextId == STATE_CREATE)
        PlayScoresMusic(2000);
    else if (nextId == STATE_PLAY && !m_bResuming)
        PlayNextMusic(3000);
    return true;
}

bool CTitleState::Update()
{
    if (g_bScoresPending)
        return true;
    g_nTimeOnScreen += g_nFrameTime;
    // Covers the first frame after Resume, or anyone else, has cleared the buttons.
    if (g_TitleControls.GetCount() == 0)
        CreateControls();
    UpdateScreen();
    UpdateMusicAndLetters();
    return true;
}

void CTitleState::UpdateMusicAndLetters()
{
    // The letters dance while the music plays; with the sound off they stay.
    CSoundItem* music = TitleMusic();
    // With the sound on, sprites still shown after the music has stopped are removed, and the next
    // music time below creates them afresh.
    if (music && g_bSoundOn && !IsSoundPlaying(kMusic) && m_bLettersShown) {
        RemoveSpritesById(kDancingLettersId, false);
        m_bLettersShown = false;
    }
    // The signed difference survives the clock's wrap: at time 5 with the music due at 4294967291
    // it is 10, so the music is due, where a plain comparison would wait for weeks.
    if (static_cast<int32_t>(g_nGameTime - g_nNextMusicTime) < 0)
        return;
    g_nNextMusicTime = g_nGameTime + kMusicPeriodMs;
    music = TitleMusic();
    // The qualified name calls CDSndBuffer's own Play, even where a derived class overrides it.
    if (music && g_bSoundOn && music->GetSound())
        music->GetSound()->CDSndBuffer::Play(g_nMusicVolume, 0, 0, false);
    // Does not depend on the sound, so the sprites also appear when it is off.
    if (!m_bLettersShown)
        CreateLetters();
}

void CTitleState::CreateLetters()
{
    CSpriteMgr* sprites = GetSpriteMgr(g_EngineCore);
    if (!sprites)
        return;
    for (const CLetterSprite& letter : kLetters) {
        CSprite* sprite =
            sprites->CreateSpriteByLogicName(kDancingLettersId, letter.x, letter.y, kLettersDepth, letter.logic, 0);
        if (!sprite)
            continue;
        if (sprite->m_pLogic)
            sprite->m_pLogic->m_nWait = letter.waitMs;
        // Only the AniCycle row starts with A and gets its pictures here; the tiles get theirs in
        // TitleTileLogic. A new row whose logic starts with A would get the dancing pictures too.
        if (letter.logic[0] == 'A')
            sprite->SetImageSetByName("TITLE_TAVDANCE", 1);
    }
    // Set even if some sprites could not be made, so they are not tried again until the shown ones
    // are cleared. Without a sprite manager the flag stays false and the next music time tries
    // again.
    m_bLettersShown = true;
}

bool CTitleState::Resume(int modalId)
{
    if (modalId == STATE_SCORENAME) {
        g_bScoresPending = true;
        PostCommand(CMD_SCORES);
    } else if (modalId == STATE_DOWNLOAD) {
        // The download has run: the next new game goes on to the modes.
        RemoveAllSprites();
        m_bLettersShown = false;
        // OnCommand runs Update before it acts on the command posted below, and that brings the
        // buttons back.
        g_TitleControls.Clear();
        PostCommand(CMD_TITLE_NEW_GAME);
    } else {
        // A game chosen in the load box is loaded next; its music comes with it.
        if (modalId == STATE_LOAD)
            m_bResuming = IsLoadBoxChoice(g_BoxParams.m_nPressedButton);
        // A saved game the load refused went aside: the buttons are made
        // again at the next frame, without resume.
        if (m_bResumeOffered && !SavedGamePresent())
            g_TitleControls.Clear();
        ShowAfterBox();
    }
    return true;
}

bool CTitleState::OnCommand(int, int commandId, LPARAM)
{
    // The first switch only sorts out which commands belong here, so that foreign ones return
    // before the extra frames are run. CMD_BOX_CANCEL gets the frames and nothing more.
    switch (commandId) {
    case CMD_TITLE_RESUME:
    case CMD_TITLE_NEW_GAME:
    case CMD_OPTIONS:
    case CMD_BOX_CANCEL:
    case CMD_TITLE_PHOTOS:
    case CMD_TITLE_CLAIM_TICKET:
        break;
    // With the score boxes present this returns false, which leaves the command to be handled
    // outside this screen.
    case CMD_SCORE_NAME:
        // Without the score boxes in this build the button does nothing.
        return !g_StateMgr.HasStateMaker(STATE_SCORENAME);
    default:
        return false;
    }
    // Two frames first, so that the released button is drawn.
    Update();
    Update();
    switch (commandId) {
    case CMD_TITLE_RESUME:
        OnResume();
        break;
    case CMD_TITLE_NEW_GAME:
        OnNewGame();
        break;
    case CMD_OPTIONS:
        ShowOptions(true);
        break;
    case CMD_TITLE_PHOTOS:
        if (g_StateMgr.HasStateMaker(STATE_CREATE))
            PostCommand(CMD_SET_STATE, STATE_CREATE);
        break;
    case CMD_TITLE_CLAIM_TICKET:
        // The agreement comes before the ticket box unless the player has chosen to skip it.
        if (g_bSkipClaimAgree)
            ShowClaimTicket(true);
        else
            ShowLegalAgree(LEGAL_CLAIM, true);
        break;
    default:
        break;
    }
    return true;
}

void CTitleState::OnResume()
{
    // Looked up again, because the file may have gone since the button was made.
    if (!SavedGamePresent()) {
        PlayBadClickSound();
        return;
    }
    // The load box offers the saved game's mode; a file without a readable
    // mode goes straight to the load, whose refusal says what is wrong.
    if (GetSavedGameMode() != GM_NONE) {
        ShowLoadBox(true);
        return;
    }
    g_nGameMode = GM_MAIN;
    // SendMessageA runs the load before it returns, so the mode and this flag must be set first;
    // Leave reads the flag to keep other music from starting.
    m_bResuming = true;
    SendMessageA(g_hMainWnd, WM_COMMAND, CMD_LOAD_GAME, 1);
}

void CTitleState::OnNewGame()
{
    // The values are matched by position, and the first three are all bool, so a swapped pair
    // would compile without complaint.
    const CNewGameFacts facts{g_bNeverDownload, g_bPictureListDownloaded, g_StateMgr.HasStateMaker(STATE_DOWNLOAD),
                              g_nNumRuns, g_nGamesStartedThisRun};
    PostCommand(static_cast<uint32_t>(ChooseNewGameCommand(facts)));
}

bool CTitleState::OnKeyDown(WPARAM virtualKey, LPARAM)
{
    // Enter and Space both start a new game, even when a saved game makes the resume button blink.
    if (virtualKey != VK_RETURN && virtualKey != VK_SPACE)
        return false;
    // A key still held from the screen before does not start a game.
    if (g_nTimeOnScreen >= static_cast<DWORD>(kKeyGuardMs))
        PostCommand(CMD_TITLE_NEW_GAME);
    // A key pressed too early is still reported as handled, so it goes no further.
    return true;
}

bool CTitleState::Redraw(bool)
{
    DrawAll();
    return true;
}

void CTitleState::DrawAll()
{
    DrawScreen();
    DrawVersion();
}

void CTitleState::CreateControls()
{
    RestartControls();
    const bool saved = SavedGamePresent();
    // Remembered so that Resume can tell when the saved game has vanished since these buttons were
    // made.
    m_bResumeOffered = saved;
    for (const CTitleButton& def : GetTitleButtons(g_BuildKeys)) {
        CZubGuiImageButton* button = AddButton(0, def.x, def.y, def.command, def.imageSet);
        if (!button)
            continue;
        // One button blinks at a time: resume when there is a saved game, otherwise new game, with
        // resume greyed out.
        if (def.command == CMD_TITLE_RESUME) {
            if (saved)
                button->StartBlink(kResumeBlinkMs, kBlinkPeriodMs);
            else
                button->SetState(GUI_DISABLED | GUI_DIRTY);
        } else if (def.command == CMD_TITLE_NEW_GAME && !saved) {
            button->StartBlink(kNewGameBlinkMs, kBlinkPeriodMs);
        }
    }
}

void CTitleState::DrawVersion()
{
    CTextStyle style;
    style.m_sFont = "TAHOMA";
    style.m_nWidth = 0;
    style.m_nHeight = 800;
    style.m_Colour = 0x0FFFFFFF;
    style.m_nOpacity = 255;
    style.m_nShadowDx = style.m_nShadowDy = 1;
    style.m_ShadowColour = 0x777777;
    style.m_nShadowOpacity = 100;
    style.m_dwFlags = 0x404;
    style.m_nSpacingAdj = 75;
    // In the screen's bottom left corner, clear of the buttons.
    const RECT rect{11, 578, 795, 594};
    // Drawn by DrawAll after the screen itself, so that the background does not cover it.
    DrawScreenText(g_sShortVersion.c_str(), rect, style);
}
