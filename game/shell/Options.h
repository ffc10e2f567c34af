// The player's settings and counters from "Tavelore.ini": the values that
// the rest of the game reads, and their reading at start-up and writing at
// shut-down. The game manager keeps its own few (sound muted, runs, full
// screen, default score name) in COwnOptions.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/shell/SettingsFile.h"

// [Levels], per game mode 0..3.
extern int g_nLastLevel[4];
extern int g_nMaxLevel[4];
// [Misc] NumModeRuns1..3: games started in modes 1..3 (index 0 unused).
extern int g_nNumModeRuns[4];
// [Pictures]
extern bool g_bAlwaysDownload;
extern bool g_bNeverDownload;
extern bool g_bShowCustom;
// [Audio]
extern int g_nMusicVolume;
extern int g_nEffectsVolume;
extern int g_nMusicTrack;
// A random play track outside the duel, whose track is 3: 1 or 2.
int RandomPlayTrack();
extern bool g_bDisableAllAudio;
// [Display] and [Internal]: start-up options, changed only by the start-up
// dialog.
extern bool g_bFullScreen32Bit;
extern bool g_bDisableSysMemToVid;
extern bool g_bPreLoadAllImages;
// [Net]
extern bool g_bAlwaysConnected;
// [Misc]
extern bool g_bDisableWorldRecords;
extern bool g_bNeverDoGameHints;
extern bool g_bEmailPosted;
extern bool g_bDidEmailDlg;
extern char g_szEmail[255];
extern char g_szAppGuid[63];
extern int64_t g_nLastGetContentTime;
extern int64_t g_nLastGetUpdatesTime;
extern int64_t g_nLastUpdateProcessed;
extern char g_szRacingName[20];
// [Packs]
extern int g_nPackCounter;
extern char g_szShareYourName[62];
extern char g_szShareYourEmail[62];
// [Legal]
extern bool g_bSkipShareAgree;
extern bool g_bSkipClaimAgree;

// A score name holds at most this many letters: with the blinking caret
// behind it, it fills the name box's 32-character field.
constexpr size_t kMaxScoreNameLetters = 30;

// The game manager's own settings.
struct COwnOptions {
    bool m_bMuteSound = false;
    int m_nNumRuns = 0;
    int m_nFullScreen = 1;
    char m_szHighScoreDefaultName[33] = {};
};

// What shut-down writes from the running engine; without a ready engine the
// values that depend on it are left as they are in the file.
struct CEngineOptions {
    bool m_bEngineReady = false;
    bool m_bSoundOn = true;
    int m_nEffectsVolume = 100;
    bool m_bWindowed = false;
};

// The [BUILD] switch that decides whether the e-mail keys are used.
void LoadOptions(const CSettingsFile& file, COwnOptions& own, bool emailCapture);
void SaveOptions(const CSettingsFile& file, const COwnOptions& own, const CEngineOptions& engine, bool emailCapture,
                 const char* shortVersion);

// Whatever changes a value the settings file keeps (or the home score table)
// marks it here; the game manager writes the file, whole and once, at the end
// of the frame. A mark made while that write runs waits for the next frame.
void MarkSettingsChanged();
// Whether a mark was made since the last call; the mark is cleared.
bool TakeSettingsChangedMark();
// Writes the settings file now, for a change that must be on disk before
// the next step is taken (a finished game's score before its save goes).
// False when the write failed or no writer is set.
bool WriteSettingsNow();
// The game manager's writer of the whole file.
void SetSettingsWriter(bool (*writer)());

// Clamps both to 0..100 and stores them: the effects volume for the sound
// manager, the music volume applied at once to the music that plays.
void SetVolumes(int effects, int music);
