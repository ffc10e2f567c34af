// The running program's own file: GetModuleFileNameA gives its full path
// (from /proc/self/exe), which the game splits into folder and name.
#pragma once
#include "platform/win32/Win32Types.h"

// Copies the path, cut to size - 1 and terminated; returns its length (size
// when cut, as Windows does), 0 on failure.
DWORD GetModuleFileNameA(HINSTANCE module, char* buffer, DWORD size);

// The program's module handle: a fixed token (there is one module), so code
// that needs "an instance" has a non-null one. Only null is accepted.
HINSTANCE GetModuleHandleA(const char* moduleName);
