// Resources of the executable: blobs that the build embeds (archives, the
// picture database, text resources, the string table), found by name and
// type as the game's code expects of FindResource, SizeofResource,
// LoadResource, LockResource and LoadString. The memory stays valid for the
// whole run and is never copied.
#pragma once
#include <cstddef>

#include "platform/win32/Win32Types.h"

struct EmbeddedResource {
    const char* type;   // "REZFILE", "PICDB", "TEXT", ...
    const char* name;   // "MAIN", "PICTURES", "ADDWORDS", ...
    const unsigned char* data;
    size_t size;
};

// Adds a table of resources; the build's resource library calls it from a
// static initialiser, tests call it with blobs of their own.
void RegisterEmbeddedResources(const EmbeddedResource* table, size_t count);
// Removes every resource registered with this name and type (tests).
void UnregisterEmbeddedResource(const char* name, const char* type);

struct HRSRC__;
using HRSRC = HRSRC__*;
using HGLOBAL = void*;

// Names and types compare without regard to case; a null type means "REZFILE"
// only where the caller says so (the archive reader passes its own default).
HRSRC FindResourceA(HINSTANCE module, const char* name, const char* type);
DWORD SizeofResource(HINSTANCE module, HRSRC resource);
HGLOBAL LoadResource(HINSTANCE module, HRSRC resource);
const void* LockResource(HGLOBAL loaded);

// The string table: the resource "STRINGS" of type "STRINGTABLE", one string a
// line as its decimal id, one blank or tab, and the text (lines ended by LF
// or CR LF; other lines are passed over).
inline constexpr const char* kStringTableName = "STRINGS";
inline constexpr const char* kStringTableType = "STRINGTABLE";
// Copies the string with that id into buffer, cut to bufferMax - 1
// characters and always terminated; returns the characters copied, 0 (and
// an empty buffer) for an unknown id.
int LoadStringA(HINSTANCE module, UINT id, char* buffer, int bufferMax);
