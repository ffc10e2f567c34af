// The play screen: the one game screen of all three modes. It starts and
// stops the play objects, runs them in a fixed order every frame, turns
// mouse and keys into letter, word and button actions, answers the game's
// commands and carries a game from level to level through its steps.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>

#include "game/play/PlayGlobals.h"
#include "game/play/WordPlayInput.h"
#include "game/shell/GameState.h"

class CZubGuiMgr;
class CSaveReader;
class CSaveWriter;

// The debug racing names ("#vimbo", "#pruv", exact case) that race the
// built-in recordings, with no racing download.
bool IsLocalRacingName(const char* name);

class CPlayState : public CGameState {
public:
    // The play screen's own block of the saved game, and the found-word field in it.
    static constexpr size_t kSaveBlockSize = 16304;
    static constexpr int kMessageFlags = 7;
    static constexpr int kFlags = 15;
    // The flag bytes, in their saved order.
    enum EFlag {
        FLAG_WELCOME = 0,
        FLAG_UNUSED = 1,
        FLAG_ALMOST_BLOCKED = 2,
        FLAG_CLICK_LETTERS = 3,
        FLAG_SUBMIT_WORD = 4,
        FLAG_WAIT_OPPONENTS = 5,
        FLAG_DUEL_INSTRUCTIONS = 6,
        FLAG_HINT_1 = 7,
        FLAG_HINT_2 = 8,
        FLAG_HINT_3 = 9,
        FLAG_HINT_4 = 10,
        FLAG_HINT_7 = 11,
        FLAG_HINT_5 = 12,
        FLAG_HINT_6 = 13,
        FLAG_HINT_10 = 14,
    };

    bool Init(int id, DWORD p1, DWORD p2, DWORD p3) override;
    void Term() override;
    void Reset() override;
    bool Update() override;
    bool Pause(int modalId) override;
    bool Resume(int modalId) override;
    bool OnCommand(int notifyCode, int commandId, LPARAM lParam) override;
    bool OnChar(WPARAM charCode, LPARAM flags) override;
    bool OnKeyDown(WPARAM virtualKey, LPARAM flags) override;
    bool OnMouseMove(WPARAM keys, int x, int y) override;
    bool OnLButtonDown(WPARAM keys, int x, int y) override;
    bool OnRButtonDown(WPARAM keys, int x, int y) override;
    bool OnLButtonUp(WPARAM keys, int x, int y) override;
    bool RecreateImageSets() override;
    bool RestoreImageSets() override;
    bool Redraw(bool fullRepaint) override;

    // Starts the step at once; false (and step 0) for a step without a
    // handler or a handler that fails. Once the game over is armed or shown
    // the game only goes on to its end: any other step is refused (false,
    // the step stays), so nothing of the level's flow replaces or follows it.
    bool SetPlayStep(int step);
    // The step starts when the game clock has run ms further, replacing any
    // pending one; refused as SetPlayStep refuses.
    void SetPlayStepDelayed(int step, DWORD ms);
    bool HasDelayedStep() const { return m_nDelayedStep != 0; }
    // The step starts at the next click, or at the next key once it has been
    // armed for a second (the end panels arm it).
    void SetClickStep(int step);
    int GetStep() const { return m_nStep; }
    int GetClickStep() const { return m_nClickStep; }
    DWORD GetStepTime() const { return m_nStepTime; }
    bool GetFlag(int flag) const { return flag >= 0 && flag < kFlags && m_abFlags[flag]; }

    // An input of word play joins those waiting and is handled in its turn
    // (at once when nothing waits before it); dropped outside word play.
    void TakeWordPlayInput(const CWordPlayInput& input);

    bool IsSavingAllowed() const;
    void RequestSave();
    CZubGuiMgr* GetControlList();

    bool SaveGameState(CSaveWriter& out) const;
    // Restores the saved play data; a refused one changes nothing.
    bool LoadGameState(CSaveReader& in);
    // True when the play data reads whole as a save of the mode (main game
    // or word duel) writes it; reads every block into objects of its own, so
    // nothing of the game changes.
    static bool CheckGameState(CSaveReader& in, int mode);
    // The play data of the saved game to resume when g_bResumeSavedGame is
    // set (the saved-game file hands it over; it must outlive Init).
    static void SetResumeData(const BYTE* data, size_t size);

    // False once what the fixed-place hint of this frame asks for is done
    // (the list found, a hint or the free word used, a shuffle, the
    // picture complete): it is then taken down, or never shown.
    bool IsHintWanted(int frame) const;

    // The target words over the panel's length groups, and those the player
    // found; 0 when the panel has no groups.
    static int CountTargetWords();
    static int CountFoundTargetWords();
    // The panel has words and the player found every one.
    static bool AreAllTargetWordsFound();
    // A hint is left in this main level and would reveal a letter.
    static bool CanUseHint();
    // The level's bonus added to the score, once a level (the level-end
    // panel, or the end confirmed over a level that has met its end).
    void PayLevelBonus();

protected:
    int m_nStep = 0;
    int m_nDelayedStep = 0;
    DWORD m_nDelayedStepTime = 0;
    DWORD m_nDelayedCommand = 0;
    DWORD m_nDelayedCommandTime = 0;
    int m_nClickStep = 0;
    DWORD m_nClickCommand = 0;
    DWORD m_nClickParam = 0;
    // The game clock when the click step was armed.
    DWORD m_nClickArmedTime = 0;
    DWORD m_nStepTime = 0;
    // The game over has been armed or shown: the game is ending.
    bool m_bGameEnding = false;
    // The ended game's score is on disk, or it has none to keep.
    bool m_bEndKept = false;

private:
    // Start-up and the per-level controls.
    void ResetGameValues();
    bool StartOpponents();
    // The game cannot go on: back to the title, where the notice says why.
    void LeaveForTitle(DWORD noticeCommand, const char* logLine);
    void CreateButtons();
    void CreateLevelButton(bool duel);
    void UpdateWindowButtons();
    void DrawScreenParts();
    void UpdateMusic();
    void PostDueTimers();
    bool ResumeSavedGame();
    void RebuildAfterLoad();
    // The score field's erase image, which its saved record does not name.
    static void SetScoreErase();

    // The steps.
    // Notes a game over asked for; false for a step the ending game refuses.
    bool MayTakeStep(int step);
    bool RunStep(int step);
    bool StartLevel();
    bool StepTipCheck();
    bool StepPlaying();
    bool StepRoundOver();
    bool StepLevelEnd();
    bool StepWaitNextLevel();
    bool StepGameOver();
    bool StepEnd();
    // The game is over (its end confirmed, or its game-over step begun): a
    // picture game's score is kept on disk, and only then does a resumed
    // game's save go, so that a kill from here on loses neither.
    void KeepEndedGame();
    void ForgetResumedGame();
    // The level has met its end: its round is over, or in play it is won.
    bool IsLevelComplete() const;
    void OnPanelGone();
    void TakeDownLevelEndPanel();
    void EmptyMeters();
    void EnableRoundControls(bool enable);
    void StartWordReveal(DWORD start);
    // Offers the game-play tip of the step; false when none is due.
    bool CheckGameplayTip();

    // The word area's timed messages and the first-game pop-up hints, once a frame.
    void UpdateWordAreaMessages();
    bool ShowLevelWelcome();
    bool ShowDuelMessages();
    bool ShowFirstLevelNudges();
    void ShowWaitForOpponents();
    void UpdatePopupHints();
    bool AreHintsOn() const;
    // What offering a hint did: nothing (its condition or flag said no), it
    // was held back by a hint still up, or it was shown.
    enum EHintOffer { HINT_NOT_DUE, HINT_BLOCKED, HINT_SHOWN };
    EHintOffer OfferStaticHint(int flag, bool due, int frame, int waitMs);
    bool OfferHoverHint(int* shownCount, DWORD controlId, int frame);

    // Input.
    bool IsClickArmed() const { return m_nClickStep != 0 || m_nClickCommand != 0; }
    // Keys typed on as a level ends are no answer to its panel: for its
    // first second the armed click takes no key.
    bool DoesClickTakeKeys() const;
    // Words can be built and played: the playing step of a level not yet
    // done, once its row is dealt.
    bool IsWordPlayOpen() const;
    bool ArePlayKeysAllowed() const;
    // A play key as typed, or a button of the word as its key.
    void TypePlayKey(WPARAM key) { TakeWordPlayInput({CWordPlayInput::KEY, key, 0}); }
    // Handles the waiting inputs in order; one that acts on the whole row (a
    // submission, a shuffle, a free word) waits while the row is busy, and
    // the inputs made after it wait behind it. Dropped once play stops.
    void HandleHeldInputs();
    void HandleWordPlayInput(const CWordPlayInput& input);
    bool HandlePlayKey(WPARAM key);
    bool HandleDebugKey(WPARAM key);
    void SubmitOrRecall();
    void Shuffle();
    void UseFreeWord();
    void UseHint();
    void TwoUpdates();
    void ShowEndConfirmation();
    // The end confirmed: game over in 500 ms, whatever the level was doing.
    void EndGameNow();
    // The save command: first the screen's own posts, then the write.
    bool SettleBeforeSave(LPARAM lParam);
    void ShowExitConfirmation();
    bool OnBoxClosed(LPARAM context);
    bool OnMenuClosed(LPARAM choice);
    void GivePiece(int side);

    bool m_abFlags[kFlags] = {};
    int m_nPlaybackHoverHints = 0;
    int m_nLastWordHoverHints = 0;
    bool m_bDuelTipShown = false;
    bool m_bLevelBonusPaid = false;
    // The score drawn while the screen starts does not outlast its first
    // frames, so the first frame draws it again.
    bool m_bScoreToDraw = false;
    // How long a new word has waited unsubmitted, and the words accepted
    // when the shuffle hint came (the hint-button hint waits for another).
    DWORD m_nSubmitWordTimer = 0;
    int m_nHint3Words = 0;
    // The letters were shuffled in this game: the shuffle hint has done its work.
    bool m_bShuffled = false;
    // Inputs of word play made while the row slides, in the order made.
    std::deque<CWordPlayInput> m_HeldInputs;
};

// The deal delay of the tile at index: the first tile after first ms, each
// gap 300 ms and 10 ms shorter than the one before.
DWORD GetTileDealDelay(DWORD first, int index);
