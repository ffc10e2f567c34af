/*
 * Loads archive folders into named sets of numbered images and keeps those sets in a map that owns
 * them. A tree load walks the folders, builds each set's name from its path, and adds one image
 * per item, with the frame number taken from the item's name. Items marked for on-demand loading
 * are passed over and fetched later by name and number. Reloading and restoring walk the same
 * folders again, so they need the prefix and separator used for loading in order to find the sets.
 * Pointers to sets and images stay valid until the set is removed or cleared.
 */
#include "libs/graphics/ImageSet.h"

#include <cctype>
#include <cstring>

#include "libs/core/EngineCore.h"
#include "libs/core/LookupMiss.h"
#include "libs/graphics/PaletteMgr.h"
#include "libs/rez/RezMgr.h"

namespace {

bool NameHasOnDemandMark(const std::string& name)
{
    for (const char* mark : {"_IL", "_il", "-IL", "-il"})
        if (name.find(mark) != std::string::npos)
            return true;
    return false;
}

// Every item of a folder itself (subfolders are not entered).
template <class Visit>
void ForEachItem(CRezDir* folder, Visit visit)
{
    // A visitor that returns false ends the walk through all groups, not just the current one.
    for (CRezTypeGroup* group = folder->GetFirstTypeGroup(); group; group = folder->GetNextTypeGroup(group))
        for (CRezItem* item = group->GetFirstItem(); item; item = group->GetNextItem(item))
            if (!visit(item))
                return;
}

std::string ChildName(const std::string& prefix, const char* separator, const std::string& name)
{
    // Without a prefix no separator is added: "" and GAME give GAME, then GAME, "_" and HERO give
    // GAME_HERO. A null separator joins the parts directly.
    return prefix.empty() ? name : prefix + (separator ? separator : "") + name;
}

CEngineObject* MakeImageSetMgr(CEngineCore& core) { return new CImageSetMgr(&core); }

}  // namespace

void RegisterImageSetManager(CEngineCore& core) { core.SetManagerFactory(ENGINE_MGR_IMAGESETS, MakeImageSetMgr); }

int CImageSet::FrameFromName(const std::string& name)
{
    size_t i = 0;
    // The cast matters: isdigit is undefined for negative values, which a plain char above 127 can
    // have.
    while (i < name.size() && !std::isdigit(static_cast<unsigned char>(name[i])))
        ++i;
    int frame = 0;
    // HERO012A7 gives 12, since reading stops at the first character that is not a digit. The
    // limit stops long numbers before they overflow: the largest possible result is 999999999,
    // which AddImage then refuses as above kMaxFrame.
    for (; i < name.size() && std::isdigit(static_cast<unsigned char>(name[i])) && frame < 100000000; ++i)
        frame = frame * 10 + (name[i] - '0');
    return frame;
}

bool CImageSet::IsImageType(DWORD rezType)
{
    return ImageFormatFromType(rezType) != 0;
}

bool CImageSet::Init(const char* name)
{
    // Names are cut to 63 characters here, and FindLoadedSet cuts the same way, so a longer name
    // still finds its set.
    m_sName = name ? std::string(name).substr(0, kMaxName) : std::string();
    m_bOnDemand = false;
    return true;
}

void CImageSet::Clear()
{
    m_frames.clear();
    // With first above last, GetImage refuses every number, and the next added frame sets both
    // ends through min and max. The on-demand mark is kept.
    m_nFirst = kNoFrames;
    m_nLast = 0;
}

CImage* CImageSet::GetImage(int frame) const
{
    // Negative and too large numbers are allowed as input and give null, as do gaps between loaded
    // frames.
    if (frame < m_nFirst || frame > m_nLast || frame < 0 || static_cast<size_t>(frame) >= m_frames.size())
        return nullptr;
    return m_frames[static_cast<size_t>(frame)].get();
}

int CImageSet::CountImages() const
{
    int count = 0;
    // Gaps in the array are null and not counted, so this can be less than last minus first plus
    // one.
    for (const auto& image : m_frames)
        count += image ? 1 : 0;
    return count;
}

// The common path of the Add methods; load fills the new image and tells whether it worked. A
// number that is already taken gives null, not the existing image, so the first image loaded for a
// frame stays.
template <class Load>
CImage* CImageSet::AddImage(int frame, Load load)
{
    if (frame < 0 || frame > kMaxFrame || (static_cast<size_t>(frame) < m_frames.size() && m_frames[frame]))
        return nullptr;
    auto image = std::make_unique<CImage>(m_pCore, static_cast<uint32_t>(frame));
    // The image enters the array only after loading, so a failed load changes nothing in the set.
    if (!load(*image))
        return nullptr;
    // The array grows to reach the frame, with null in the gaps: frame 5 in an empty set makes six
    // slots, and first and last both become 5.
    if (m_frames.size() <= static_cast<size_t>(frame))
        m_frames.resize(static_cast<size_t>(frame) + 1);
    m_frames[frame] = std::move(image);
    m_nFirst = std::min(m_nFirst, frame);
    m_nLast = std::max(m_nLast, frame);
    return m_frames[frame].get();
}

CImage* CImageSet::AddBlankImage(int width, int height, int frame, bool keyed)
{
    return AddImage(frame, [&](CImage& image) { return image.Create(width, height, keyed, false); });
}

// Always keyed and never asking for system memory. The size comes after the frame here, unlike in
// AddImageFromMemory; both are integers, so the compiler accepts them swapped.
CImage* CImageSet::AddImageFromMemoryKeyed(const BYTE* data, int format, int frame, DWORD size)
{
    return AddImage(frame, [&](CImage& image) { return image.LoadFromMemory(data, format, size, true, false); });
}

CImage* CImageSet::AddImageFromFile(const char* path, int frame, bool keyed)
{
    return AddImage(frame, [&](CImage& image) { return image.LoadFromFile(path, keyed); });
}

CImage* CImageSet::AddImageFromRezItem(CRezItem* item, int frame, bool keyed)
{
    return AddImage(frame, [&](CImage& image) { return image.LoadFromRezItem(item, keyed); });
}

CImage* CImageSet::AddImageFromMemory(const BYTE* data, int format, DWORD size, int frame, bool keyed,
                                      bool systemMemory)
{
    return AddImage(frame,
                    [&](CImage& image) { return image.LoadFromMemory(data, format, size, keyed, systemMemory); });
}

int CImageSet::LoadDir(CRezDir* folder)
{
    if (!folder)
        return 0;
    const bool preloadMarked = m_pCore && m_pCore->HasFlag(ENGINE_PRELOAD_MARKED);
    const bool firstOnly = m_pCore && m_pCore->HasFlag(ENGINE_FIRST_IMAGE_ONLY);
    int added = 0;
    ForEachItem(folder, [&](CRezItem* item) {
        // Unless the core asks for marked items to be preloaded, they only leave a note that the
        // set has more frames to fetch.
        if (!preloadMarked && NameHasOnDemandMark(item->GetName())) {
            m_bOnDemand = true;
            return true;
        }
        // Items that are no image, repeat a frame number or fail to load are passed over without
        // ending the load.
        if (AddImageFromRezItem(item, FrameFromName(item->GetName()), true))
            ++added;
        // In first-image mode the walk goes on until one image has really loaded, not just until
        // the first item.
        return !(firstOnly && added > 0);
    });
    return added;
}

CImage* CImageSet::LoadFrameOnDemand(int frame, CRezDir* root, const char* folderPath)
{
    // A frame already held is returned without touching the archive.
    if (CImage* image = GetImage(frame))
        return image;
    CRezDir* folder = root && folderPath ? root->FindDir(folderPath) : nullptr;
    if (!folder)
        return nullptr;
    CImage* found = nullptr;
    ForEachItem(folder, [&](CRezItem* item) {
        // The type is tested as well, because the search ends at the first match and another kind
        // of item may carry the same number.
        if (!IsImageType(item->GetType()) || FrameFromName(item->GetName()) != frame)
            return true;
        const std::string& name = item->GetName();
        // The mark "nt" after a dash or underscore, in lower case, loads the image without a
        // colour key.
        const bool keyed = name.find("-nt") == std::string::npos && name.find("_nt") == std::string::npos;
        found = AddImageFromRezItem(item, frame, keyed);
        // The search ends here even when loading failed, and the result is then null.
        return false;
    });
    return found;
}

// The names cross over: this calls the image's Restore, which refills a surface whose memory was
// lost, while RestoreFrame calls Reload, which builds the picture anew.
bool CImageSet::ReloadFrame(CRezItem* item, int frame, bool keyed)
{
    CImage* image = GetImage(frame);
    return image && image->Restore(item, keyed);
}

bool CImageSet::RestoreFrame(CRezItem* item, int frame, bool keyed)
{
    // A run-length sprite has no surface and so never counts as live; it is built again, which it
    // needs because it is decoded for the display's depth.
    CImage* image = GetImage(frame);
    if (!image)
        return false;
    // A surface kept across the switch needs nothing; a dead one is forgotten by the reload.
    return image->HasLiveSurface() || image->Reload(item, keyed);
}

// Runs step for the items whose frame the set holds and returns how many succeeded, or -1. Items
// for frames not held are skipped, so this never adds frames.
template <class Step>
int CImageSet::ForEachHeldFrame(CRezDir* folder, Step step)
{
    if (!folder)
        return -1;
    const int held = CountImages();
    int done = 0;
    bool failed = false;
    ForEachItem(folder, [&](CRezItem* item) {
        if (!IsImageType(item->GetType()))
            return true;
        const int frame = FrameFromName(item->GetName());
        if (!GetImage(frame))
            return true;
        // The first failure ends the walk; frames handled before it keep their new state.
        if (!step(item, frame)) {
            failed = true;
            return false;
        }
        ++done;
        return true;
    });
    // Held frames without an item in the folder also mean failure: three held frames and items for
    // only two of them give -1. A set holding nothing gives 0.
    return (failed || done < held) ? -1 : done;
}

int CImageSet::ReloadAll(CRezDir* folder)
{
    return ForEachHeldFrame(folder, [&](CRezItem* item, int frame) { return ReloadFrame(item, frame, true); });
}

int CImageSet::RestoreAll(CRezDir* folder)
{
    return ForEachHeldFrame(folder, [&](CRezItem* item, int frame) { return RestoreFrame(item, frame, true); });
}

// The manager.

bool CImageSetMgr::Init() { return true; }

void CImageSetMgr::Term()
{
    Clear();
    // The key lives outside the manager and would otherwise outlast it.
    SetImageTransparentColor(0);
}

CImageSet* CImageSetMgr::FindLoadedSet(const std::string& name) const
{
    auto it = m_sets.find(name.substr(0, CImageSet::kMaxName));
    return it == m_sets.end() ? nullptr : it->second.get();
}

CImageSet* CImageSetMgr::FindSet(const std::string& name) const
{
    CImageSet* set = FindLoadedSet(name);
    if (!set)
        ReportLookupMiss(ELookupKind::ImageSet, name);
    return set;
}

CImageSet* CImageSetMgr::FindOrCreateSet(const std::string& name)
{
    // Looks up quietly, since a missing set is normal here and should not be reported.
    if (CImageSet* set = FindLoadedSet(name))
        return set;
    auto set = std::make_unique<CImageSet>(m_pCore, static_cast<uint32_t>(m_sets.size()));
    if (!set->Init(name.c_str()))
        return nullptr;
    // The plain pointer is taken before the move empties the local one. The map key is the name as
    // the set stored it, already cut.
    CImageSet* kept = set.get();
    m_sets[kept->GetName()] = std::move(set);
    return kept;
}

CImage* CImageSetMgr::AddImageFromRezItem(const char* setName, CRezItem* item, int frame, bool keyed)
{
    // A set created here stays in the map even if the image then fails to load.
    CImageSet* set = setName ? FindOrCreateSet(setName) : nullptr;
    return set ? set->AddImageFromRezItem(item, frame, keyed) : nullptr;
}

CImage* CImageSetMgr::AddImageFromFile(const char* setName, const char* path, int frame, bool keyed)
{
    CImageSet* set = setName ? FindOrCreateSet(setName) : nullptr;
    return set ? set->AddImageFromFile(path, frame, keyed) : nullptr;
}

CImage* CImageSetMgr::AddImageFromMemory(const char* setName, const BYTE* data, int format, DWORD size, int frame,
                                         bool keyed, bool systemMemory)
{
    CImageSet* set = setName ? FindOrCreateSet(setName) : nullptr;
    return set ? set->AddImageFromMemory(data, format, size, frame, keyed, systemMemory) : nullptr;
}

CImage* CImageSetMgr::AddBlankImage(const char* setName, int width, int height, int frame, bool keyed)
{
    CImageSet* set = setName ? FindOrCreateSet(setName) : nullptr;
    return set ? set->AddBlankImage(width, height, frame, keyed) : nullptr;
}

int CImageSetMgr::LoadSetByName(CRezDir* folder, const char* setName)
{
    CImageSet* set = (folder && setName) ? FindOrCreateSet(setName) : nullptr;
    if (!set)
        return 0;
    const int added = set->LoadDir(folder);
    // A set with no images is kept if it has on-demand items, because LoadFrameOnDemand must find
    // it by name later.
    if (set->CountImages() == 0 && !set->HasOnDemandFrames())
        RemoveSet(set);
    return added;
}

// Visits subfolders before the folder itself and adds up the results of step; a negative result
// ends the whole walk with -1. With prefix GAME and separator "_", the subfolder HERO is handled
// as GAME_HERO before GAME. The folder must not be null, which the callers check.
template <class Step>
int CImageSetMgr::WalkTree(CRezDir* folder, const std::string& name, const char* separator, Step step)
{
    int total = 0;
    for (CRezDir* sub = folder->GetFirstSubDir(); sub; sub = folder->GetNextSubDir(sub)) {
        const int result = WalkTree(sub, ChildName(name, separator, sub->GetName()), separator, step);
        if (result < 0)
            return -1;
        total += result;
    }
    // With an empty prefix the top folder has no name, so its own items belong to no set and are
    // left out.
    if (!name.empty()) {
        const int result = step(folder, name);
        if (result < 0)
            return -1;
        total += result;
    }
    return total;
}

// Returns the number of folders that gave a set with content, not the number of images.
int CImageSetMgr::LoadDirTree(CRezDir* folder, const char* prefix, const char* separator)
{
    if (!folder)
        return 0;
    return WalkTree(folder, prefix ? prefix : "", separator, [&](CRezDir* dir, const std::string& name) {
        CImageSet* set = FindOrCreateSet(name);
        int count = 0;
        if (set) {
            set->LoadDir(dir);
            if (set->CountImages() > 0 || set->HasOnDemandFrames())
                count = 1;
            else
                RemoveSet(set);
        }
        // Reported once for each named folder, including those that gave no set.
        if (m_pCore)
            m_pCore->ReportLoadProgress();
        return count;
    });
}

CImage* CImageSetMgr::LoadFrameOnDemand(const char* setName, int frame, CRezDir* root, const char* folderPath)
{
    // The set must exist already, normally from a load that passed over marked items; a missing
    // one is reported and not created.
    CImageSet* set = (setName && root && folderPath) ? FindSet(setName) : nullptr;
    return set ? set->LoadFrameOnDemand(frame, root, folderPath) : nullptr;
}

int CImageSetMgr::ReloadAll(CRezDir* folder, const char* prefix, const char* separator)
{
    if (!folder)
        return -1;
    return WalkTree(folder, prefix ? prefix : "", separator, [&](CRezDir* dir, const std::string& name) {
        CImageSet* set = FindLoadedSet(name);
        // A folder without a loaded set is no error and adds nothing to the count.
        if (!set)
            return 0;
        // One failing set ends the walk with -1; otherwise the result counts the sets that hold
        // images.
        return set->ReloadAll(dir) < 0 ? -1 : (set->CountImages() > 0 ? 1 : 0);
    });
}

int CImageSetMgr::RestoreAll(CRezDir* folder, const char* prefix, const char* separator)
{
    // Also refuses to run while the manager itself is not valid, which ReloadAll does not check.
    if (!folder || !IsValid())
        return -1;
    return WalkTree(folder, prefix ? prefix : "", separator, [&](CRezDir* dir, const std::string& name) {
        CImageSet* set = FindLoadedSet(name);
        if (!set)
            return 0;
        return set->RestoreAll(dir) < 0 ? -1 : (set->CountImages() > 0 ? 1 : 0);
    });
}

CImage* CImageSetMgr::GetImage(const char* setName, int frame) const
{
    CImageSet* set = setName ? FindSet(setName) : nullptr;
    return set ? set->GetImage(frame) : nullptr;
}

void CImageSetMgr::RemoveSet(CImageSet* set)
{
    // Erasing destroys the set and its images, so the caller's pointer must not be used
    // afterwards.
    if (set)
        m_sets.erase(set->GetName());
}

bool CImageSetMgr::RemoveSetByName(const std::string& name)
{
    CImageSet* set = FindLoadedSet(name);
    RemoveSet(set);
    // The set is gone by now; the pointer is only compared with null.
    return set != nullptr;
}

int CImageSetMgr::RemoveByPrefix(const char* prefix, const char* separator)
{
    // The separator is part of the match: GAME with "_" removes GAME_HERO but neither GAME nor
    // GAMEOVER. If both are empty or null, every set matches and is removed.
    const std::string start = std::string(prefix ? prefix : "") + (separator ? separator : "");
    int removed = 0;
    for (auto it = m_sets.begin(); it != m_sets.end();) {
        if (it->first.compare(0, start.size(), start) == 0) {
            // Erasing returns the next entry, so the loop must not step on by itself in this case.
            it = m_sets.erase(it);
            ++removed;
        } else {
            ++it;
        }
    }
    return removed;
}

void CImageSetMgr::Clear() { m_sets.clear(); }

// Turns a colour into the pixel value that the display's depth uses. Surfaces already loaded are
// not touched, so this belongs before loading.
bool CImageSetMgr::SetTransparentColor(BYTE r, BYTE g, BYTE b)
{
    CDDrawMgr* mgr = m_pCore ? m_pCore->GetManagerAs<CDDrawMgr>(ENGINE_MGR_DDRAW) : CDDrawMgr::GetCurrent();
    if (!IsValid() || !mgr || !mgr->GetDisplayBpp())
        return false;
    const int bpp = mgr->GetDisplayBpp();
    if (bpp == 24 || bpp == 32) {
        // Red goes to the top byte of the 24 bits: 255, 0, 255 gives 0xFF00FF.
        SetImageTransparentColor((static_cast<DWORD>(r) << 16) | (static_cast<DWORD>(g) << 8) | b);
    } else if (bpp == 16) {
        const SChannelFormat& f = GetChannelFormat();
        // Each channel loses its low bits and moves to its place, with blue at the bottom. In a
        // 5-6-5 format 255, 0, 255 becomes 31, 0, 31, which gives 0xF81F.
        SetImageTransparentColor(static_cast<DWORD>(((r >> f.loss[0]) << f.shift[0]) |
                                                    ((g >> f.loss[1]) << f.shift[1]) | (b >> f.loss[2])));
    } else {
        // 8-bit displays key the first entry of the current palette with
        // that colour; none matching leaves the key as it was.
        CPaletteMgr* palettes = GetPaletteMgr(*m_pCore);
        CPaletteItem* current = palettes ? palettes->GetCurrent() : nullptr;
        // Without a current palette there is nothing to search, and the key stays as it was.
        if (!current || !current->GetPalette())
            return false;
        const PALETTEENTRY* entries = current->GetPalette()->GetEntries();
        for (int i = 0; i < CDirPal::kEntries; ++i)
            if (entries[i].peRed == r && entries[i].peGreen == g && entries[i].peBlue == b) {
                // On such displays the key is the index of the entry, not a colour value.
                SetImageTransparentColor(static_cast<DWORD>(i));
                break;
            }
    }
    return true;
}

bool CImageSetMgr::RegisterImageDecoder(CImageDecoder* decoder)
{
    // Null is refused, so a decoder registered earlier cannot be removed this way.
    if (!decoder)
        return false;
    SetCustomImageDecoder(decoder);
    return true;
}
