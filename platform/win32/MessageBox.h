// Message boxes: SDL's message box when a display exists; without one (SDL's
// dummy driver, no DISPLAY) or when a test installs a hook, the hook (or the
// default button) answers and the text goes to standard error, as it also
// does when the desktop cannot show the box.
#pragma once
#include <functional>

#include "platform/win32/Win32Types.h"

constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_OKCANCEL = 0x0001;
constexpr UINT MB_YESNOCANCEL = 0x0003;
constexpr UINT MB_YESNO = 0x0004;
constexpr UINT MB_ICONHAND = 0x0010;
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x0020;
constexpr UINT MB_ICONEXCLAMATION = 0x0030;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONASTERISK = 0x0040;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Returns the pressed button's id (IDOK, IDCANCEL, IDYES, IDNO).
int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type);

using MessageBoxHook = std::function<int(const char* text, const char* caption, UINT type)>;
// Replaces the answerer (tests); an empty hook restores the default.
void SetMessageBoxHookForTests(MessageBoxHook hook);

void MessageBeep(UINT type);
