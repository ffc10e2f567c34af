// The lookup-miss seam (see LookupMiss.h).
#include "libs/core/LookupMiss.h"

namespace LookupMissDetail {
std::atomic<LookupMissHook> g_pHook{nullptr};
// Counts the nested CQuietLookups of one thread; reports resume at 0, and other threads are not
// muted.
thread_local int g_nQuietDepth = 0;

void Report(ELookupKind kind, std::string_view name)
{
    // Read again into a local, because the hook may have been removed since ReportLookupMiss
    // tested it; the pointer tested is the one called.
    LookupMissHook hook = g_pHook.load();
    if (hook && g_nQuietDepth == 0)
        hook(kind, name);
}
}  // namespace LookupMissDetail

void SetLookupMissHookForTests(LookupMissHook hook)
{
    LookupMissDetail::g_pHook.store(hook);
}

const char* GetLookupKindName(ELookupKind kind)
{
    switch (kind) {
    case ELookupKind::ArchiveItem: return "archive item";
    case ELookupKind::ArchiveFolder: return "archive folder";
    case ELookupKind::ImageSet: return "image set";
    case ELookupKind::Sound: return "sound";
    case ELookupKind::Animation: return "animation";
    case ELookupKind::Text: return "text key";
    }
    return "lookup";
}
