// Keyboard accelerators: tables of key-to-command entries that a program
// registers in code under a name, loaded by that name and matched against
// key-down messages. A match posts WM_COMMAND (notify code 1) to the window;
// the key message itself goes on to be translated and dispatched.
#pragma once
#include <cstddef>

#include "platform/win32/Messages.h"

struct ACCEL {
    BYTE fVirt;  // FVIRTKEY and the modifiers that must be held
    WORD key;    // virtual-key code
    WORD cmd;    // command id
};

constexpr BYTE FVIRTKEY = 0x01;
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;

struct HACCEL__;
using HACCEL = HACCEL__*;

// Registers (or replaces) the table of this name; names compare without case.
void RegisterAcceleratorTable(const char* name, const ACCEL* entries, size_t count);
// A handle to a copy of the named table; null when none is registered.
HACCEL LoadAcceleratorsA(HINSTANCE instance, const char* name);
BOOL DestroyAcceleratorTable(HACCEL table);
// For WM_KEYDOWN / WM_SYSKEYDOWN: the entry whose key matches and whose
// Shift, Ctrl and Alt are exactly the ones held (GetKeyState) posts its
// command to hwnd. True when one matched.
int TranslateAcceleratorA(HWND hwnd, HACCEL table, const MSG* msg);
