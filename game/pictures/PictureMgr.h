// One picture file held in memory: the picture database (1000 slots) or a
// picture pack (36 slots). The table of slots lives here; the pictures'
// bytes stay in the file, which is only appended to until it is compacted.
// Every rewrite goes to a temporary file beside it that replaces it by rename.
// Depends on the log, the safe file writer, the data folder, the random
// ranges, the imaging kit and the pack counter of game/shell/Options.h.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/pictures/Picture.h"
#include "game/pictures/PictureFile.h"
#include "platform/imagekit/xImage.h"

class CPictureMgr {
public:
    CPictureMgr() { Reset(); }
    CPictureMgr(const CPictureMgr&) = delete;
    CPictureMgr& operator=(const CPictureMgr&) = delete;

    // Not valid, enabled, not a pack, every slot empty, no names or path.
    void Reset();
    // An empty database (at the data folder's "Tavelore.dat") or an empty
    // pack with a new unique name and its own file name in the data folder.
    bool Create(bool bPack, const std::string& packName);
    // A new pack file's base name "Tavelore_%05i_<guid>" (using and then
    // advancing the pack counter) and its unique name "<guid>".
    static bool MakeUniqueName(std::string& base, std::string& unique);

    // Reads the header and table of the file at path; the path becomes this
    // manager's path. Returns the number of pictures taken over.
    int LoadPicturesFromFile(const std::string& path);
    bool InitFromFile(const std::string& path);
    // Reads a received pack's header and good records from memory, storing
    // nothing: the slots point into buffer until the pack is stored. 0 (and
    // reset) for a buffer without the pack flag or a single good record.
    int ReadPackFromMem(const uint8_t* buffer, size_t size);
    // Stores the pack read from buffer unchanged as its file: a new one in
    // the data folder, or in place of the file at replacing (by rename, so
    // that the old file stays whole until the new one is).
    bool StoreReceivedPack(const uint8_t* buffer, size_t size, const std::string& replacing);
    // Both: a received pack as a new pack file; nothing is written for a
    // buffer that is refused.
    bool InitFromMem(const uint8_t* buffer, size_t size);

    // Writes the header and table to path. With bCreate the file holds only
    // them; without, the picture bytes behind the table are kept. The path
    // becomes this manager's path.
    bool WriteDatabaseFile(const std::string& path, bool bCreate);
    // Rewrites the file without the bytes of deleted pictures. Anything that
    // fails leaves the file and the table as they were.
    bool CompactFile();

    // The first free slot (or, with a full table, room made by MakeRoom) set
    // to the picture; null when refused.
    CPicture* AddPicture(int id, int width, int height, uint32_t type, uint32_t size, uint32_t offset, uint16_t extra);
    int GetPictureCount() const;
    CPicture* FindPicture(int id);
    const CPicture* FindPicture(int id) const;
    int FindFreeSlot() const;
    // 1 + the highest id of the valid slots, at least 1; after the last id
    // (65534) the lowest free one.
    int GetNextId() const;
    // Empties a slot (its bytes stay in the file until compaction); the
    // current slot moves to the nearest valid slot below.
    bool DeletePicture(int index);
    void Term();

    // Picture choice and use counts.
    CPicture* GetRandomPicture(int width, int height);
    uint32_t GetHighestUseCount(int width, int height) const;
    bool MakeRoom(int width, int height);
    void ResetUseCounts();
    void CapUseCounts();
    // Decodes the slot's picture from this file into image; with a width and
    // height, only a picture of exactly that size is accepted. The bytes are
    // not kept loaded.
    bool LoadImage(CPicture* slot, CxImage& image, long width = 0, long height = 0);
    // The 80 by 60 thumbnail of the first valid picture, made once; null when
    // there is none or it does not decode.
    const CxImage* GetThumbnail();
    void ReleaseThumbnail();

    // Adding a picture's encoded bytes to the end of the file at path (the
    // caller rewrites the table afterwards). Type 0 takes the type from the
    // name's ".PNG", ".JPG" or ".JP2"; id 0 takes GetNextId().
    bool AddPictureFromMemToDatabaseFile(const std::string& path, const char* name, uint32_t type, uint32_t size,
                                         const uint8_t* bytes, int id);

    bool IsValid() const { return m_bValid; }
    bool IsEnabled() const { return m_bEnabled; }
    void SetEnabled(bool bEnabled) { m_bEnabled = bEnabled; }
    bool IsPack() const { return m_bPack; }
    int GetSlotCount() const { return PictureFile::SlotCount(m_bPack); }
    CPicture* GetSlot(int index) { return index >= 0 && index < GetSlotCount() ? &m_Slots[index] : nullptr; }
    const CPicture* GetSlot(int index) const { return index >= 0 && index < GetSlotCount() ? &m_Slots[index] : nullptr; }
    // The slot's index in this file, -1 when it is not one of its slots.
    int IndexOf(const CPicture* slot) const;
    const std::string& GetPath() const { return m_sPath; }
    const std::string& GetPackName() const { return m_sPackName; }
    const std::string& GetUniqueName() const { return m_sUniqueName; }
    int GetCurrent() const { return m_nCurrent; }
    void SetCurrent(int index) { m_nCurrent = index; }
    int GetLastPick() const { return m_nLastPick; }

private:
    bool TakeHeader(const PictureFile::SHeader& header);
    int AddRecords(const uint8_t* table, uint64_t fileSize);
    std::vector<uint8_t> BuildHeaderAndTable(const std::string& path, const std::vector<PictureFile::SRecord>& records) const;
    std::vector<PictureFile::SRecord> CurrentRecords() const;
    bool IsCandidate(const CPicture& slot, int width, int height) const;

    bool m_bValid = false;
    bool m_bEnabled = true;
    bool m_bPack = false;
    std::vector<CPicture> m_Slots;
    std::string m_sPath;
    std::string m_sPackName;
    std::string m_sUniqueName;
    int m_nLastPick = 0;
    int m_nCurrent = 0;
    CxImage m_Thumbnail;
    bool m_bThumbnail = false;
};

// Test hook: replaces the rename that puts a rewritten picture file in place
// (null restores the real one), so tests can make it fail.
using PictureFileReplacer = bool (*)(const std::string& temporaryPath, const std::string& path);
void SetPictureFileReplacerForTests(PictureFileReplacer replacer);
