// Text resources of the executable (type "TEXT", such as the default word
// lists), copied into a zero-filled buffer so that the text ends with a NUL.
// Depends on the resource table of platform/win32/Resources.h.
#pragma once
#include <memory>

#include "platform/win32/Win32Types.h"

// The resource's bytes followed by 32 zero bytes, or null when there is no
// such resource. The buffer belongs to the caller.
std::unique_ptr<char[]> LoadTextResource(HINSTANCE module, const char* name);
