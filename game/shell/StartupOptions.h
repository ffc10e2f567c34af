// The start-up options dialog "STARTUP_OPTIONS": display, audio, logging and
// image-loading keys of the settings file, edited before anything else reads
// them. Its template is registered in code; the settings file is
// "Tavelore.ini" in the game's data folder.
#pragma once
#include <string>

#include "platform/win32/Dialog.h"

// Control ids of the dialog.
enum EStartupOptionControl {
    IDC_FULLSCREEN = 1002,
    IDC_WINDOWED = 1004,
    IDC_DISABLE_SYSMEM = 1006,
    IDC_PRELOAD_IMAGES = 1007,
    IDC_ENABLE_LOGGING = 1008,
    IDC_DISABLE_AUDIO = 1009,
    IDC_DISABLE_32BIT = 1010,
};

// The seven values while the dialog is open (each 0 or 1).
struct StartupOptions {
    unsigned char disableAllAudio = 0;
    unsigned char fullScreen = 1;
    unsigned char disableSysMemToVid = 0;
    unsigned char disableShadows = 0;
    unsigned char fullScreen32Bit = 1;
    unsigned char enableLogging = 0;
    unsigned char preLoadAllImages = 0;
};
extern StartupOptions g_StartupOptions;

// The settings file's path.
std::string SettingsFilePath();
// Reads the seven keys (any non-zero value is 1; a missing key gives its
// default, and FullScreen32Bit keeps the value held).
void ReadStartupOptions();
void WriteStartupOptions();
// Shows the dialog; 1 Play Game, 2 Cancel.
int ShowStartupOptions();
INT_PTR StartupOptionsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
