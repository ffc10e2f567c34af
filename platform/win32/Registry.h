// The registry stand-in: keys below the predefined roots, holding text
// values, kept in an ini-format file (one section per key path) whose place
// the program sets at start. Only what the game uses: creating and opening a
// key (a key exists once it holds a value), reading and writing text values.
#pragma once
#include <string>

#include "platform/win32/Win32Types.h"

struct HKEY__;
using HKEY = HKEY__*;
using LSTATUS = DWORD;

// The predefined roots (their values only name the root's section prefix).
extern const HKEY HKEY_LOCAL_MACHINE;
extern const HKEY HKEY_CURRENT_USER;
extern const HKEY HKEY_CLASSES_ROOT;

constexpr DWORD REG_SZ = 1;

// Where the values live (an ini-format file); until set, every call fails.
void SetRegistryStorePath(const std::string& path);

// Opens the key at subKey below root, making it when missing.
LSTATUS RegCreateKeyA(HKEY root, const char* subKey, HKEY* result);
// Opens an existing key for reading only: a missing key is
// ERROR_FILE_NOT_FOUND, and nothing is made. Options and access are taken
// for the calls' sake (KEY_READ).
constexpr DWORD KEY_READ = 0x20019;
LSTATUS RegOpenKeyExA(HKEY root, const char* subKey, DWORD options, DWORD access, HKEY* result);
LSTATUS RegCloseKey(HKEY key);
LSTATUS RegFlushKey(HKEY key);
// A null or empty value name is the key's default value (stored as "@").
// Only REG_SZ; size counts the bytes given (a trailing NUL is not stored).
LSTATUS RegSetValueExA(HKEY key, const char* valueName, DWORD reserved, DWORD type, const BYTE* data, DWORD size);
// Copies the value and its NUL when *size allows (else ERROR_MORE_DATA and
// the size needed); *type is REG_SZ. A missing value: ERROR_FILE_NOT_FOUND.
LSTATUS RegQueryValueExA(HKEY key, const char* valueName, DWORD* reserved, DWORD* type, BYTE* data, DWORD* size);
