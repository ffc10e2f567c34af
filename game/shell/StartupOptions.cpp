// The options dialog: its template, its procedure and the seven keys.
#include "game/shell/StartupOptions.h"

#include "game/shell/GamePaths.h"
#include "game/shell/Globals.h"
#include "game/shell/ProfileInt.h"
#include "libs/core/DataDir.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Profile.h"

// The one instance shared by the table of keys, the dialog procedure and the functions that read
// and write the file.
StartupOptions g_StartupOptions;

namespace {
constexpr const char* kTemplateName = "STARTUP_OPTIONS";

// The group boxes carry the id -1 because the dialog procedure never looks them up. disableShadows
// has no control here, so the dialog leaves it as it was read.
const DialogControl kControls[] = {
    {IDC_FULLSCREEN, DLGC_AUTORADIOBUTTON, "Full Screen", 32, 20, 120, 10, true},
    {IDC_WINDOWED, DLGC_AUTORADIOBUTTON, "Windowed mode", 32, 31, 120, 10, false},
    {IDC_DISABLE_SYSMEM, DLGC_AUTOCHECKBOX, "Disable Sys-Mem copy", 32, 45, 120, 10, true},
    {IDC_DISABLE_32BIT, DLGC_AUTOCHECKBOX, "Disable 32-bit color", 32, 58, 120, 10, false},
    {IDC_DISABLE_AUDIO, DLGC_AUTOCHECKBOX, "Disable All Audio", 32, 91, 120, 10, false},
    {IDC_PRELOAD_IMAGES, DLGC_AUTOCHECKBOX, "Pre-load all images", 32, 126, 120, 10, false},
    {IDC_ENABLE_LOGGING, DLGC_AUTOCHECKBOX, "Enable logging", 32, 139, 120, 10, false},
    {IDOK, DLGC_DEFPUSHBUTTON, "&Play Game", 24, 164, 50, 14, false},
    {IDCANCEL, DLGC_PUSHBUTTON, "Cancel", 90, 164, 50, 14, false},
    {-1, DLGC_GROUPBOX, "Display Options", 7, 7, 150, 65, false},
    {-1, DLGC_GROUPBOX, "Audio Options", 7, 78, 150, 28, false},
    {-1, DLGC_GROUPBOX, "Internal Options", 7, 113, 150, 42, false},
};

// The control count comes from the array's size, so a row added to kControls is counted without a
// change here.
const DialogTemplate kTemplate{"Tave Lore Advanced Options", 164, 185, kControls, sizeof kControls / sizeof kControls[0]};

// Cannot clash with a real default, since the defaults in kKeys are 0 or 1.
constexpr int kKeepHeld = -1;

// One settings key, where its value is held and its value when missing.
struct OptionKey {
    const char* section;
    const char* key;
    unsigned char StartupOptions::*value;
    int missing;  // kKeepHeld: the value held stays
};

// Reading and writing both walk this table, so a key added here is loaded and saved without
// further code. A control for it still needs its own lines in StartupOptionsDlgProc.
const OptionKey kKeys[] = {
    {"Audio", "DisableAllAudio", &StartupOptions::disableAllAudio, 0},
    {"Display", "FullScreen", &StartupOptions::fullScreen, 1},
    {"Display", "DisableSysMemToVid", &StartupOptions::disableSysMemToVid, 0},
    {"Display", "DisableShadows", &StartupOptions::disableShadows, 0},
    {"Display", "FullScreen32Bit", &StartupOptions::fullScreen32Bit, kKeepHeld},
    {"Internal", "EnableLogging", &StartupOptions::enableLogging, 0},
    {"Internal", "PreLoadAllImages", &StartupOptions::preLoadAllImages, 0},
};

bool IsChecked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

void Check(HWND dialog, int id, bool on) { CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED); }
}  // namespace

std::string SettingsFilePath() { return DataPath(kSettingsFileName); }

// GetPrivateProfileIntA returns the default passed to it when the file or the key is missing, so a
// first start without a file needs no special case. A stored 5 is held as 1.
void ReadStartupOptions()
{
    std::string path = SettingsFilePath();
    for (const OptionKey& k : kKeys) {
        unsigned char& value = g_StartupOptions.*k.value;
        // The value held has to be fetched before the assignment below replaces it: with
        // fullScreen32Bit at 0 and no such key in the file, 0 is passed as the default and stays.
        int missing = k.missing == kKeepHeld ? value : k.missing;
        value = GetPrivateProfileIntA(k.section, k.key, missing, path.c_str()) != 0 ? 1 : 0;
    }
}

// Writes every row of kKeys, so the file gets explicit values even for keys it lacked before.
void WriteStartupOptions()
{
    std::string path = SettingsFilePath();
    for (const OptionKey& k : kKeys)
        WriteProfileInt(k.section, k.key, g_StartupOptions.*k.value, path.c_str());
}

int ShowStartupOptions()
{
    // The template must be registered before DialogBoxParamA asks for it by name, and the values
    // read before WM_INITDIALOG copies them into the controls.
    RegisterDialogTemplate(kTemplateName, kTemplate);
    ReadStartupOptions();
    INT_PTR result = DialogBoxParamA(g_hInstance, kTemplateName, nullptr, &StartupOptionsDlgProc, 0);
    // A dialog that cannot be shown starts the game with the settings as they are.
    return result == IDCANCEL ? IDCANCEL : IDOK;
}

// Works directly on g_StartupOptions but changes it only under IDOK, so Cancel leaves both the
// values and the file as they were.
INT_PTR StartupOptionsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    StartupOptions& o = g_StartupOptions;
    switch (message) {
    case WM_INITDIALOG:
        // One field drives both radio buttons, so exactly one of them starts checked.
        Check(dialog, IDC_FULLSCREEN, o.fullScreen);
        Check(dialog, IDC_WINDOWED, !o.fullScreen);
        Check(dialog, IDC_DISABLE_SYSMEM, o.disableSysMemToVid);
        Check(dialog, IDC_DISABLE_AUDIO, o.disableAllAudio);
        Check(dialog, IDC_PRELOAD_IMAGES, o.preLoadAllImages);
        Check(dialog, IDC_ENABLE_LOGGING, o.enableLogging);
        // The box is worded the other way round from the key: fullScreen32Bit 1 shows it
        // unchecked, and IDOK inverts it again.
        Check(dialog, IDC_DISABLE_32BIT, !o.fullScreen32Bit);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            // If neither radio button is checked, fullScreen keeps its value.
            if (IsChecked(dialog, IDC_FULLSCREEN))
                o.fullScreen = 1;
            else if (IsChecked(dialog, IDC_WINDOWED))
                o.fullScreen = 0;
            o.disableAllAudio = IsChecked(dialog, IDC_DISABLE_AUDIO);
            o.disableSysMemToVid = IsChecked(dialog, IDC_DISABLE_SYSMEM);
            o.fullScreen32Bit = !IsChecked(dialog, IDC_DISABLE_32BIT);
            o.preLoadAllImages = IsChecked(dialog, IDC_PRELOAD_IMAGES);
            o.enableLogging = IsChecked(dialog, IDC_ENABLE_LOGGING);
            // Saved before the dialog closes, so the file is already written when
            // ShowStartupOptions returns IDOK.
            WriteStartupOptions();
            EndDialog(dialog, IDOK);
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        default:
            return FALSE;
        }
    default:
        return FALSE;
    }
}
