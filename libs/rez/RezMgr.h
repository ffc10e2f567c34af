// The read-only resource archives: the main archive "MAIN" opened from the
// executable's resources (platform/win32/Resources.h) and the overlays merged
// into its directory tree, so that an overlay's items replace or extend the
// main ones. Items are found by a path of name parts and a type code from
// the extension (libs/rez/RezType.h); their bytes are read as one block.
//
// Every offset, size and name of an archive is checked against the size of
// its image before anything of it is used: a damaged archive is refused
// whole, a directory block listed twice (itself, an ancestor) included.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "libs/core/DList.h"
#include "libs/rez/RezFile.h"
#include "libs/rez/RezType.h"
#include "platform/win32/Win32Types.h"

class CRezMgr;
class CRezDir;
class CRezTypeGroup;
struct SRezEntry;

class CRezItem : public DListNode {
public:
    const std::string& GetName() const { return m_sName; }
    uint32_t GetType() const;
    uint32_t GetSize() const { return m_nSize; }
    uint32_t GetTime() const { return m_nTime; }
    CRezDir* GetDir() const { return m_pDir; }
    CRezTypeGroup* GetTypeGroup() const { return m_pGroup; }

    // The whole item, read on the first call and kept until FreeData. Null
    // for an empty item or a short read. The bytes end without a NUL.
    const uint8_t* GetData();
    bool FreeData();
    // Reads from position (or from the read position when it is negative),
    // clipped at the item's end; the read position advances.
    size_t Read(void* buffer, size_t count, int64_t position = -1);

private:
    friend class CRezMgr;
    friend class CRezDir;
    void Reset();

    std::string m_sName;
    CRezTypeGroup* m_pGroup = nullptr;
    CRezDir* m_pDir = nullptr;
    const CRezFile* m_pFile = nullptr;
    uint32_t m_nTime = 0;
    uint32_t m_nSize = 0;
    uint32_t m_nOffset = 0;
    uint32_t m_nReadPos = 0;
    std::unique_ptr<uint8_t[]> m_pData;
};

// Hashing and comparing names without regard to ASCII case, so that a
// group's index is searched with the caller's text as it stands.
struct SRezNameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const;
};
struct SRezNameEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};

class CRezTypeGroup : public DListNode {
public:
    static constexpr int kBuckets = 19;
    uint32_t GetType() const { return m_nType; }
    CRezDir* GetDir() const { return m_pDir; }
    // Iteration in hash order.
    CRezItem* GetFirstItem() const;
    CRezItem* GetNextItem(const CRezItem* item) const;
    CRezItem* FindItem(std::string_view name) const;

private:
    friend class CRezDir;
    CRezTypeGroup(CRezDir* dir, uint32_t type) : m_nType(type), m_pDir(dir) {}
    void Add(CRezItem* item);
    void Remove(CRezItem* item);

    uint32_t m_nType;
    CRezDir* m_pDir;
    DList m_aBuckets[kBuckets];
    // Names are unique in a group without regard to case.
    std::unordered_map<std::string, CRezItem*, SRezNameHash, SRezNameEqual> m_Index;
};

class CRezDir : public DListNode {
public:
    static constexpr int kSubDirBuckets = 5;
    static constexpr int kTypeGroupBuckets = 9;
    ~CRezDir();
    CRezDir(const CRezDir&) = delete;
    CRezDir& operator=(const CRezDir&) = delete;

    // Space to '.', digits and letters; every other character ('/', '\\',
    // '_', ':' ...) separates the parts of a path.
    static bool IsNameChar(char c);

    const std::string& GetName() const { return m_sName; }
    CRezDir* GetParent() const { return m_pParent; }
    CRezMgr* GetMgr() const { return m_pMgr; }
    uint64_t GetTotalDataSize() const { return m_nTotalDataSize; }

    // "GAME_IMAGES", "GAME/IMAGES" and "\\GAME\\IMAGES" name the same folder.
    CRezDir* FindDir(const char* path) const;
    // "info\\game.zuf": item GAME of type ZUF in folder INFO.
    CRezItem* FindItem(const char* path) const;
    // The path's last part is the whole name; the type is given.
    CRezItem* FindItemByType(const char* path, uint32_t type) const;

    CRezDir* GetSubDir(std::string_view name) const;
    CRezTypeGroup* GetTypeGroup(uint32_t type) const;
    // Iteration in hash order.
    CRezDir* GetFirstSubDir() const;
    CRezDir* GetNextSubDir(const CRezDir* dir) const;
    CRezTypeGroup* GetFirstTypeGroup() const;
    CRezTypeGroup* GetNextTypeGroup(const CRezTypeGroup* group) const;

private:
    friend class CRezMgr;
    CRezDir(CRezMgr* mgr, CRezDir* parent, std::string_view name) : m_sName(name), m_pMgr(mgr), m_pParent(parent) {}
    // Merges a checked block of file into this folder and its subfolders.
    void ReadDirTree(const CRezFile& file, uint32_t offset, uint32_t size, bool replace);
    void AddEntryItem(const CRezFile& file, const SRezEntry& entry, bool replace);
    CRezDir* FindDirIn(std::string_view path) const;
    CRezItem* FindItemIn(const char* path, bool typeFromExt, uint32_t type) const;

    std::string m_sName;
    uint32_t m_nBlockOffset = 0;
    uint32_t m_nBlockSize = 0;
    uint32_t m_nTime = 0;
    CRezMgr* m_pMgr;
    CRezDir* m_pParent;
    uint64_t m_nLowestDataOffset = UINT64_MAX;
    uint64_t m_nTotalDataSize = 0;
    DList m_aSubDirs[kSubDirBuckets];
    DList m_aTypeGroups[kTypeGroupBuckets];
};

// The values of the main archive's header.
struct SRezHeader {
    uint32_t m_nRootOffset = 0;
    uint32_t m_nRootSize = 0;
    uint32_t m_nRootTime = 0;
    uint32_t m_nNextWritePos = 0;
    uint32_t m_nArchiveTime = 0;
    uint32_t m_nLargestKeys = 0;
    uint32_t m_nLargestDirName = 0;
    uint32_t m_nLargestItemName = 0;
    uint32_t m_nLargestDescription = 0;
    bool m_bSorted = false;
    std::string m_sTitle;
};

class CRezMgr {
public:
    CRezMgr() = default;
    CRezMgr(const CRezMgr&) = delete;
    CRezMgr& operator=(const CRezMgr&) = delete;
    ~CRezMgr();

    // The archive resource of the executable (type "REZFILE" when null).
    bool OpenFromResource(HINSTANCE module, const char* name, const char* type = nullptr);
    bool OpenFromMemory(const void* image, size_t size);
    // Merges another archive over the open one; with replace its items take
    // the place of items of the same name and type. A damaged overlay is
    // refused whole and changes nothing.
    bool AddOverlayFromResource(HINSTANCE module, const char* name, bool replace, const char* type = nullptr);
    bool AddOverlayFromMemory(const void* image, size_t size, bool replace);
    // Closes every archive and frees the tree; the main file's close result.
    bool Close();
    bool IsOpen() const { return m_bOpen; }

    CRezDir* GetRootDir() const { return m_pRoot.get(); }
    CRezDir* FindDir(const char* path) const;
    CRezItem* FindItem(const char* path) const;
    CRezItem* FindItemByType(const char* path, uint32_t type) const;
    const SRezHeader& GetHeader() const { return m_Header; }

    // Names compare without regard to case unless this is set before opening.
    void SetCaseSensitive(bool caseSensitive)
    {
        if (!m_bOpen)
            m_bCaseSensitive = caseSensitive;
    }
    bool IsCaseSensitive() const { return m_bCaseSensitive; }
    bool NamesEqual(std::string_view a, std::string_view b) const;

    // The type code of an extension (0 for an empty or over-long one), and
    // the extension of a code in out (at least 5 bytes).
    static uint32_t TypeFromExt(const char* text);
    static void ExtFromType(uint32_t code, char* out);

private:
    friend class CRezDir;
    CRezItem* TakeItem();
    void ReturnItem(CRezItem* item);
    // Opens image as a checked archive file; null when it is damaged.
    std::unique_ptr<CRezMemFile> OpenChecked(const void* image, size_t size, SRezHeader& header) const;

    std::vector<std::unique_ptr<CRezMemFile>> m_Files;  // main first, then overlays
    SRezHeader m_Header;
    std::unique_ptr<CRezDir> m_pRoot;
    bool m_bOpen = false;
    bool m_bCaseSensitive = false;
    std::vector<std::unique_ptr<CRezItem[]>> m_ItemBlocks;
    DList m_FreeItems;
};

extern CRezMgr g_RezMgr;
