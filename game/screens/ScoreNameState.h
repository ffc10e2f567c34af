// The score-name box (state 8): after a finished game it asks for the
// player's name (or shows the cheater notice, or posts a race at once),
// stores the game in the local table, then runs the posting sequence with a
// working animation and a Cancel button, and shows a failure box when the
// sequence fails. Opened from the title it only runs the sequence, unless a
// finished game kept since its end still waits for its name.
#pragma once
#include <cstdint>
#include <functional>

#include "game/screens/BoxTextField.h"
#include "game/screens/ScorePosting.h"
#include "game/screens/WorkingSpinner.h"
#include "game/shell/MessageBoxState.h"

// Posted with the closing button after the box closed through OK or Cancel.
constexpr int CMD_SCORE_BOX_CLOSED = 42066;

// The name field: the remembered name, selected so that typing replaces it,
// with the caret, cut so that both fit the 32-character field; typing stops
// at 30 letters whether the caret shows or not.
void InitScoreNameField(CBoxTextField& field, const char* sDefaultName, DWORD nNow);

class CScoreNameState : public CMessageBoxState {
public:
    // sDefaultName: the remembered name (at least kMaxScoreNameLetters + 1 bytes),
    // offered in the field and replaced by the confirmed name. keepScores
    // runs wherever the box changed the local table, so that it is kept on
    // disk at once: the confirmed game stored, and as the box ends, the
    // posting counters its put raised.
    explicit CScoreNameState(char* sDefaultName, std::function<void()> keepScores = {});

    bool Init(int id, DWORD p1, DWORD p2, DWORD p3) override;
    void Term() override;
    bool Update() override;
    bool OnCommand(int notifyCode, int commandId, LPARAM lParam) override;
    bool OnChar(WPARAM charCode, LPARAM flags) override;
    bool OnKeyDown(WPARAM virtualKey, LPARAM flags) override;
    bool Redraw(bool fullRepaint) override;
    bool CreateControls() override;
    bool DrawBox(bool redraw) override;

    bool IsWorking() const { return m_bWorking; }
    bool HasFailed() const { return m_bFailed; }
    const CBoxTextField& GetNameField() const { return m_Field; }
    // A typed name the tables would refuse: OK stays grey and a line under
    // the heading says why.
    bool IsNameRefused() const;

private:
    bool IsNameEntry() const { return !m_bCloseAtOnce && !m_bWorking && !m_bFailed && !m_bCheater; }
    void DrawName();
    // The line under the heading: why a typed name is refused, or what the
    // game of an earlier run that the box names scored.
    void DrawRefusal();
    // After every change of the name: OK and the reason follow it.
    void OnNameChanged();
    bool BeginPostScores();
    void CancelPostScores();
    void UpdatePostScores();
    void ShowPostFailed();
    void ConfirmName();
    void SwitchToWorking();
    // OK (and Enter and Esc, which press it) waits for a name to be typed.
    void EnableOkForName();
    bool CanConfirm() const;

    char* m_sDefaultName;
    std::function<void()> m_KeepScores;
    CBoxTextField m_Field;
    CScorePosting m_Posting;
    bool m_bWorking = false;
    bool m_bFailed = false;
    bool m_bCloseAtOnce = false;
    bool m_bCheater = false;
    // The game named is one a kill or a crash cut off before its name.
    bool m_bEarlierGame = false;
    CWorkingSpinner m_Spinner;
};
