// Reading and writing the settings file in its fixed order.
#include "game/shell/Options.h"

#include <algorithm>
#include <cstdio>

#include "game/shell/ShellUtil.h"
#include "libs/DSndMgr/SoundSetMgr.h"
#include "libs/DSndMgr/SoundStartup.h"
#include "libs/core/EngineCore.h"
#include "libs/core/RandomRange.h"

int g_nLastLevel[4] = {20, 20, 20, 20};
int g_nMaxLevel[4] = {20, 20, 20, 20};
// Slot 0 is neither loaded nor saved: ForEachModeRunKey starts at mode 1.
int g_nNumModeRuns[4] = {};
bool g_bAlwaysDownload = false;
bool g_bNeverDownload = false;
bool g_bShowCustom = true;
// Both volumes run from 0 to 100; LoadOptions and SetVolumes clamp them to that range.
int g_nMusicVolume = 100;
int g_nEffectsVolume = 100;
int g_nMusicTrack = 1;

int RandomPlayTrack() { return RandomRange(1, 2); }
bool g_bDisableAllAudio = false;
bool g_bFullScreen32Bit = true;
bool g_bDisableSysMemToVid = false;
bool g_bPreLoadAllImages = false;
bool g_bAlwaysConnected = false;
bool g_bDisableWorldRecords = false;
bool g_bNeverDoGameHints = false;
bool g_bEmailPosted = false;
bool g_bDidEmailDlg = false;
char g_szEmail[255] = {};
char g_szAppGuid[63] = {};
int64_t g_nLastGetContentTime = 0;
int64_t g_nLastGetUpdatesTime = 0;
int64_t g_nLastUpdateProcessed = 99;
char g_szRacingName[20] = {};
int g_nPackCounter = 1;
char g_szShareYourName[62] = {};
char g_szShareYourEmail[62] = {};
bool g_bSkipShareAgree = false;
bool g_bSkipClaimAgree = false;

namespace {
// Set by MarkSettingsChanged and cleared by TakeSettingsChangedMark; writing the settings does not
// touch it.
bool g_bSettingsChanged = false;
bool (*g_pSettingsWriter)() = nullptr;

// Loading and saving share these section names. Changing one makes the values already stored under
// the old name read as missing, so they fall back to their defaults.
constexpr const char* kLevels = "Levels";
constexpr const char* kPictures = "Pictures";
constexpr const char* kAudio = "Audio";
constexpr const char* kDisplay = "Display";
constexpr const char* kInternal = "Internal";
constexpr const char* kNet = "Net";
constexpr const char* kMisc = "Misc";
constexpr const char* kPacks = "Packs";
constexpr const char* kLegal = "Legal";

// "LastLevel0" ... from a stem and an index.
const char* IndexedKey(char* buffer, size_t size, const char* stem, int index)
{
    // The returned pointer is the caller's own buffer, so a key lasts only until the next one is
    // built in it.
    std::snprintf(buffer, size, "%s%i", stem, index);
    return buffer;
}

// Passes each key with a reference to its variable, so one walk serves both directions:
// LoadOptions assigns through the reference, SaveOptions reads it. The order is LastLevel0,
// MaxLevel0, LastLevel1 and so on to MaxLevel3. The action must use the key at once, since the
// buffer is reused.
void ForEachLevelKey(const auto& action)
{
    char key[32];
    for (int mode = 0; mode < 4; ++mode) {
        action(IndexedKey(key, sizeof key, "LastLevel", mode), g_nLastLevel[mode]);
        action(IndexedKey(key, sizeof key, "MaxLevel", mode), g_nMaxLevel[mode]);
    }
}

void ForEachModeRunKey(const auto& action)
{
    char key[32];
    for (int mode = 1; mode <= 3; ++mode)
        action(IndexedKey(key, sizeof key, "NumModeRuns", mode), g_nNumModeRuns[mode]);
}
}  // namespace

// Fills the globals and the caller's own options, taking a default for each key the file lacks. It
// has to run before SaveOptions, which writes whatever the variables hold and would otherwise put
// the start-up defaults over the stored settings.
void LoadOptions(const CSettingsFile& file, COwnOptions& own, bool emailCapture)
{
    ForEachLevelKey([&](const char* key, int& value) { value = file.GetInt(kLevels, key, 20); });

    g_bAlwaysDownload = file.GetFlag(kPictures, "AlwaysDownload", false);
    g_bNeverDownload = file.GetFlag(kPictures, "NeverDownload", false);
    g_bShowCustom = file.GetFlag(kPictures, "ShowCustom", true);

    own.m_bMuteSound = file.GetFlag(kAudio, "MuteSound", false);
    g_nMusicVolume = std::clamp(file.GetInt(kAudio, "MusicVolume", 100), 0, 100);
    file.GetInt(kAudio, "MusicTrack", 1);
    g_nMusicTrack = RandomPlayTrack();  // the stored track is replaced by a random first one
    g_nEffectsVolume = std::clamp(file.GetInt(kAudio, "EffectsVolume", 100), 0, 100);
    // Read but not written by SaveOptions, like DisableSysMemToVid, FullScreen32Bit and
    // PreLoadAllImages below: these change only by editing the file.
    g_bDisableAllAudio = file.GetFlag(kAudio, "DisableAllAudio", false);

    own.m_nFullScreen = file.GetFlag(kDisplay, "FullScreen", true) ? 1 : 0;
    g_bDisableSysMemToVid = file.GetFlag(kDisplay, "DisableSysMemToVid", false);
    // The fallback is the variable's current value, so a file without the key leaves the flag as
    // it was.
    g_bFullScreen32Bit = file.GetFlag(kDisplay, "FullScreen32Bit", g_bFullScreen32Bit);
    g_bPreLoadAllImages = file.GetFlag(kInternal, "PreLoadAllImages", false);

    g_bAlwaysConnected = file.GetFlag(kNet, "AlwaysConnected", false);

    // Counts this run: a stored 4 becomes 5, and a file without the key gives 1. SaveOptions
    // writes the number back unchanged, so loading is the only place that counts, and it should
    // happen once per run.
    own.m_nNumRuns = file.GetInt(kMisc, "NumRuns", 0) + 1;
    ForEachModeRunKey([&](const char* key, int& value) { value = file.GetInt(kMisc, key, 0); });
    // The local high-score table in [Scores] is read by the game manager,
    // which owns the score tables.
    // An edited file's longer name is cut so that it and the caret fit the field.
    file.GetText(kMisc, "HighScoreDefaultName", "", own.m_szHighScoreDefaultName, kMaxScoreNameLetters + 1);
    g_bDisableWorldRecords = file.GetFlag(kMisc, "DisableWorldRecords", false);
    // Without e-mail capture these variables keep what they hold, and SaveOptions leaves the keys
    // in the file alone. Both calls need the same flag: loading without it and saving with it
    // would overwrite the stored address with an empty one.
    if (emailCapture) {
        g_bEmailPosted = file.GetFlag(kMisc, "EmailPosted", false);
        g_bDidEmailDlg = file.GetFlag(kMisc, "DidEmailDlg", false);
        file.GetText(kMisc, "Email", "", g_szEmail, sizeof g_szEmail);
    }
    file.GetText(kMisc, "AppGuid", "", g_szAppGuid, sizeof g_szAppGuid);
    // An identifier is made only when none is stored. It becomes permanent once SaveOptions has
    // written it; until then each start makes another.
    if (!g_szAppGuid[0])
        MakeGuidString(g_szAppGuid, sizeof g_szAppGuid);
    g_bNeverDoGameHints = file.GetFlag(kMisc, "NeverDoGameHints", false);
    g_nLastGetContentTime = file.GetInt64(kMisc, "LastGetContentTime", 0);
    g_nLastGetUpdatesTime = file.GetInt64(kMisc, "LastGetUpdatesTime", 0);
    g_nLastUpdateProcessed = file.GetInt64(kMisc, "LastUpdateProcessed", 99);
    file.GetText(kMisc, "RacingName", "", g_szRacingName, sizeof g_szRacingName);

    g_nPackCounter = file.GetInt(kPacks, "PackCounter", 1);
    file.GetText(kPacks, "ShareYourName", "", g_szShareYourName, sizeof g_szShareYourName);
    file.GetText(kPacks, "ShareYourEmail", "", g_szShareYourEmail, sizeof g_szShareYourEmail);

    g_bSkipShareAgree = file.GetFlag(kLegal, "SkipShareAgree", g_bSkipShareAgree);
    g_bSkipClaimAgree = file.GetFlag(kLegal, "SkipClaimAgree", g_bSkipClaimAgree);
}

// Writes the globals, the caller's own options and the live engine state. Sound and window mode
// come from the engine rather than from what LoadOptions read, so changes made during play are
// kept.
void SaveOptions(const CSettingsFile& file, const COwnOptions& own, const CEngineOptions& engine, bool emailCapture,
                 const char* shortVersion)
{
    ForEachLevelKey([&](const char* key, int& value) { file.WriteInt(kLevels, key, value); });
    file.WriteText("Info", "Game", "Tave Lore");
    file.WriteText("Info", "Version", shortVersion);

    file.WriteInt(kPictures, "AlwaysDownload", g_bAlwaysDownload);
    file.WriteInt(kPictures, "NeverDownload", g_bNeverDownload);
    file.WriteInt(kPictures, "ShowCustom", g_bShowCustom);

    // Without a running engine there is no live state to record, so these keys are skipped and the
    // file keeps its earlier values. The window mode below is guarded for the same reason.
    if (engine.m_bEngineReady) {
        // The engine says whether sound is on while the file says whether it is muted, so the
        // value is inverted: sound on writes 0.
        file.WriteInt(kAudio, "MuteSound", engine.m_bSoundOn ? 0 : 1);
        file.WriteInt(kAudio, "EffectsVolume", engine.m_nEffectsVolume);
    }
    file.WriteInt(kAudio, "MusicVolume", g_nMusicVolume);
    // This is the track LoadOptions drew at random or one chosen since, not the number that was in
    // the file.
    file.WriteInt(kAudio, "MusicTrack", g_nMusicTrack);
    if (engine.m_bEngineReady)
        file.WriteInt(kDisplay, "FullScreen", engine.m_bWindowed ? 0 : 1);

    file.WriteInt(kNet, "AlwaysConnected", g_bAlwaysConnected);

    file.WriteInt(kMisc, "NumRuns", own.m_nNumRuns);
    ForEachModeRunKey([&](const char* key, int& value) { file.WriteInt(kMisc, key, value); });
    // The local high-score table in [Scores] is written by the game manager.
    file.WriteText(kMisc, "HighScoreDefaultName", own.m_szHighScoreDefaultName);
    file.WriteInt(kMisc, "DisableWorldRecords", g_bDisableWorldRecords);
    if (emailCapture) {
        file.WriteInt(kMisc, "EmailPosted", g_bEmailPosted);
        file.WriteInt(kMisc, "DidEmailDlg", g_bDidEmailDlg);
        file.WriteText(kMisc, "Email", g_szEmail);
    }
    file.WriteText(kMisc, "AppGuid", g_szAppGuid);
    file.WriteInt(kMisc, "NeverDoGameHints", g_bNeverDoGameHints);
    file.WriteInt64(kMisc, "LastGetContentTime", g_nLastGetContentTime);
    file.WriteInt64(kMisc, "LastGetUpdatesTime", g_nLastGetUpdatesTime);
    file.WriteInt64(kMisc, "LastUpdateProcessed", g_nLastUpdateProcessed);
    file.WriteText(kMisc, "RacingName", g_szRacingName);

    file.WriteInt(kPacks, "PackCounter", g_nPackCounter);
    file.WriteText(kPacks, "ShareYourName", g_szShareYourName);
    file.WriteText(kPacks, "ShareYourEmail", g_szShareYourEmail);

    file.WriteInt(kLegal, "SkipShareAgree", g_bSkipShareAgree);
    file.WriteInt(kLegal, "SkipClaimAgree", g_bSkipClaimAgree);
}

// Only notes that something changed; nothing is written until a caller takes the mark and saves.
void MarkSettingsChanged()
{
    g_bSettingsChanged = true;
}

// Reading clears the mark, so one change is reported once. A caller whose write then fails has to
// mark the settings again, or the change will not be tried again.
bool TakeSettingsChangedMark()
{
    const bool changed = g_bSettingsChanged;
    g_bSettingsChanged = false;
    return changed;
}

// False both when no writer is set and when the writer itself reports failure.
bool WriteSettingsNow()
{
    return g_pSettingsWriter && g_pSettingsWriter();
}

// The writer is called through this pointer, so this code need not know the file or the engine
// state that SaveOptions takes. Null turns immediate writing off again.
void SetSettingsWriter(bool (*writer)())
{
    g_pSettingsWriter = writer;
}

// Clamps both values before anything uses them: 120 becomes 100 and -5 becomes 0. It does not mark
// the settings as changed; that is left to the caller.
void SetVolumes(int effects, int music)
{
    g_nEffectsVolume = std::clamp(effects, 0, 100);
    g_nMusicVolume = std::clamp(music, 0, 100);
    g_nSoundEffectsVolume = g_nEffectsVolume;
    // Music is pushed to the sound sets by category, while the effects volume is handed over
    // through the global above. Without a sound set manager the music volume is still stored and
    // saved.
    if (CSoundSetMgr* sets = GetSoundSetMgr(g_EngineCore))
        sets->SetVolumeByMask(kSoundCategoryMusic, g_nMusicVolume);
}
