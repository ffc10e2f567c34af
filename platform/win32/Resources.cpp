// The table of embedded resources behind FindResourceA and friends.
#include "platform/win32/Resources.h"

#include <algorithm>
#include <cstring>
#include <list>
#include <mutex>
#include <strings.h>

#include "platform/win32/ProcessLifetime.h"

namespace {
using Entry = EmbeddedResource;

// Keeps one process-wide list of resource entries, filled by registration and searched by name and
// type. FindResourceA hands out a pointer to the list entry itself, which SizeofResource,
// LoadResource and LockResource then read without searching or locking again. LoadStringA goes
// through the same calls to reach the string table and scans its text for an id. The lock covers
// changes to the list and searches of it, not later use of a found entry.
std::mutex& TableLock()
{
    return ProcessLifetime<std::mutex>();
}

// A list keeps each entry at one address while it is registered, so an HRSRC
// (a pointer to one) stays valid for the run.
std::list<Entry>& Table()
{
    return ProcessLifetime<std::list<Entry>>();
}

bool Matches(const EmbeddedResource& r, const char* name, const char* type)
{
    return strcasecmp(r.name, name) == 0 && strcasecmp(r.type, type) == 0;
}
}  // namespace

// Copies the entries but not what they point to, so names, types and data must outlive their
// registration. One lock spans the loop, so a search sees the whole table or none of it.
void RegisterEmbeddedResources(const EmbeddedResource* table, size_t count)
{
    std::lock_guard<std::mutex> guard(TableLock());
    for (size_t i = 0; i < count; ++i)
        Table().push_back(table[i]);
}

// Destroys the matching entries, so an HRSRC found for one of them earlier must not be used
// afterwards.
void UnregisterEmbeddedResource(const char* name, const char* type)
{
    std::lock_guard<std::mutex> guard(TableLock());
    Table().remove_if([&](const Entry& entry) { return Matches(entry, name, type); });
}

HRSRC FindResourceA(HINSTANCE, const char* name, const char* type)
{
    if (!name || !type)
        return nullptr;
    std::lock_guard<std::mutex> guard(TableLock());
    // The newest registration wins, so a test can shadow a built-in blob.
    auto& table = Table();
    for (auto it = table.rbegin(); it != table.rend(); ++it)
        if (Matches(*it, name, type))
            return reinterpret_cast<HRSRC>(const_cast<Entry*>(&*it));
    return nullptr;
}

DWORD SizeofResource(HINSTANCE, HRSRC resource)
{
    if (!resource)
        return 0;
    return static_cast<DWORD>(reinterpret_cast<Entry*>(resource)->size);
}

HGLOBAL LoadResource(HINSTANCE, HRSRC resource)
{
    return resource;
}

const void* LockResource(HGLOBAL loaded)
{
    if (!loaded)
        return nullptr;
    return static_cast<Entry*>(loaded)->data;
}

int LoadStringA(HINSTANCE module, UINT id, char* buffer, int bufferMax)
{
    if (!buffer || bufferMax < 1)
        return 0;
    buffer[0] = '\0';
    HRSRC table = FindResourceA(module, kStringTableName, kStringTableType);
    // A missing table passes through as null from FindResourceA to LockResource, so one test on
    // text covers it.
    const char* text = static_cast<const char*>(LockResource(LoadResource(module, table)));
    if (!text)
        return 0;
    // The blob is bounded by its size and need not end in a NUL.
    const char* const end = text + SizeofResource(module, table);
    for (const char* line = text; line < end;) {
        const char* lineEnd = std::find(line, end, '\n');
        const char* p = line;
        unsigned long value = 0;
        while (p < lineEnd && *p >= '0' && *p <= '9' && value <= 0xFFFFFFFFul)
            value = value * 10 + static_cast<unsigned long>(*p++ - '0');
        // Requires at least one digit and a separator straight after the number, so a line such as
        // "12abc" is passed over even when id is 12.
        if (p > line && p < lineEnd && (*p == ' ' || *p == '\t') && value == id) {
            const char* textEnd = lineEnd > p + 1 && lineEnd[-1] == '\r' ? lineEnd - 1 : lineEnd;
            // With bufferMax 4, the line "12 Hello" gives "Hel" and returns 3, leaving the last
            // byte for the NUL.
            const size_t length = std::min(static_cast<size_t>(textEnd - (p + 1)), static_cast<size_t>(bufferMax - 1));
            std::memcpy(buffer, p + 1, length);
            buffer[length] = '\0';
            return static_cast<int>(length);
        }
        line = lineEnd + 1;
    }
    return 0;
}
