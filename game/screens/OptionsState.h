// The options box (state 7): two volume sliders that act while they move,
// seven check boxes for the player's settings and a button that asks to
// clear the home high scores. OK keeps the settings, Cancel brings the
// volumes back; it closes with the options-closed command.
#pragma once
#include "game/shell/MessageBoxState.h"

class CMessageBoxCheckBox;
class CMessageBoxSlider;

// The options box's own controls.
enum EOptionsCommand {
    OPTIONS_EFFECTS_PRESS = 42112,
    OPTIONS_EFFECTS_RELEASE = 42113,
    OPTIONS_EFFECTS_MOVE = 42114,
    OPTIONS_MUSIC_PRESS = 42115,
    OPTIONS_MUSIC_RELEASE = 42116,
    OPTIONS_MUSIC_MOVE = 42117,
    OPTIONS_FULLSCREEN_OFF = 42055,
    OPTIONS_FULLSCREEN_ON = 42061,
    OPTIONS_TIPS_OFF = 42207,
    OPTIONS_TIPS_ON = 42208,
    OPTIONS_ALWAYS_DOWNLOAD_OFF = 42195,
    OPTIONS_ALWAYS_DOWNLOAD_ON = 42196,
    OPTIONS_NEVER_DOWNLOAD_OFF = 42197,
    OPTIONS_NEVER_DOWNLOAD_ON = 42198,
    OPTIONS_CONNECTED_OFF = 42056,
    OPTIONS_CONNECTED_ON = 42062,
    OPTIONS_NO_HIGHSCORES_OFF = 42164,
    OPTIONS_NO_HIGHSCORES_ON = 42163,
    OPTIONS_SHOW_PACKS_OFF = 43151,
    OPTIONS_SHOW_PACKS_ON = 43152,
};

// Opens the options box unless a box is up; dim darkens the screen below.
bool ShowOptions(bool dim);

class COptionsState : public CMessageBoxState {
public:
    static constexpr int kFrame = 4;
    enum ECheck {
        CHECK_FULLSCREEN,
        CHECK_SHOW_TIPS,
        CHECK_ALWAYS_DOWNLOAD,
        CHECK_NEVER_DOWNLOAD,
        CHECK_CONNECTED,
        CHECK_NO_HIGHSCORES,
        CHECK_SHOW_PACKS,
        CHECK_COUNT
    };
    enum ESlider { SLIDER_EFFECTS, SLIDER_MUSIC, SLIDER_COUNT };

    bool Init(int id, DWORD p1, DWORD p2, DWORD p3) override;
    bool CreateControls() override;
    bool Redraw(bool fullRepaint) override;
    bool OnCommand(int notifyCode, int commandId, LPARAM lParam) override;

    bool GetFlag(ECheck check) const { return m_bFlags[check]; }
    CMessageBoxCheckBox* GetCheckBox(ECheck check) const { return m_pChecks[check]; }
    CMessageBoxSlider* GetSlider(ESlider slider) const { return m_pSliders[slider]; }

private:
    // The settings into the working values and the controls; with
    // fullScreenOnly only the display mode is read again.
    void SettingsToControls(bool fullScreenOnly);
    void ControlsToSettings();
    bool OnCheckCommand(int commandId);
    bool OnSliderCommand(int commandId);
    void SetEffectsVolume(int percent);
    void SetMusicVolume(int percent);
    void Close(int command);

    CMessageBoxCheckBox* m_pChecks[CHECK_COUNT] = {};
    CMessageBoxSlider* m_pSliders[SLIDER_COUNT] = {};
    int m_nEffectsVolume = 100, m_nMusicVolume = 100;
    int m_nOpeningEffects = 100, m_nOpeningMusic = 100;
    bool m_bFlags[CHECK_COUNT] = {};
    bool m_bFullScreenAtOpening = false;
};
