// A seam through which a test learns of every name that a lookup did not
// find: archive items and folders, image sets, sounds, animations and text
// keys. Without a hook a miss costs one pointer test.
#pragma once
#include <atomic>
#include <string_view>

enum class ELookupKind { ArchiveItem, ArchiveFolder, ImageSet, Sound, Animation, Text };

// Called on the thread that missed; the name is only valid during the call.
using LookupMissHook = void (*)(ELookupKind kind, std::string_view name);

// Null removes the hook.
void SetLookupMissHookForTests(LookupMissHook hook);

namespace LookupMissDetail {
extern std::atomic<LookupMissHook> g_pHook;
extern thread_local int g_nQuietDepth;
void Report(ELookupKind kind, std::string_view name);
}  // namespace LookupMissDetail

inline void ReportLookupMiss(ELookupKind kind, std::string_view name)
{
    if (LookupMissDetail::g_pHook.load(std::memory_order_relaxed))
        LookupMissDetail::Report(kind, name);
}

// While one lives on a thread, misses there are not reported: for a caller
// that only asks whether something exists, or tries one name after another.
class CQuietLookups {
public:
    CQuietLookups() { ++LookupMissDetail::g_nQuietDepth; }
    ~CQuietLookups() { --LookupMissDetail::g_nQuietDepth; }
    CQuietLookups(const CQuietLookups&) = delete;
    CQuietLookups& operator=(const CQuietLookups&) = delete;
};

// Name of a kind for messages ("archive item", "text key").
const char* GetLookupKindName(ELookupKind kind);
