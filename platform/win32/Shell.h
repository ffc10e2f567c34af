// The shell's one service that the game uses: opening a web link in the
// desktop's browser. Only http and https addresses are opened, by running
// xdg-open with the address as its own argument, never through a shell.
#pragma once
#include <cstdint>

#include "platform/win32/Win32Types.h"
#include "platform/win32/Window.h"  // SW_SHOWNORMAL

// Success is a value above 32, as the caller checks; a refused address gives
// SE_ERR_ACCESSDENIED and a launcher that cannot run SE_ERR_NOASSOC. The
// window, verb, parameters, folder and show mode are not looked at.
constexpr intptr_t SE_ERR_ACCESSDENIED = 5;
constexpr intptr_t SE_ERR_NOASSOC = 31;
HINSTANCE ShellExecuteA(HWND window, const char* verb, const char* file, const char* parameters, const char* folder,
                        int show);

// "http://" or "https://" (any case) followed by a host, with no blank or
// control character anywhere.
bool IsOpenableWebLink(const char* link);

// Test hook: the program run in place of xdg-open (null restores it).
void SetWebLinkLauncherForTests(const char* program);
