// The options box (see OptionsState.h).
#include "game/screens/OptionsState.h"

#include <algorithm>

#include "game/play/SoundCues.h"
#include "game/shell/BoxControls.h"
#include "game/shell/Commands.h"
#include "game/shell/GameStateMgr.h"
#include "game/shell/Globals.h"
#include "game/shell/Options.h"
#include "game/shell/StateIds.h"
#include "libs/DSndMgr/SoundItem.h"
#include "libs/DSndMgr/SoundSetMgr.h"
#include "libs/DSndMgr/SoundStartup.h"
#include "libs/core/EngineCore.h"
#include "platform/win32/Messages.h"

namespace {
// Shows the player's settings and applies them from two tables, one for the check boxes and one
// for the sliders. CreateControls builds the controls and SettingsToControls fills them and notes
// the opening values. Slider moves take effect at once, while check boxes change just the working
// flags in m_bFlags. OK and the clear-scores button write the flags back through
// ControlsToSettings; Cancel puts the volumes back and drops the flags.
struct CCheckRow {
    int m_nTop;          // centre y below the frame top
    int m_nOffCommand;
    int m_nOnCommand;
    int m_nWiden;        // the hit rectangle reaches over the label in the frame
    bool* m_pSetting;    // null: the display mode, not a setting of its own
    // The setting means the opposite of the label: the tips box is ticked while
    // g_bNeverDoGameHints is false.
    bool m_bInverted;
    int m_nExcludes;     // the box switched off when this one goes on, or -1
};

// The rows must follow the order of ECheck, which indexes this table, m_pChecks and m_bFlags
// alike.
const CCheckRow kCheckRows[COptionsState::CHECK_COUNT] = {
    {98, OPTIONS_FULLSCREEN_OFF, OPTIONS_FULLSCREEN_ON, 100, nullptr, false, -1},
    {123, OPTIONS_TIPS_OFF, OPTIONS_TIPS_ON, 165, &g_bNeverDoGameHints, true, -1},
    {158, OPTIONS_ALWAYS_DOWNLOAD_OFF, OPTIONS_ALWAYS_DOWNLOAD_ON, 255, &g_bAlwaysDownload, false,
     COptionsState::CHECK_NEVER_DOWNLOAD},
    {183, OPTIONS_NEVER_DOWNLOAD_OFF, OPTIONS_NEVER_DOWNLOAD_ON, 245, &g_bNeverDownload, false,
     COptionsState::CHECK_ALWAYS_DOWNLOAD},
    {218, OPTIONS_CONNECTED_OFF, OPTIONS_CONNECTED_ON, 223, &g_bAlwaysConnected, false, -1},
    {243, OPTIONS_NO_HIGHSCORES_OFF, OPTIONS_NO_HIGHSCORES_ON, 168, &g_bDisableWorldRecords, false, -1},
    {278, OPTIONS_SHOW_PACKS_OFF, OPTIONS_SHOW_PACKS_ON, 223, &g_bShowCustom, false, -1},
};

struct CSliderRow {
    int m_nTop;
    int m_nPress, m_nMove, m_nRelease;
};

// The rows must follow ESlider, since m_pSliders is filled by row number and read by enum value.
const CSliderRow kSliderRows[COptionsState::SLIDER_COUNT] = {
    {375, OPTIONS_EFFECTS_PRESS, OPTIONS_EFFECTS_MOVE, OPTIONS_EFFECTS_RELEASE},
    {443, OPTIONS_MUSIC_PRESS, OPTIONS_MUSIC_MOVE, OPTIONS_MUSIC_RELEASE},
};

constexpr int kCheckX = 63;
// The middle is halfway between the ends: (61 + 313) / 2 = 187.
constexpr int kTrackStart = 61, kTrackEnd = 313, kTrackMiddle = 187;
constexpr int kClearScoresTop = 314;
constexpr uint32_t kCheckControlId = 2, kSliderControlId = 3, kClearScoresControlId = 99;

int ClampPercent(int value)
{
    return std::clamp(value, 0, 100);
}

// Null both when there is no sound manager and when it runs without sound, so callers need one
// test.
CSoundSetMgr* SoundSets()
{
    CSoundSetMgr* sets = GetSoundSetMgr(g_EngineCore);
    return sets && !sets->IsNoSound() ? sets : nullptr;
}

// The slider's sounds, at most as often as each sound allows.
void PlayAtVolume(const char* name, int volume)
{
    if (CSoundSetMgr* sets = SoundSets())
        PlaySoundLimited(sets->GetItem(name), volume, 0, 0, false);
}

void SetMusicSoundsVolume(int percent)
{
    // Asks for the manager directly, not through SoundSets, so the volume is set even when the
    // manager runs without sound.
    if (CSoundSetMgr* sets = GetSoundSetMgr(g_EngineCore))
        sets->SetVolumeByMask(kSoundCategoryMusic, percent);
}
}  // namespace

bool ShowOptions(bool dim)
{
    // A paused state means that a box is already open over the screen, so a second one is refused.
    if (g_StateMgr.GetPausedState())
        return false;
    g_BoxParams.m_bDim = dim;
    return g_StateMgr.PushState(STATE_OPTIONS, 0, 0, 0);
}

bool COptionsState::Init(int id, DWORD p1, DWORD p2, DWORD p3)
{
    SetFrame(kFrameSet, kFrame);
    g_BoxParams.m_nButton[0] = GetBoxButtonIndex(CMD_BOX_OK);
    g_BoxParams.m_nButton[1] = GetBoxButtonIndex(CMD_BOX_CANCEL);
    if (!InitBox(id, p1, p2, p3))
        return false;
    m_nEnterCommand = CMD_BOX_OK;
    m_nEscapeCommand = CMD_BOX_CANCEL;
    return true;
}

bool COptionsState::CreateControls()
{
    CMessageBoxState::CreateControls();
    for (int i = 0; i < CHECK_COUNT; ++i) {
        const CCheckRow& row = kCheckRows[i];
        // The table holds the off command first, but AddCheckBox takes the on command first.
        m_pChecks[i] = AddCheckBox(kCheckControlId, m_nFrameLeft + kCheckX, m_nFrameTop + row.m_nTop,
                                   row.m_nOnCommand, row.m_nOffCommand, row.m_nWiden);
    }
    AddButton(kClearScoresControlId, m_nFrameLeft + m_nFrameWidth / 2 + 1, m_nFrameTop + kClearScoresTop,
              OPTIONS_CLEAR_SCORES, "GAME_BUTTONS_CLEARHIGHSCORES");
    // Clamped to the sliders' own range of 0 to 100, so a stored 130 starts the knob at 100.
    const int values[SLIDER_COUNT] = {ClampPercent(g_nSoundEffectsVolume), ClampPercent(g_nMusicVolume)};
    for (int i = 0; i < SLIDER_COUNT; ++i) {
        const CSliderRow& row = kSliderRows[i];
        const int y = m_nFrameTop + row.m_nTop;
        auto* slider = new CMessageBoxSlider();
        // Cleared first, so a slider that cannot be made leaves null and not a pointer from an
        // earlier opening.
        m_pSliders[i] = nullptr;
        // The list owns the slider once it is added. If either step fails it is deleted here and
        // the box goes on without it.
        if (!slider->InitByName(kSliderControlId, row.m_nPress, row.m_nMove, row.m_nRelease, &g_EngineCore,
                                "GAME_SLIDERKNOB", m_nFrameLeft + kTrackStart, y, m_nFrameLeft + kTrackEnd, y, 0, 100,
                                values[i], m_nFrameLeft + kTrackMiddle, y, false, g_hMainWnd, 0, 0) ||
            !m_Controls.AddControl(slider, true)) {
            delete slider;
            continue;
        }
        m_pSliders[i] = slider;
    }
    m_bControlsMade = true;
    // Comes after both loops because it sets the state of the check boxes they made.
    SettingsToControls(false);
    return true;
}

void COptionsState::SettingsToControls(bool fullScreenOnly)
{
    if (!fullScreenOnly) {
        // The opening volumes are kept apart from the working ones: Cancel restores them, and OK
        // compares with them.
        m_nEffectsVolume = m_nOpeningEffects = ClampPercent(g_nSoundEffectsVolume);
        m_nMusicVolume = m_nOpeningMusic = ClampPercent(g_nMusicVolume);
        for (int i = 0; i < CHECK_COUNT; ++i) {
            const CCheckRow& row = kCheckRows[i];
            // The full-screen row has no setting behind it; its flag comes from the engine further
            // down.
            if (!row.m_pSetting)
                continue;
            // The comparison flips inverted rows. With g_bNeverDoGameHints true, true != true
            // gives false and the tips box is cleared; for a plain row the flag equals the
            // setting.
            m_bFlags[i] = *row.m_pSetting != row.m_bInverted;
            if (m_pChecks[i])
                m_pChecks[i]->SetState(m_bFlags[i] ? 1 : 0);
        }
    }
    // Also the value that ControlsToSettings compares with, to tell whether the player asked for a
    // change of mode.
    m_bFullScreenAtOpening = !g_EngineCore.IsWindowed();
    m_bFlags[CHECK_FULLSCREEN] = m_bFullScreenAtOpening;
    if (m_pChecks[CHECK_FULLSCREEN])
        m_pChecks[CHECK_FULLSCREEN]->SetState(m_bFullScreenAtOpening ? 1 : 0);
}

void COptionsState::ControlsToSettings()
{
    // The same comparison turned round: a cleared tips box gives false != true, so
    // g_bNeverDoGameHints becomes true. The full-screen row is skipped.
    for (int i = 0; i < CHECK_COUNT; ++i)
        if (bool* setting = kCheckRows[i].m_pSetting)
            *setting = m_bFlags[i] != kCheckRows[i].m_bInverted;
    // Skipped when both volumes stand where they did at opening.
    if (m_nEffectsVolume != m_nOpeningEffects || m_nMusicVolume != m_nOpeningMusic)
        SetVolumes(m_nEffectsVolume, m_nMusicVolume);
    // The command toggles, so it is sent only when the wanted mode differs from the one at
    // opening. Being posted, it runs after this handler has returned.
    if (m_bFlags[CHECK_FULLSCREEN] != m_bFullScreenAtOpening)
        PostMessageA(g_hMainWnd, WM_COMMAND, CMD_TOGGLE_SCREEN, 0);
    MarkSettingsChanged();
}

bool COptionsState::Redraw(bool fullRepaint)
{
    // The display mode can change while the box is open, so it is read again before drawing. The
    // other rows keep what the player has set but not yet confirmed.
    SettingsToControls(true);
    return CMessageBoxState::Redraw(fullRepaint);
}

// Writes the global at once, so effects played while the knob moves can be heard at the new level.
// Cancel has to undo this.
void COptionsState::SetEffectsVolume(int percent)
{
    m_nEffectsVolume = ClampPercent(percent);
    g_nSoundEffectsVolume = m_nEffectsVolume;
}

// Changes the music sounds directly and leaves g_nMusicVolume as it was.
void COptionsState::SetMusicVolume(int percent)
{
    m_nMusicVolume = ClampPercent(percent);
    SetMusicSoundsVolume(m_nMusicVolume);
}

bool COptionsState::OnSliderCommand(int commandId)
{
    // A slider that could not be made reads as 0.
    auto value = [this](ESlider slider) { return m_pSliders[slider] ? m_pSliders[slider]->GetValue() : 0; };
    switch (commandId) {
    case OPTIONS_EFFECTS_PRESS:
        SetEffectsVolume(value(SLIDER_EFFECTS));
        return true;
    case OPTIONS_EFFECTS_MOVE:
        SetEffectsVolume(value(SLIDER_EFFECTS));
        PlayAtVolume("GAME_TICK", m_nEffectsVolume);
        return true;
    case OPTIONS_EFFECTS_RELEASE:
        // Uses the volume from the last press or move; the knob is not read again.
        PlayAtVolume("GAME_CHEAT", m_nEffectsVolume);
        return true;
    case OPTIONS_MUSIC_PRESS:
        SetMusicVolume(value(SLIDER_MUSIC));
        return true;
    case OPTIONS_MUSIC_MOVE:
        SetMusicVolume(value(SLIDER_MUSIC));
        PlayAtVolume("GAME_TICK", m_nMusicVolume);
        return true;
    // Nothing is left to do, but true keeps the command from being tried as a check box's.
    case OPTIONS_MUSIC_RELEASE:
        return true;
    default:
        return false;
    }
}

bool COptionsState::OnCheckCommand(int commandId)
{
    for (int i = 0; i < CHECK_COUNT; ++i) {
        const CCheckRow& row = kCheckRows[i];
        if (commandId != row.m_nOnCommand && commandId != row.m_nOffCommand)
            continue;
        m_bFlags[i] = commandId == row.m_nOnCommand;
        // The two download boxes never stay on together.
        if (m_bFlags[i] && row.m_nExcludes >= 0) {
            // Ticking "always download" clears "never download" and the other way round, in both
            // the flag and the control. Clearing one does not tick the other.
            m_bFlags[row.m_nExcludes] = false;
            if (m_pChecks[row.m_nExcludes])
                m_pChecks[row.m_nExcludes]->SetState(0);
        }
        return true;
    }
    return false;
}

void COptionsState::Close(int command)
{
    // The pressed command goes along with CMD_OPTIONS_REQUEST, so the receiver can tell OK, Cancel
    // and clear scores apart.
    CloseWith(command, CMD_OPTIONS_REQUEST, command);
}

bool COptionsState::OnCommand(int, int commandId, LPARAM)
{
    switch (commandId) {
    case CMD_BOX_OK:
        ControlsToSettings();
        Close(commandId);
        return true;
    case CMD_BOX_CANCEL:
        // Only the volumes need undoing, as they acted while the sliders moved. The check boxes
        // have changed nothing but m_bFlags.
        g_nSoundEffectsVolume = m_nOpeningEffects;
        SetMusicSoundsVolume(m_nOpeningMusic);
        Close(commandId);
        return true;
    case OPTIONS_CLEAR_SCORES:
        // The box closes here too: what was set in it counts, as on OK.
        ControlsToSettings();
        // The question that follows fades in from this box.
        SaveBoxForCrossFade();
        Close(commandId);
        return true;
    default:
        // Both helpers return false for a command that is not theirs, so an unknown one ends up
        // unhandled.
        return OnSliderCommand(commandId) || OnCheckCommand(commandId);
    }
}
