// Registry keys as sections of an ini-format store file.
#include "platform/win32/Registry.h"

#include <strings.h>

#include <cstring>
#include <mutex>
#include <vector>

#include "platform/win32/Profile.h"

namespace {
// Maps registry calls onto an ini store: a key handle carries just its section name, and values
// are read or written by section and value name when a call asks for them. Creating or opening a
// key allocates a record that RegCloseKey frees, so each handle obtained has to be closed once.
// The predefined roots are static records told apart by address, and the calls that read, write or
// close a key refuse them. SetRegistryStorePath has to run first, because creating and opening
// keys fail while the path is empty.
struct CRegistryKey {
    std::string section;  // "HKEY_LOCAL_MACHINE\Software\..."
};

struct CRootKey {
    const char* name;
};
const CRootKey g_LocalMachine{"HKEY_LOCAL_MACHINE"};
const CRootKey g_CurrentUser{"HKEY_CURRENT_USER"};
const CRootKey g_ClassesRoot{"HKEY_CLASSES_ROOT"};

// Guards the path string alone; the profile calls run after it is released.
std::mutex g_Lock;
std::string g_sStorePath;

// Values are kept to this size; longer texts are refused when written.
constexpr DWORD kMaxValue = 4096;

// Returns a copy made under the lock, so a caller's path stays usable even if another thread sets
// a new one meanwhile.
std::string StorePath()
{
    std::lock_guard<std::mutex> guard(g_Lock);
    return g_sStorePath;
}

// Compares addresses and does not look inside the handle, so an opened key may be passed too: it
// yields null, which is how the other calls tell the two kinds of handle apart before they cast.
const char* RootName(HKEY root)
{
    if (root == HKEY_LOCAL_MACHINE)
        return g_LocalMachine.name;
    if (root == HKEY_CURRENT_USER)
        return g_CurrentUser.name;
    if (root == HKEY_CLASSES_ROOT)
        return g_ClassesRoot.name;
    return nullptr;
}

// A key path may not break the store's line syntax.
bool IsValidPath(const char* text)
{
    for (const char* p = text; *p; ++p)
        if (*p == '[' || *p == ']' || *p == '\r' || *p == '\n')
            return false;
    return true;
}
// The default value has no name of its own in the store's syntax.
const char* StoredName(const char* valueName)
{
    return (!valueName || !*valueName) ? "@" : valueName;
}
}  // namespace

// The address of a static record makes each root handle non-null and different from the heap
// records of opened keys.
const HKEY HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(const_cast<CRootKey*>(&g_LocalMachine));
const HKEY HKEY_CURRENT_USER = reinterpret_cast<HKEY>(const_cast<CRootKey*>(&g_CurrentUser));
const HKEY HKEY_CLASSES_ROOT = reinterpret_cast<HKEY>(const_cast<CRootKey*>(&g_ClassesRoot));

void SetRegistryStorePath(const std::string& path)
{
    std::lock_guard<std::mutex> guard(g_Lock);
    g_sStorePath = path;
}

// Writes nothing to the store: the handle only remembers the section, which RegSetValueExA then
// names when it writes the first value.
LSTATUS RegCreateKeyA(HKEY root, const char* subKey, HKEY* result)
{
    const char* rootName = RootName(root);
    if (!rootName || !subKey || !result || !IsValidPath(subKey) || StorePath().empty())
        return ERROR_INVALID_PARAMETER;
    *result = reinterpret_cast<HKEY>(new CRegistryKey{std::string(rootName) + "\\" + subKey});
    return ERROR_SUCCESS;
}

LSTATUS RegOpenKeyExA(HKEY root, const char* subKey, DWORD, DWORD, HKEY* result)
{
    if (result)
        *result = nullptr;
    const char* rootName = RootName(root);
    if (!rootName || !subKey || !result || !IsValidPath(subKey) || StorePath().empty())
        return ERROR_INVALID_PARAMETER;
    // HKEY_CURRENT_USER with the subKey "Software\Demo" gives the section
    // "HKEY_CURRENT_USER\Software\Demo".
    const std::string section = std::string(rootName) + "\\" + subKey;
    std::vector<char> names(64 * 1024);
    // A null section name asks for the names of all sections, one after another, each ended by a
    // NUL; an empty name closes the list and ends the loop below.
    GetPrivateProfileStringA(nullptr, nullptr, nullptr, names.data(), static_cast<DWORD>(names.size()),
                             StorePath().c_str());
    for (const char* name = names.data(); *name; name += std::strlen(name) + 1)
        if (strcasecmp(name, section.c_str()) == 0) {
            *result = reinterpret_cast<HKEY>(new CRegistryKey{section});
            return ERROR_SUCCESS;
        }
    return ERROR_FILE_NOT_FOUND;
}

LSTATUS RegCloseKey(HKEY key)
{
    // A root points to a static record, so it must be turned away before the delete.
    if (!key || RootName(key))
        return ERROR_INVALID_HANDLE;
    delete reinterpret_cast<CRegistryKey*>(key);
    return ERROR_SUCCESS;
}

LSTATUS RegFlushKey(HKEY key)
{
    return key ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LSTATUS RegSetValueExA(HKEY key, const char* valueName, DWORD, DWORD type, const BYTE* data, DWORD size)
{
    if (!key || RootName(key) || type != REG_SZ || (!data && size) || size > kMaxValue)
        return ERROR_INVALID_PARAMETER;
    std::string text(reinterpret_cast<const char*>(data), size);
    // The bytes "abc" and a NUL with size 4 are stored as "abc", so the size limit above counts
    // the caller's NUL as well.
    text.resize(std::strlen(text.c_str()));  // stop at an embedded NUL
    const std::string& section = reinterpret_cast<CRegistryKey*>(key)->section;
    std::string path = StorePath();
    if (!WritePrivateProfileStringA(section.c_str(), StoredName(valueName), text.c_str(), path.c_str()))
        return ERROR_INVALID_PARAMETER;
    return ERROR_SUCCESS;
}

LSTATUS RegQueryValueExA(HKEY key, const char* valueName, DWORD*, DWORD* type, BYTE* data, DWORD* size)
{
    if (!key || RootName(key))
        return ERROR_INVALID_PARAMETER;
    const std::string& section = reinterpret_cast<CRegistryKey*>(key)->section;
    std::string path = StorePath();
    // A value that is absent reads as this marker, which no written text can
    // equal (a line break is refused by the writer).
    static const char kMissing[] = "\n";
    // Room for the longest value that can be written, its NUL and one spare byte.
    std::vector<char> value(kMaxValue + 2);
    GetPrivateProfileStringA(section.c_str(), StoredName(valueName), kMissing, value.data(), static_cast<DWORD>(value.size()), path.c_str());
    if (std::strcmp(value.data(), kMissing) == 0)
        return ERROR_FILE_NOT_FOUND;
    if (type)
        *type = REG_SZ;
    // Counts the NUL: "abc" needs 4 bytes, so a *size of 3 is set to 4 and the call returns
    // ERROR_MORE_DATA without touching data.
    DWORD needed = static_cast<DWORD>(std::strlen(value.data()) + 1);
    if (!size)
        return data ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
    if (!data) {
        *size = needed;
        return ERROR_SUCCESS;
    }
    if (*size < needed) {
        *size = needed;
        return ERROR_MORE_DATA;
    }
    std::memcpy(data, value.data(), needed);
    *size = needed;
    return ERROR_SUCCESS;
}
