/*
 * Opens archive images held in memory, checks each one whole, and merges its directory blocks into
 * one tree of folders, type groups and items that is searched by path. Control runs from the open
 * and overlay calls of CRezMgr through OpenChecked and CheckTree to ReadDirTree, which fills the
 * tree with items taken from the manager's pool. An item keeps a pointer to the archive file it
 * came from and reads its bytes only on demand, so the files must live as long as the tree. An
 * overlay needs an archive that is already open, and Close takes the whole tree away from its
 * callers.
 */
#include "libs/rez/RezMgr.h"

#include <cstring>
#include <new>
#include <unordered_set>

#include "libs/core/LookupMiss.h"
#include "libs/rez/RezDirBlock.h"
#include "libs/rez/RezFormat.h"
#include "platform/win32/Resources.h"

CRezMgr g_RezMgr;

namespace {
constexpr int kItemsPerBlock = 100;
// Deeper folder trees than this are taken for damage.
constexpr int kMaxTreeDepth = 64;

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }


// A short read counts as failure; the block then has its full size, but its content must not be
// used.
bool ReadBlock(const CRezFile& file, uint32_t offset, uint32_t size, std::vector<uint8_t>& block)
{
    block.resize(size);
    return file.Read(offset, 0, size, block.data()) == size;
}

// Checks a directory block and everything below it before any of it is
// merged: blocks and item data inside the file, names inside their block,
// and no block listed twice (which would make the tree loop on itself).
bool CheckTree(const CRezFile& file, uint32_t offset, uint32_t size, int depth, std::unordered_set<uint32_t>& blocks)
{
    // An empty folder needs no block, so its offset is not looked at. ReadDirTree skips a size of
    // 0 in the same way.
    if (size == 0)
        return true;
    // The offset is recorded before going deeper, so a block that lists itself or an ancestor
    // fails at its second insert. The root is checked at depth 0, which makes 64 the last depth
    // accepted.
    if (depth > kMaxTreeDepth || offset < RezFormat::kHeaderSize || !file.Contains(offset, size) ||
        !blocks.insert(offset).second)
        return false;
    std::vector<uint8_t> block;
    if (!ReadBlock(file, offset, size, block))
        return false;
    std::vector<std::pair<uint32_t, uint32_t>> subDirs;
    bool good = WalkRezDirBlock(block.data(), block.size(), [&](const SRezEntry& entry) {
        if (entry.m_bDir)
            subDirs.emplace_back(entry.m_nOffset, entry.m_nSize);
        // Folder entries pass here because the recursive call below checks the range of their
        // blocks.
        return entry.m_bDir || file.Contains(entry.m_nOffset, entry.m_nSize);
    });
    if (!good)
        return false;
    for (const auto& [subOffset, subSize] : subDirs)
        if (!CheckTree(file, subOffset, subSize, depth + 1, blocks))
            return false;
    return true;
}

// Gives the head of the first bucket in use at or after from. A from equal to N is valid and gives
// null, which is how the GetNext methods end after the last bucket.
template <class T, int N>
T* FirstInBuckets(const DList (&buckets)[N], int from)
{
    for (int i = from; i < N; ++i)
        if (buckets[i].m_pHead)
            return static_cast<T*>(buckets[i].m_pHead);
    return nullptr;
}

// T must be the real type of every node, as static_cast does not check it. The next pointer is
// read before the delete, and Init leaves no bucket pointing at freed nodes.
template <class T, int N>
void DeleteAllInBuckets(DList (&buckets)[N])
{
    for (DList& bucket : buckets) {
        for (DListNode* node = bucket.m_pHead; node;) {
            DListNode* next = node->m_pNext;
            delete static_cast<T*>(node);
            node = next;
        }
        bucket.Init();
    }
}
}  // namespace

// ---- Names

size_t SRezNameHash::operator()(std::string_view name) const
{
    // This is 64-bit FNV-1a over the upper-cased bytes. It must fold case exactly as SRezNameEqual
    // does, or names that compare equal would land in different hash buckets and not be found.
    uint64_t hash = 14695981039346656037ull;
    for (char c : name)
        hash = (hash ^ static_cast<uint8_t>(UpperAscii(c))) * 1099511628211ull;
    return static_cast<size_t>(hash);
}

bool SRezNameEqual::operator()(std::string_view a, std::string_view b) const
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (UpperAscii(a[i]) != UpperAscii(b[i]))
            return false;
    return true;
}

// ---- CRezItem

uint32_t CRezItem::GetType() const { return m_pGroup ? m_pGroup->GetType() : REZ_TYPE_NONE; }

// The buffer is stored only after a complete read, so a failed allocation or short read leaves the
// item as it was and the next call tries again. The item owns the bytes returned.
const uint8_t* CRezItem::GetData()
{
    if (m_pData)
        return m_pData.get();
    if (m_nSize == 0 || !m_pFile)
        return nullptr;
    std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[m_nSize]);
    if (!data || m_pFile->Read(m_nOffset, 0, m_nSize, data.get()) != m_nSize)
        return nullptr;
    m_pData = std::move(data);
    return m_pData.get();
}

// Pointers got from GetData are invalid after this. The item itself stays usable: GetData and Read
// go back to the file.
bool CRezItem::FreeData()
{
    m_pData.reset();
    return true;
}

// A position of 0 or more moves the read position first, even when the count is 0 or the buffer is
// null, so such a call works as a seek. With a size of 10, a position of 8 and a count of 5, two
// bytes are copied and the read position ends at 10.
size_t CRezItem::Read(void* buffer, size_t count, int64_t position)
{
    if (position >= 0)
        m_nReadPos = position < m_nSize ? static_cast<uint32_t>(position) : m_nSize;
    size_t left = m_nSize - m_nReadPos;
    if (count > left)
        count = left;
    if (count == 0 || !buffer)
        return 0;
    size_t copied = count;
    if (m_pData)
        std::memcpy(buffer, m_pData.get() + m_nReadPos, count);
    else
        copied = m_pFile ? m_pFile->Read(m_nOffset, m_nReadPos, count, buffer) : 0;
    // Advancing by the bytes really copied keeps the read position at or below the size, on which
    // the subtraction for left depends.
    m_nReadPos += static_cast<uint32_t>(copied);
    return copied;
}

void CRezItem::Reset()
{
    m_sName.clear();
    m_pGroup = nullptr;
    m_pDir = nullptr;
    m_pFile = nullptr;
    m_nTime = m_nSize = m_nOffset = m_nReadPos = 0;
    m_pData.reset();
}

// ---- CRezTypeGroup

CRezItem* CRezTypeGroup::GetFirstItem() const { return FirstInBuckets<CRezItem>(m_aBuckets, 0); }

// Buckets are chosen by name length, so the walk finishes one bucket and goes on from the next.
// After an item with a 21-character name, 21 % 19 = 2, the search resumes at bucket 3.
CRezItem* CRezTypeGroup::GetNextItem(const CRezItem* item) const
{
    if (!item)
        return nullptr;
    if (item->m_pNext)
        return static_cast<CRezItem*>(item->m_pNext);
    return FirstInBuckets<CRezItem>(m_aBuckets, static_cast<int>(item->GetName().size() % kBuckets) + 1);
}

CRezItem* CRezTypeGroup::FindItem(std::string_view name) const
{
    auto found = m_Index.find(name);
    if (found == m_Index.end())
        return nullptr;
    // The index ignores case, so a case-sensitive manager needs this second, exact comparison. One
    // candidate is enough, because a group cannot hold two names that differ only in case.
    CRezMgr* mgr = m_pDir->GetMgr();
    return (!mgr->IsCaseSensitive() || found->second->GetName() == name) ? found->second : nullptr;
}

// The name must be set before this call and stay unchanged while the item is listed, since Remove
// works out the bucket and the index entry from it again.
void CRezTypeGroup::Add(CRezItem* item)
{
    m_aBuckets[item->GetName().size() % kBuckets].AddTail(item);
    m_Index[item->GetName()] = item;
}

void CRezTypeGroup::Remove(CRezItem* item)
{
    m_aBuckets[item->GetName().size() % kBuckets].Remove(item);
    m_Index.erase(item->GetName());
}

// ---- CRezDir

CRezDir::~CRezDir()
{
    DeleteAllInBuckets<CRezDir>(m_aSubDirs);
    for (DList& bucket : m_aTypeGroups) {
        for (DListNode* node = bucket.m_pHead; node;) {
            DListNode* next = node->m_pNext;
            auto* group = static_cast<CRezTypeGroup*>(node);
            for (CRezItem* item = group->GetFirstItem(); item;) {
                // The successor is fetched first because ReturnItem clears the name and relinks
                // the node. Items are returned rather than deleted, as they are elements of the
                // pool's arrays.
                CRezItem* nextItem = group->GetNextItem(item);
                m_pMgr->ReturnItem(item);
                item = nextItem;
            }
            delete group;
            node = next;
        }
        bucket.Init();
    }
}

bool CRezDir::IsNameChar(char c)
{
    // Bytes above 127 fall in none of these ranges, so they split a path just as a slash does.
    return (c >= ' ' && c <= '.') || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Only names whose length gives the same remainder by 5 share a bucket, and NamesEqual then
// applies the manager's case setting.
CRezDir* CRezDir::GetSubDir(std::string_view name) const
{
    const DList& bucket = m_aSubDirs[name.size() % kSubDirBuckets];
    for (DListNode* node = bucket.m_pHead; node; node = node->m_pNext) {
        auto* dir = static_cast<CRezDir*>(node);
        if (m_pMgr->NamesEqual(dir->m_sName, name))
            return dir;
    }
    return nullptr;
}

CRezTypeGroup* CRezDir::GetTypeGroup(uint32_t type) const
{
    const DList& bucket = m_aTypeGroups[type % kTypeGroupBuckets];
    for (DListNode* node = bucket.m_pHead; node; node = node->m_pNext)
        if (static_cast<CRezTypeGroup*>(node)->GetType() == type)
            return static_cast<CRezTypeGroup*>(node);
    return nullptr;
}

CRezDir* CRezDir::GetFirstSubDir() const { return FirstInBuckets<CRezDir>(m_aSubDirs, 0); }

CRezDir* CRezDir::GetNextSubDir(const CRezDir* dir) const
{
    if (!dir)
        return nullptr;
    if (dir->m_pNext)
        return static_cast<CRezDir*>(dir->m_pNext);
    // As with items, the bucket follows from the name length: after a folder with a 7-character
    // name, 7 % 5 = 2, the search goes on at bucket 3.
    return FirstInBuckets<CRezDir>(m_aSubDirs, static_cast<int>(dir->m_sName.size() % kSubDirBuckets) + 1);
}

CRezTypeGroup* CRezDir::GetFirstTypeGroup() const { return FirstInBuckets<CRezTypeGroup>(m_aTypeGroups, 0); }

CRezTypeGroup* CRezDir::GetNextTypeGroup(const CRezTypeGroup* group) const
{
    if (!group)
        return nullptr;
    if (group->m_pNext)
        return static_cast<CRezTypeGroup*>(group->m_pNext);
    return FirstInBuckets<CRezTypeGroup>(m_aTypeGroups, static_cast<int>(group->GetType() % kTypeGroupBuckets) + 1);
}

CRezDir* CRezDir::FindDir(const char* path) const
{
    CRezDir* dir = path ? FindDirIn(path) : nullptr;
    if (!dir)
        ReportLookupMiss(ELookupKind::ArchiveFolder, path ? path : "");
    return dir;
}

// Walks one name part per turn without reporting a miss. One leading separator is dropped, so
// "\GAME\IMAGES" looks up GAME here and IMAGES inside it. An empty path does not stand for this
// folder; it asks for a subfolder with an empty name.
CRezDir* CRezDir::FindDirIn(std::string_view path) const
{
    if (path.size() > 1 && !IsNameChar(path[0]))
        path.remove_prefix(1);
    const CRezDir* dir = this;
    for (;;) {
        size_t length = 0;
        while (length < path.size() && IsNameChar(path[length]))
            ++length;
        if (length > RezFormat::kMaxNameLength)
            return nullptr;
        CRezDir* sub = dir->GetSubDir(path.substr(0, length));
        if (!sub)
            return nullptr;
        path.remove_prefix(length);
        // Runs of separators count as one, and trailing ones are ignored, which lets FindItemIn
        // pass a folder part that still ends in its separator.
        while (!path.empty() && !IsNameChar(path[0]))
            path.remove_prefix(1);
        if (path.empty())
            return sub;
        dir = sub;
    }
}

// Splits the path at its last separator and looks in one type group of the folder found. For
// "info\game.zuf" itemStart is 5, the folder part is "info\", the type comes from "zuf" and the
// name searched is "game". The length limit applies to the whole path, any leading separator
// included.
CRezItem* CRezDir::FindItemIn(const char* path, bool typeFromExt, uint32_t type) const
{
    if (!path)
        return nullptr;
    size_t length = std::strlen(path);
    if (length >= RezFormat::kMaxNameLength)
        return nullptr;
    if (length > 1 && !IsNameChar(path[0])) {
        ++path;
        --length;
    }
    size_t itemStart = length;
    // An underscore ends this scan too, so "big_map.png" asks for item "map" in folder "big".
    while (itemStart > 0 && IsNameChar(path[itemStart - 1]))
        --itemStart;
    const CRezDir* dir = this;
    if (itemStart > 0) {
        dir = FindDirIn(std::string_view(path, itemStart));
        if (!dir)
            return nullptr;
    }
    std::string_view name(path + itemStart, length - itemStart);
    if (typeFromExt) {
        size_t dot = name.rfind('.');
        type = REZ_TYPE_NONE;
        if (dot != std::string_view::npos) {
            std::string_view ext = name.substr(dot + 1);
            // RezTypeFromExt gives 0 for more than four characters, the same code as for no
            // extension, so an over-long one is refused here instead of searching the untyped
            // group.
            if (ext.size() > 4)
                return nullptr;
            type = RezTypeFromExt(ext);
            name = name.substr(0, dot);
        }
    }
    CRezTypeGroup* group = dir->GetTypeGroup(type);
    return group ? group->FindItem(name) : nullptr;
}

namespace {
// Reporting is kept apart from FindItemIn so that a lookup is reported once, and CRezMgr can use
// the same path when no tree exists.
CRezItem* ReportedItem(CRezItem* item, const char* path)
{
    if (!item)
        ReportLookupMiss(ELookupKind::ArchiveItem, path ? path : "");
    return item;
}
}  // namespace

CRezItem* CRezDir::FindItem(const char* path) const { return ReportedItem(FindItemIn(path, true, 0), path); }

CRezItem* CRezDir::FindItemByType(const char* path, uint32_t type) const
{
    return ReportedItem(FindItemIn(path, false, type), path);
}

void CRezDir::AddEntryItem(const CRezFile& file, const SRezEntry& entry, bool replace)
{
    CRezTypeGroup* group = GetTypeGroup(entry.m_nType);
    if (!group) {
        group = new CRezTypeGroup(this, entry.m_nType);
        m_aTypeGroups[entry.m_nType % kTypeGroupBuckets].AddTail(group);
    }
    // Merging always compares names without regard to case.
    auto found = group->m_Index.find(entry.m_sName);
    if (found != group->m_Index.end()) {
        // Without replace the item merged first stays, and the new entry is dropped.
        if (!replace)
            return;
        CRezItem* old = found->second;
        // Remove needs the old name and the total needs the old size, so both steps come before
        // ReturnItem, which clears them.
        group->Remove(old);
        m_nTotalDataSize -= old->m_nSize;
        m_pMgr->ReturnItem(old);
    }
    // After a replacement the old object is at the head of the free list, so it is taken again
    // here: a caller's old item pointer now describes the new item, while bytes it got from
    // GetData are gone.
    CRezItem* item = m_pMgr->TakeItem();
    item->m_sName = entry.m_sName;
    item->m_pGroup = group;
    item->m_pDir = this;
    item->m_pFile = &file;
    item->m_nTime = entry.m_nTime;
    item->m_nSize = entry.m_nSize;
    item->m_nOffset = entry.m_nOffset;
    group->Add(item);
    m_nTotalDataSize += entry.m_nSize;
    if (entry.m_nOffset < m_nLowestDataOffset)
        m_nLowestDataOffset = entry.m_nOffset;
}

void CRezDir::ReadDirTree(const CRezFile& file, uint32_t offset, uint32_t size, bool replace)
{
    // An offset of 0 marks a subfolder as not listed in the block about to be read. Without this,
    // a folder known only from an earlier archive would keep its old offset and be read at that
    // place in the wrong file.
    for (CRezDir* sub = GetFirstSubDir(); sub; sub = GetNextSubDir(sub))
        sub->m_nBlockOffset = 0;
    std::vector<uint8_t> block;
    if (size == 0 || !ReadBlock(file, offset, size, block))
        return;
    WalkRezDirBlock(block.data(), block.size(), [&](const SRezEntry& entry) {
        if (!entry.m_bDir) {
            AddEntryItem(file, entry, replace);
            return true;
        }
        // Folders follow the manager's case setting, unlike items: when case counts, "Data" and
        // "DATA" become two folders.
        CRezDir* sub = GetSubDir(entry.m_sName);
        if (!sub) {
            sub = new CRezDir(m_pMgr, this, entry.m_sName);
            m_aSubDirs[entry.m_sName.size() % kSubDirBuckets].AddTail(sub);
        }
        sub->m_nBlockOffset = entry.m_nOffset;
        sub->m_nBlockSize = entry.m_nSize;
        sub->m_nTime = entry.m_nTime;
        return true;
    });
    for (CRezDir* sub = GetFirstSubDir(); sub; sub = GetNextSubDir(sub))
        if (sub->m_nBlockOffset != 0)
            sub->ReadDirTree(file, sub->m_nBlockOffset, sub->m_nBlockSize, replace);
}

// ---- CRezMgr

CRezMgr::~CRezMgr() { Close(); }

bool CRezMgr::NamesEqual(std::string_view a, std::string_view b) const
{
    if (a.size() != b.size())
        return false;
    return m_bCaseSensitive ? a == b : SRezNameEqual()(a, b);
}

uint32_t CRezMgr::TypeFromExt(const char* text) { return text ? RezTypeFromExt(text) : REZ_TYPE_NONE; }

// Counts the bytes up to the highest one in use, then writes them from the top down. For 0x504E47
// used is 3 and the shifts are 16, 8 and 0, giving "PNG"; a code of 0 gives an empty string.
void CRezMgr::ExtFromType(uint32_t code, char* out)
{
    int used = 0;
    for (uint32_t rest = code; rest; rest >>= 8)
        ++used;
    for (int i = 0; i < used; ++i)
        out[i] = static_cast<char>((code >> (8 * (used - 1 - i))) & 0xFF);
    out[used] = '\0';
}

// Items come from arrays of 100 that are kept until the manager is destroyed, so their addresses
// hold while m_ItemBlocks grows. Close only refills the free list, and a later open uses the same
// items again.
CRezItem* CRezMgr::TakeItem()
{
    if (m_FreeItems.IsEmpty()) {
        m_ItemBlocks.emplace_back(new CRezItem[kItemsPerBlock]);
        for (int i = 0; i < kItemsPerBlock; ++i)
            m_FreeItems.AddTail(&m_ItemBlocks.back()[i]);
    }
    auto* item = static_cast<CRezItem*>(m_FreeItems.m_pHead);
    m_FreeItems.Remove(item);
    return item;
}

// The item must already be out of its group, or the group must be about to be deleted, because the
// same link fields now serve the free list.
void CRezMgr::ReturnItem(CRezItem* item)
{
    item->Reset();
    m_FreeItems.AddHead(item);
}

std::unique_ptr<CRezMemFile> CRezMgr::OpenChecked(const void* image, size_t size, SRezHeader& header) const
{
    const auto* bytes = static_cast<const uint8_t*>(image);
    // The size test comes first so that the fixed header offsets read after it lie inside the
    // image.
    if (!bytes || size < RezFormat::kHeaderSize || bytes[0] != 0x0D || bytes[RezFormat::kBannerSize - 1] != 0x0A ||
        bytes[RezFormat::kEndOfTextOffset] != RezFormat::kEndOfText ||
        ReadLe32(bytes + RezFormat::kVersionOffset) != RezFormat::kVersion)
        return nullptr;
    header.m_nRootOffset = ReadLe32(bytes + RezFormat::kRootOffset);
    header.m_nRootSize = ReadLe32(bytes + RezFormat::kRootSize);
    header.m_nRootTime = ReadLe32(bytes + RezFormat::kRootTime);
    header.m_nNextWritePos = ReadLe32(bytes + RezFormat::kNextWritePos);
    header.m_nArchiveTime = ReadLe32(bytes + RezFormat::kArchiveTime);
    header.m_nLargestKeys = ReadLe32(bytes + RezFormat::kLargestKeys);
    header.m_nLargestDirName = ReadLe32(bytes + RezFormat::kLargestDirName);
    header.m_nLargestItemName = ReadLe32(bytes + RezFormat::kLargestItemName);
    header.m_nLargestDescription = ReadLe32(bytes + RezFormat::kLargestDescription);
    header.m_bSorted = bytes[RezFormat::kSortedFlag] != 0;
    std::string title(reinterpret_cast<const char*>(bytes + RezFormat::kTitleOffset), RezFormat::kTitleSize);
    // For a title of nothing but spaces find_last_not_of gives npos, and npos + 1 wraps to 0, so
    // the whole string is erased.
    title.erase(title.find_last_not_of(' ') + 1);
    header.m_sTitle = title;

    auto file = std::make_unique<CRezMemFile>();
    file->Open(image, size);
    std::unordered_set<uint32_t> blocks;
    if (!CheckTree(*file, header.m_nRootOffset, header.m_nRootSize, 0, blocks))
        return nullptr;
    return file;
}

bool CRezMgr::OpenFromMemory(const void* image, size_t size)
{
    // The old archive is closed before the new image is checked, so a refused image leaves the
    // manager closed.
    Close();
    SRezHeader header;
    std::unique_ptr<CRezMemFile> file = OpenChecked(image, size, header);
    if (!file)
        return false;
    m_Header = header;
    m_pRoot.reset(new CRezDir(this, nullptr, ""));
    m_pRoot->m_nBlockOffset = header.m_nRootOffset;
    m_pRoot->m_nBlockSize = header.m_nRootSize;
    m_pRoot->m_nTime = header.m_nRootTime;
    m_pRoot->ReadDirTree(*file, header.m_nRootOffset, header.m_nRootSize, false);
    // The items already point at this file. Moving the unique_ptr changes its owner but not the
    // object's address, so those pointers stay valid.
    m_Files.push_back(std::move(file));
    m_bOpen = true;
    return true;
}

bool CRezMgr::AddOverlayFromMemory(const void* image, size_t size, bool replace)
{
    if (!m_bOpen)
        return false;
    SRezHeader header;
    std::unique_ptr<CRezMemFile> file = OpenChecked(image, size, header);
    if (!file)
        return false;
    // Only the four size maximums grow to cover the overlay; the root position, times and title
    // remain those of the main archive.
    auto raise = [](uint32_t& mine, uint32_t theirs) { mine = theirs > mine ? theirs : mine; };
    raise(m_Header.m_nLargestKeys, header.m_nLargestKeys);
    raise(m_Header.m_nLargestDirName, header.m_nLargestDirName);
    raise(m_Header.m_nLargestItemName, header.m_nLargestItemName);
    raise(m_Header.m_nLargestDescription, header.m_nLargestDescription);
    m_pRoot->ReadDirTree(*file, header.m_nRootOffset, header.m_nRootSize, replace);
    m_Files.push_back(std::move(file));
    return true;
}

namespace {
// The locked bytes of an archive resource; null when it is missing or empty.
const void* LockArchiveResource(HINSTANCE module, const char* name, const char* type, size_t& size)
{
    HRSRC resource = FindResourceA(module, name, type ? type : "REZFILE");
    if (!resource)
        return nullptr;
    size = SizeofResource(module, resource);
    if (size == 0)
        return nullptr;
    // Win32 resource memory needs no unlock or release and stays valid while the module is loaded.
    HGLOBAL loaded = LoadResource(module, resource);
    return loaded ? LockResource(loaded) : nullptr;
}
}  // namespace

// A missing or empty resource returns false before OpenFromMemory runs, so an archive that is
// already open stays open. Only an image that was found closes it.
bool CRezMgr::OpenFromResource(HINSTANCE module, const char* name, const char* type)
{
    size_t size = 0;
    const void* image = LockArchiveResource(module, name, type, size);
    return image && OpenFromMemory(image, size);
}

bool CRezMgr::AddOverlayFromResource(HINSTANCE module, const char* name, bool replace, const char* type)
{
    size_t size = 0;
    const void* image = LockArchiveResource(module, name, type, size);
    return image && AddOverlayFromMemory(image, size, replace);
}

bool CRezMgr::Close()
{
    // The tree goes first, since its items point into m_Files and its destructor hands them back
    // to the pool.
    m_pRoot.reset();
    // The main file is at the front, and its result is taken before the loop goes over the files.
    // With nothing open the result is false.
    bool closed = !m_Files.empty() && m_Files.front()->Close();
    for (auto& file : m_Files)
        file->Close();
    m_Files.clear();
    m_Header = SRezHeader();
    m_bOpen = false;
    return closed;
}

CRezDir* CRezMgr::FindDir(const char* path) const
{
    if (m_pRoot)
        return m_pRoot->FindDir(path);
    // With no archive open a lookup still counts as a miss and is reported like one.
    ReportLookupMiss(ELookupKind::ArchiveFolder, path ? path : "");
    return nullptr;
}

CRezItem* CRezMgr::FindItem(const char* path) const
{
    return m_pRoot ? m_pRoot->FindItem(path) : ReportedItem(nullptr, path);
}

CRezItem* CRezMgr::FindItemByType(const char* path, uint32_t type) const
{
    return m_pRoot ? m_pRoot->FindItemByType(path, type) : ReportedItem(nullptr, path);
}
