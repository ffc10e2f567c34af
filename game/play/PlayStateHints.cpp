// The play screen's teaching: the timed word-area messages of a level and
// the pop-up hints of the first games of a mode.
#include <algorithm>
#include <cstdio>
#include <string>

#include "game/play/GameModeMgr.h"
#include "game/play/Opponent.h"
#include "game/play/PlayCommands.h"
#include "game/play/PlayLogics.h"
#include "game/play/PlayState.h"
#include "game/play/PopupHints.h"
#include "game/play/PuzzleView.h"
#include "game/play/WordArea.h"
#include "game/play/WordListPanel.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/Options.h"
#include "game/shell/SafeFormat.h"
#include "game/shell/SpriteQueries.h"
#include "libs/core/ShuffleBag.h"
#include "libs/gui/ZubGuiControl.h"
#include "libs/gui/ZubGuiMgr.h"
#include "libs/rez/ZubInfo.h"

namespace {
// The times are in milliseconds. ShowMessageKey adds the show and fade times to a keyed message,
// while the formatted welcome texts pass the same ones straight to the word area.
constexpr DWORD kShowMs = 6000;
constexpr DWORD kFadeInMs = 750;
constexpr DWORD kFadeOutMs = 400;
constexpr DWORD kSubmitWordWaitMs = 5000;
constexpr int kFirstGames = 3;
constexpr int kHoverHintsAtMost = 3;
constexpr int kFinalRound = 5;

// The welcome texts come without repetition until each was seen.
CShuffleBag g_RacingRoundTexts;
// The two bags are separate because their text counts differ, 4 for racing and 6 here. They live
// outside CPlayState, so a new play screen does not reset them.
CShuffleBag g_WelcomeTexts;

int DrawText(CShuffleBag& bag, int count)
{
    // The count matters only while the bag is empty, so one bag must be asked with the same count
    // at each call.
    if (bag.GetCount() == 0)
        bag.Init(1, count);
    return bag.Draw(1, true);
}

// A numbered text of the info file formatted with the level ("%i"); an
// edited text with other conversions gives the built-in one.
std::string LevelText(const char* keyFormat, int number, const char* fallback)
{
    // The number picks the text and g_nLevel fills it: draw 3 on level 7 looks up
    // ZUF_WAMSG_WELCOME_LEVEL_3 and formats it with 7, or gives "Level 7!" from the fallback.
    char key[64];
    std::snprintf(key, sizeof key, keyFormat, number);
    return FormatText(GetText(key).c_str(), "i", fallback, g_nLevel);
}

void ShowMessageKey(const char* key, DWORD showDelay = 0)
{
    g_WordArea.ShowMessage(key, showDelay, kShowMs, kFadeInMs, kFadeOutMs);
}

int PlayerShare()
{
    return g_PuzzleView.GetPercent(PIECE_PLAYER);
}

int BlockerShare()
{
    return g_PuzzleView.GetPercent(PIECE_OPPONENT);
}
}  // namespace

void CPlayState::UpdateWordAreaMessages()
{
    // The order is the priority: the first check to return true ends the frame's turn. One that
    // lost its turn has not set its flag, so it can still come in a later frame.
    if (ShowLevelWelcome() || ShowDuelMessages() || ShowFirstLevelNudges())
        return;
    ShowWaitForOpponents();
}

bool CPlayState::ShowLevelWelcome()
{
    if (m_abFlags[FLAG_WELCOME] || m_nStep != PLAYSTEP_PLAYING || m_nStepTime <= 1000)
        return false;
    // Set before the mode is looked at, so whichever branch runs, the level gets a single welcome.
    m_abFlags[FLAG_WELCOME] = true;
    if (g_nGameMode == GM_RACING) {
        if (g_nLevel == 1 || g_nLevel == kFinalRound) {
            ShowMessageKey(g_nLevel == 1 ? "ZUF_WAMSG_RACING_INTRO" : "ZUF_WAMSG_RACING_FINAL");
        } else {
            std::string text = LevelText("ZUF_WAMSG_RACING_NEXT_%i", DrawText(g_RacingRoundTexts, 4), "Round %i!");
            g_WordArea.ShowMessageText(text.c_str(), 750, kShowMs, kFadeInMs, kFadeOutMs);
        }
    } else if (g_nGameMode == GM_WORDDUEL) {
        ShowMessageKey("ZUS_WAMSG_WELCOME_DUEL");
    } else if (g_nLevel == 1) {
        ShowMessageKey("ZUF_WAMSG_WELCOME", 1000);
    } else {
        std::string text = LevelText("ZUF_WAMSG_WELCOME_LEVEL_%i", DrawText(g_WelcomeTexts, 6), "Level %i!");
        g_WordArea.ShowMessageText(text.c_str(), 0, kShowMs, kFadeInMs, kFadeOutMs);
    }
    return true;
}

bool CPlayState::ShowDuelMessages()
{
    if (g_nGameMode != GM_WORDDUEL || m_nStep != PLAYSTEP_PLAYING)
        return false;
    // Besides the 15 s of play, this needs an accepted word and at least one percent of blocker on
    // the puzzle.
    if (!m_abFlags[FLAG_DUEL_INSTRUCTIONS] && g_nPlayTime > 15000 && g_nLevel < 16 &&
        g_WordArea.GetWordsAccepted() >= 1 && BlockerShare() > 0) {
        m_abFlags[FLAG_DUEL_INSTRUCTIONS] = true;
        ShowMessageKey("ZUF_WAMSG_DUEL_INSTRUCTIONS");
        return true;
    }
    // The share is a whole percent, so this starts at 81. If the instructions fall due in the same
    // frame they go first, and this follows in the next frame if the share is still above 80.
    if (!m_abFlags[FLAG_ALMOST_BLOCKED] && BlockerShare() > 80) {
        m_abFlags[FLAG_ALMOST_BLOCKED] = true;
        ShowMessageKey("ZUF_WAMSG_ALMOST_BLOCKED");
        return true;
    }
    return false;
}

bool CPlayState::ShowFirstLevelNudges()
{
    if (g_nGameMode == GM_RACING || m_nStep != PLAYSTEP_PLAYING || g_nLevel != 1)
        return false;
    if (!m_abFlags[FLAG_CLICK_LETTERS] && g_WordArea.GetLettersAdded() == 0 && m_nStepTime > 12000) {
        m_abFlags[FLAG_CLICK_LETTERS] = true;
        ShowMessageKey("ZUF_WAMSG_CLICK_ON_LETTERS");
        g_WordArea.SetHideAtNextLetter(true);
        return true;
    }
    // A word ready but not sent: after 5 s the player is told how to send it.
    if (m_abFlags[FLAG_SUBMIT_WORD] || g_WordArea.GetWordsAccepted() != 0 || !g_WordArea.IsNewValidWord()) {
        // The wait must be unbroken: 3 s on a valid word, then a letter that spoils it, and the
        // count starts again from 0.
        m_nSubmitWordTimer = 0;
        return false;
    }
    m_nSubmitWordTimer += g_nFrameTime;
    if (m_nSubmitWordTimer >= kSubmitWordWaitMs) {
        m_abFlags[FLAG_SUBMIT_WORD] = true;
        ShowMessageKey("ZUF_WAMSG_SUBMIT_WORD");
        g_WordArea.SetHideAtNextWord(true);
    }
    // Also true while the timer is still counting and nothing has been shown. The check this skips
    // in the caller is for racing only, a mode that never gets this far.
    return true;
}

void CPlayState::ShowWaitForOpponents()
{
    if (g_nGameMode != GM_RACING || m_nStep != PLAYSTEP_PLAYING || m_abFlags[FLAG_WAIT_OPPONENTS] ||
        !g_GameModeMgr.IsDone())
        return;
    // Set before the percentage is tested, so the choice is made once, in the first frame the mode
    // is done, and is not taken again if the percentage changes.
    m_abFlags[FLAG_WAIT_OPPONENTS] = true;
    // Opponents that are nearly done end the round soon enough without it.
    if (g_OpponentMgr.GetBestPercent() <= 7)
        return;
    g_WordArea.ClearMessage();
    g_WordArea.ShowMessage("ZUF_WAMSG_PLEASE_WAIT_FOR_OPPS", 1000, 0, kFadeInMs, kFadeOutMs);
}

bool CPlayState::AreHintsOn() const
{
    if (g_bNeverDoGameHints)
        return false;
    // The main mode and the duel count their games together.
    int runs = g_nNumModeRuns[g_nGameMode == GM_RACING ? GM_RACING : GM_MAIN];
    // A count of 3 still gives hints, a count of 4 does not.
    return runs <= kFirstGames;
}

// Tells the caller whether to try its next hint: only HINT_NOT_DUE lets it go on. A blocked hint
// keeps its flag clear, so it is offered again each frame for as long as it stays due.
CPlayState::EHintOffer CPlayState::OfferStaticHint(int flag, bool due, int frame, int waitMs)
{
    if (!due || m_abFlags[flag] || !IsHintWanted(frame))
        return HINT_NOT_DUE;
    // One hint at a time: a waiting or showing hint holds the others back.
    if (SpriteExists(SPRITE_STATIC_HINT))
        return HINT_BLOCKED;
    m_abFlags[flag] = true;
    const SHintPlace place = GetStaticHintPlace(frame);
    CreatePopupHint(SPRITE_STATIC_HINT, frame, place.x, place.y, waitMs);
    return HINT_SHOWN;
}

bool CPlayState::IsHintWanted(int frame) const
{
    // Without a list every word may still be missing.
    const bool wordsLeft = !g_WordListPanel.HasGroups() || g_WordListPanel.CountFound() < g_WordListPanel.CountWords();
    // Drops a hint whose lesson is already learned or has no use now: letters were revealed by a
    // hint, the row was shuffled, or no free word is left. A frame without a case is wanted
    // whenever it is due.
    switch (frame) {
    case 1:
        return wordsLeft;
    case 2:
        return wordsLeft && g_nGameHintLetters == 0;
    case 3:
        return wordsLeft && !m_bShuffled;
    case 7:
        return g_nFreeWords >= 1;
    case kLongHintFrame:
        return PlayerShare() < 100;
    default:
        return true;
    }
}

// Returns true when a hover hint is on screen, even one made for another control, so the caller
// adds nothing beside it. The limit is tested first: after its third hint a control returns false
// even while that hint still shows.
bool CPlayState::OfferHoverHint(int* shownCount, DWORD controlId, int frame)
{
    CZubGuiMgr* controls = GetControlList();
    CZubGuiControl* control = controls ? controls->FindControl(controlId) : nullptr;
    if (*shownCount >= kHoverHintsAtMost || !control)
        return false;
    if (SpriteExists(SPRITE_HOVER_HINT))
        return true;
    if (!control->Contains(g_ptMouse.x, g_ptMouse.y))
        return false;
    CreatePopupHint(SPRITE_HOVER_HINT, frame, g_ptMouse.x, g_ptMouse.y, 300);
    // The caller passes a separate counter for each control, so each has its own three hints.
    ++*shownCount;
    return true;
}

// Runs through the hints in order of priority and stops at the first that is shown or blocked.
// Conditions on an exact word count can pass by: a hint due at one word is lost if the second word
// comes while another hint holds it back.
void CPlayState::UpdatePopupHints()
{
    if (!AreHintsOn())
        return;
    const bool playing = m_nStep == PLAYSTEP_PLAYING;
    const bool main = g_nGameMode == GM_MAIN;
    const bool duel = g_nGameMode == GM_WORDDUEL;
    const int words = g_WordArea.GetWordsAccepted();
    const DWORD sinceWord = g_WordArea.GetTimeSinceLastWord();
    const bool earlyDuel = playing && duel && g_nLevel < 11;

    if (OfferStaticHint(FLAG_HINT_1, playing && main && g_nLevel == 1 && words == 1, 1, 1000) != HINT_NOT_DUE)
        return;
    EHintOffer shuffle = OfferStaticHint(FLAG_HINT_3, playing && g_nGameMode != GM_RACING && g_nLevel == 1 &&
                                                          words >= 2 && sinceWord > 10000,
                                         3, 100);
    if (shuffle == HINT_SHOWN) {
        SetControlBlink(CONTROL_SHUFFLE, 7000, 333);
        // Keeps the next hint from following on the same word: if this one came at 3 words, the
        // hint below waits for a fourth and then for its own 10 s without a word.
        m_nHint3Words = words;
    }
    if (shuffle != HINT_NOT_DUE)
        return;
    EHintOffer hint = OfferStaticHint(FLAG_HINT_2, playing && main && words >= 3 && words != m_nHint3Words &&
                                                       g_nLevel < 10 && g_nGameHintLetters == 0 && sinceWord >= 10001,
                                      2, 100);
    if (hint == HINT_SHOWN)
        SetControlBlink(CONTROL_HINT, 7000, 333);
    if (hint != HINT_NOT_DUE)
        return;
    // Row order decides between hints due together. With a free word in hand after the first word
    // of a duel, hint 7 goes first and hint 5 must wait for it to leave.
    const struct {
        int flag;
        bool due;
        int frame, waitMs;
    } kLaterHints[] = {
        {FLAG_HINT_4, playing && main && g_nLevel == 1 && g_GameModeMgr.IsDone(), 4, 2250},
        {FLAG_HINT_7, earlyDuel && g_nFreeWords >= 1, 7, 1500},
        {FLAG_HINT_5, earlyDuel && words == 1, 5, 500},
        {FLAG_HINT_6, earlyDuel && words == 3, 6, 500},
    };
    for (const auto& later : kLaterHints)
        if (OfferStaticHint(later.flag, later.due, later.frame, later.waitMs) != HINT_NOT_DUE)
            return;
    // Unlike the static hints these do not ask for the playing step, only for a level below 4 and
    // the mouse over the control.
    if (g_nLevel < 4 && (OfferHoverHint(&m_nPlaybackHoverHints, CONTROL_BACKSPACE, 8) ||
                         OfferHoverHint(&m_nLastWordHoverHints, CONTROL_LAST_WORD, 9)))
        return;
    // Nothing follows, so the result is not needed.
    OfferStaticHint(FLAG_HINT_10, playing && main && g_nLevel >= 2 && PlayerShare() >= 70, 10, 500);
}
