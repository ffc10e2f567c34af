// Feeds arbitrary bytes to the archive reader as a main archive and as an
// overlay, then walks and reads everything it accepted.
#include "libs/rez/RezFileReader.h"
#include "libs/rez/RezMgr.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {
void Walk(CRezDir* dir, int depth)
{
    for (CRezTypeGroup* group = dir->GetFirstTypeGroup(); group; group = dir->GetNextTypeGroup(group))
        for (CRezItem* item = group->GetFirstItem(); item; item = group->GetNextItem(item)) {
            item->GetData();
            uint8_t buffer[16];
            item->Read(buffer, sizeof(buffer), 1);
            item->FreeData();
        }
    if (depth < 100)
        for (CRezDir* sub = dir->GetFirstSubDir(); sub; sub = dir->GetNextSubDir(sub))
            Walk(sub, depth + 1);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CRezMgr mgr;
    if (!mgr.OpenFromMemory(data, size))
        return 0;
    mgr.AddOverlayFromMemory(data, size, true);
    Walk(mgr.GetRootDir(), 0);
    CRezFileReader reader(&mgr);
    std::vector<uint8_t> bytes;
    reader.ReadFile("info/*.ZUF", &bytes);
    reader.ReadFile("info\\language.zuf", &bytes);
    mgr.FindItem("GAME_IMAGES_BUTTON.PNG");
    return 0;
}
