// The program's entry after the static objects exist: the optional start-up
// options dialog, the main window sized for an 800 by 600 client area, the
// message loop and the end of the application.
#pragma once
#include "platform/win32/Win32Types.h"

enum EEntryResult {
    ENTRY_FAILED = 0,     // start-up failed, or the options dialog was cancelled
    ENTRY_RAN = 1,        // the message loop ran to its end
};

// True when the command line asks for the options dialog ("-ADV" or "-adv"
// anywhere in it, as written).
bool WantsStartupOptions(const char* commandLine);

int WinMain(HINSTANCE instance, HINSTANCE previous, char* commandLine, int showCommand);

// Whether the last WinMain ended at the options dialog's Cancel.
bool WasStartupCancelled();
