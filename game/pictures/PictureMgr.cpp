// Reading, writing and compacting a picture file, and its table of slots.
#include "game/pictures/PictureMgr.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <utility>

#include "game/shell/Options.h"
#include "libs/core/DataDir.h"
#include "libs/core/LogFile.h"
#include "libs/core/SafeWrite.h"

using namespace PictureFile;



namespace {
// Loads a picture database or pack into a table of slots and writes that table back. Reading goes
// header first, because the pack flag in it decides how many slots and table bytes follow, then
// the records, which are checked and put into free slots. Writing goes the other way: slots become
// records, records become the head of a temporary file, picture bytes are copied behind it, and
// the result replaces the old file. Picture bytes are never held by the table, so a slot's offset
// must always match the file at m_sPath. The replacer pointer below is shared by every manager and
// is null in normal use.
PictureFileReplacer g_pfnReplace = nullptr;

// Leaves the file position at the end, which is harmless because ReadAt and CopyRange seek for
// themselves. A failure gives 0, and with that size AddRecords refuses every record.
uint64_t FileSizeOf(FILE* file)
{
    if (std::fseek(file, 0, SEEK_END) != 0)
        return 0;
    long size = std::ftell(file);
    return size < 0 ? 0 : static_cast<uint64_t>(size);
}

// A short read counts as failure, so a true result means out is completely filled.
bool ReadAt(FILE* file, uint64_t offset, void* out, size_t size)
{
    return std::fseek(file, static_cast<long>(offset), SEEK_SET) == 0 && std::fread(out, 1, size, file) == size;
}

// Copies size bytes from offset of in to the end of out.
bool CopyRange(FILE* in, uint64_t offset, uint64_t size, FILE* out)
{
    // The source is positioned once and then read on in sequence; out is never seeked, so
    // successive calls lay their ranges back to back.
    if (std::fseek(in, static_cast<long>(offset), SEEK_SET) != 0)
        return false;
    std::vector<uint8_t> chunk(65536);
    while (size > 0) {
        // The last block is whatever remains: 100000 bytes go as 65536 and then 34464. A source
        // that ends early fails the copy instead of shortening it.
        size_t n = size < chunk.size() ? static_cast<size_t>(size) : chunk.size();
        if (std::fread(chunk.data(), 1, n, in) != n || std::fwrite(chunk.data(), 1, n, out) != n)
            return false;
        size -= n;
    }
    return true;
}

// Writes head and whatever appendData adds to a temporary file beside path,
// flushes it and lets it replace path; on any failure path is untouched.
bool WriteReplacing(const std::string& path, const std::vector<uint8_t>& head,
                    const std::function<bool(FILE*)>& appendData)
{
    std::string temporary = SafeTemporaryPath(path);
    FILE* out = std::fopen(temporary.c_str(), "wb");
    if (!out)
        return false;
    // From here ok gathers the result, and each later step is skipped once one has failed, except
    // the close and the clean-up.
    bool ok = std::fwrite(head.data(), 1, head.size(), out) == head.size();
    ok = ok && (!appendData || appendData(out));
    ok = ok && SafeFlushFile(out);
    // The close stands first in the expression so that it runs even after a failure. It must also
    // come before the replacement, since a close can still report a write that did not succeed.
    ok = (std::fclose(out) == 0) && ok;
    if (ok)
        ok = g_pfnReplace ? g_pfnReplace(temporary, path) : SafeReplaceFile(temporary, path);
    if (!ok)
        std::remove(temporary.c_str());
    return ok;
}

// Just the last part of the path, which is what the header stores: "a/b/x.tlp" gives "x.tlp".
std::string FileNameOf(const std::string& path)
{
    return std::filesystem::path(path).filename().string();
}
}  // namespace

void SetPictureFileReplacerForTests(PictureFileReplacer replacer) { g_pfnReplace = replacer; }

// Also the starting point of Create, InitFromFile and ReadPackFromMem, so nothing of an earlier
// file survives into the next one.
void CPictureMgr::Reset()
{
    m_bValid = false;
    m_bEnabled = true;
    m_bPack = false;
    // The vector gets the database's size even for a pack. GetSlotCount() limits a pack to the
    // first slots, so m_bPack can change later without a resize.
    m_Slots.assign(kDatabaseSlots, CPicture());
    m_sPath.clear();
    m_sPackName.clear();
    m_sUniqueName.clear();
    m_nLastPick = 0;
    m_nCurrent = 0;
    ReleaseThumbnail();
}

void CPictureMgr::Term()
{
    Reset();
}

// Each call uses up one counter value, even when the caller then fails to write a file, so a retry
// gets a different name.
bool CPictureMgr::MakeUniqueName(std::string& base, std::string& unique)
{
    // The fields of a fresh random GUID: one 32-bit, two 16-bit, eight bytes.
    std::random_device device;
    uint32_t data1 = device();
    uint32_t data23 = device();
    // These two words supply the eight trailing bytes, lowest byte first: i = 5 takes tail[1]
    // shifted right by 8. Being unpadded, %X prints the byte 0x0A as "A", so the length varies,
    // with 32 digits at most.
    uint32_t tail[2] = {device(), device()};
    char text[80];
    int n = std::snprintf(text, sizeof text, "%X%X%X", data1, data23 >> 16, data23 & 0xFFFF);
    for (int i = 0; i < 8; ++i)
        n += std::snprintf(text + n, sizeof text - n, "%X", (tail[i / 4] >> (8 * (i % 4))) & 0xFF);
    unique = text;
    char prefix[32];
    // A counter of 7 gives "Tavelore_00007_". The counter moves on in the same statement, so the
    // settings are marked as changed right after.
    std::snprintf(prefix, sizeof prefix, "Tavelore_%05i_", g_nPackCounter++);
    MarkSettingsChanged();
    base = prefix + unique;
    return true;
}

// Sets up the manager in memory and touches no file; the first WriteDatabaseFile with bCreate puts
// it on disk.
bool CPictureMgr::Create(bool bPack, const std::string& packName)
{
    Reset();
    m_bPack = bPack;
    m_sPackName = packName.substr(0, kTextFieldSize - 1);
    if (bPack) {
        std::string base;
        if (!MakeUniqueName(base, m_sUniqueName))
            return false;
        m_sPath = DataPath(base + ".tlp");
    } else {
        m_sPath = DataPath(kDatabaseFileName);
        m_sUniqueName = kDatabaseFileName;
    }
    m_bValid = true;
    return true;
}

// Must run before AddRecords, which takes both the number of records and the smallest allowed
// offset from m_bPack.
bool CPictureMgr::TakeHeader(const SHeader& header)
{
    m_bEnabled = header.bEnabled;
    m_bPack = header.bPack;
    m_sPackName = header.sPackName;
    m_sUniqueName = header.sUniqueName;
    return true;
}

// Takes over the good records of a whole table, packed into the first free
// slots in file order. A record must lie behind the table and inside the file.
int CPictureMgr::AddRecords(const uint8_t* table, uint64_t fileSize)
{
    int added = 0;
    for (int i = 0; i < GetSlotCount(); ++i) {
        // The caller guarantees that table holds GetSlotCount() records. A skipped record leaves
        // no gap: good records at 0 and 3 end up in slots 0 and 1 of an empty table.
        SRecord r = ReadRecord(table + i * kRecordSize);
        if (r.nSize == 0 || r.nId == kNoId)
            continue;
        // The sum is made in 64 bits because it could wrap in 32: offset 0xFFFFFFF0 with size 0x20
        // would come out as 0x10 and pass.
        if (r.nOffset < TableEnd(m_bPack) || uint64_t(r.nOffset) + r.nSize > fileSize)
            continue;
        CPicture* slot = AddPicture(r.nId, r.nWidth, r.nHeight, r.nType, r.nSize, r.nOffset, r.nExtra);
        if (slot) {
            slot->m_nUseCount = r.nUseCount;
            ++added;
        }
    }
    return added;
}

// Does not reset first, so records join whatever the table already holds; InitFromFile is the
// entry point that starts clean. The header and the path are taken over even if no record turns
// out good.
int CPictureMgr::LoadPicturesFromFile(const std::string& path)
{
    LogPrintf("CPictureMgr::LoadPicturesFromFile() - Open the file\n");
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        LogPrintf("CPictureMgr::LoadPicturesFromFile() - Unable to open file\n");
        return 0;
    }
    LogPrintf("CPictureMgr::LoadPicturesFromFile() - Load the header\n");
    uint64_t fileSize = FileSizeOf(file);
    uint8_t headerBytes[kHeaderSize];
    SHeader header;
    if (!ReadAt(file, 0, headerBytes, sizeof headerBytes) || !ReadHeader(headerBytes, sizeof headerBytes, header)) {
        LogPrintf("CPictureMgr::LoadPicturesFromFile() - File header not valid\n");
        std::fclose(file);
        return 0;
    }
    // The table is read whole before any member changes, so a file too short for its table leaves
    // the manager as it was.
    std::vector<uint8_t> table(SlotCount(header.bPack) * kRecordSize);
    if (!ReadAt(file, kHeaderSize, table.data(), table.size())) {
        LogPrintf("CPictureMgr::LoadPicturesFromFile() - File header not valid\n");
        std::fclose(file);
        return 0;
    }
    TakeHeader(header);
    m_sPath = path;
    LogPrintf("CPictureMgr::LoadPicturesFromFile() - Load and add the picture header info\n");
    int added = AddRecords(table.data(), fileSize);
    LogPrintf("CPictureMgr::LoadPicturesFromFile() - Close the file\n");
    std::fclose(file);
    LogPrintf("CPictureMgr::LoadPicturesFromFile() - EXIT\n");
    return added;
}

// A file with a good header but no usable picture counts as not valid, though its names and path
// have been taken over by then.
bool CPictureMgr::InitFromFile(const std::string& path)
{
    Reset();
    m_bValid = LoadPicturesFromFile(path) > 0;
    return m_bValid;
}

// Leaves m_bValid false on success as well; StoreReceivedPack sets it once the file exists.
int CPictureMgr::ReadPackFromMem(const uint8_t* buffer, size_t size)
{
    Reset();
    SHeader header;
    if (!ReadHeader(buffer, size, header) || !header.bPack || size < TableEnd(true)) {
        LogPrintf("CPictureMgr::LoadPicturesFromMem() - Buffer header not valid\n");
        return 0;
    }
    TakeHeader(header);
    // The buffer is later stored byte for byte, so its size serves as the file size and the
    // offsets checked here hold for the file too.
    const int added = AddRecords(buffer + kHeaderSize, size);
    if (added == 0)
        Reset();
    return added;
}

// Relies on ReadPackFromMem having filled the slots from the same buffer, since it sets nothing
// but the path and the valid flag. A failure leaves both unchanged.
bool CPictureMgr::StoreReceivedPack(const uint8_t* buffer, size_t size, const std::string& replacing)
{
    std::string path = replacing;
    std::string base, unique;
    if (path.empty()) {
        if (!MakeUniqueName(base, unique))
            return false;
        path = DataPath(base + ".tlp");
        if (std::filesystem::exists(path))
            return false;
    }
    // The pack is stored as received; its own unique name stays.
    if (!WriteReplacing(path, std::vector<uint8_t>(buffer, buffer + size), nullptr))
        return false;
    m_sPath = path;
    m_bValid = true;
    return true;
}

bool CPictureMgr::InitFromMem(const uint8_t* buffer, size_t size)
{
    LogPrintf("CPictureMgr::LoadPicturesFromMem() - ENTER\n");
    // The read comes first and short-circuits, so a refused buffer uses up no pack counter value
    // and creates no file.
    if (ReadPackFromMem(buffer, size) == 0 || !StoreReceivedPack(buffer, size, "")) {
        Reset();
        return false;
    }
    LogPrintf("CPictureMgr::LoadPicturesFromMem() - EXIT\n");
    return true;
}

// One record per slot at the same index. Empty slots keep a default record, whose id is kNoId, and
// CompactFile depends on both facts.
std::vector<SRecord> CPictureMgr::CurrentRecords() const
{
    std::vector<SRecord> records(GetSlotCount());
    for (int i = 0; i < GetSlotCount(); ++i) {
        const CPicture& slot = m_Slots[i];
        if (!slot.IsValid())
            continue;
        SRecord& r = records[i];
        r.nId = static_cast<uint16_t>(slot.m_nId);
        // The file field has 16 bits, so a count of 70000 is stored as 65535 instead of wrapping
        // to 4464.
        r.nUseCount = static_cast<uint16_t>(slot.m_nUseCount > 0xFFFF ? 0xFFFF : slot.m_nUseCount);
        r.nType = static_cast<uint16_t>(slot.m_nType);
        r.nSize = slot.m_nSize;
        r.nOffset = slot.m_nOffset;
        r.nWidth = static_cast<uint16_t>(slot.m_nWidth);
        r.nHeight = static_cast<uint16_t>(slot.m_nHeight);
        r.nExtra = slot.m_nExtra;
    }
    return records;
}

// The stored file name comes from the path argument and not from m_sPath, as the file may be
// written under a new name.
std::vector<uint8_t> CPictureMgr::BuildHeaderAndTable(const std::string& path, const std::vector<SRecord>& records) const
{
    SHeader header;
    for (const SRecord& r : records)
        header.nCount += r.nId != kNoId ? 1 : 0;
    header.bEnabled = m_bEnabled;
    header.bPack = m_bPack;
    header.sFileName = FileNameOf(path);
    header.sPackName = m_sPackName;
    header.sUniqueName = m_sUniqueName;
    std::vector<uint8_t> bytes(TableEnd(m_bPack));
    WriteHeader(header, bytes.data());
    for (size_t i = 0; i < records.size(); ++i)
        WriteRecord(records[i], bytes.data() + kHeaderSize + i * kRecordSize);
    return bytes;
}

bool CPictureMgr::WriteDatabaseFile(const std::string& path, bool bCreate)
{
    if (path.empty())
        return false;
    std::vector<uint8_t> head = BuildHeaderAndTable(path, CurrentRecords());
    bool ok;
    if (bCreate) {
        ok = WriteReplacing(path, head, nullptr);
    } else {
        FILE* old = std::fopen(path.c_str(), "rb");
        if (!old)
            return false;
        uint64_t oldSize = FileSizeOf(old);
        uint64_t tableEnd = head.size();
        // The bytes behind the table are copied unchanged to the same position, so the offsets
        // already in the slots stay right. An old file that ends at or before the table has
        // nothing to copy.
        ok = WriteReplacing(path, head, [&](FILE* out) {
            return oldSize <= tableEnd || CopyRange(old, tableEnd, oldSize - tableEnd, out);
        });
        std::fclose(old);
    }
    if (ok)
        m_sPath = path;
    return ok;
}

// Works on a copy of the records: they get the new offsets while the slots keep the old ones,
// which the copying still needs. The slots are updated only after the new file is in place.
bool CPictureMgr::CompactFile()
{
    if (!m_bValid || m_sPath.empty())
        return false;
    FILE* old = std::fopen(m_sPath.c_str(), "rb");
    if (!old)
        return false;
    uint64_t oldSize = FileSizeOf(old);
    // New offsets, back to back in slot order. A slot whose bytes lie outside
    // the old file cannot be carried over and is dropped.
    std::vector<SRecord> records = CurrentRecords();
    std::vector<int> kept;
    // Kept in 64 bits so that the total can be checked against the 32-bit offset field before any
    // offset is given out.
    uint64_t next = TableEnd(m_bPack);
    for (int i = 0; i < GetSlotCount(); ++i) {
        if (records[i].nId == kNoId)
            continue;
        if (uint64_t(records[i].nOffset) + records[i].nSize > oldSize) {
            records[i] = SRecord();
            continue;
        }
        kept.push_back(i);
        next += records[i].nSize;
    }
    if (next > UINT32_MAX) {
        std::fclose(old);
        return false;
    }
    // With a table ending at T and kept sizes 100 and 50, the offsets become T and T + 100. The
    // copy below must follow the same order of kept, or the offsets would point at other pictures.
    uint32_t offset = TableEnd(m_bPack);
    for (int i : kept) {
        records[i].nOffset = offset;
        offset += records[i].nSize;
    }
    bool ok = WriteReplacing(m_sPath, BuildHeaderAndTable(m_sPath, records), [&](FILE* out) {
        for (int i : kept)
            if (!CopyRange(old, m_Slots[i].m_nOffset, m_Slots[i].m_nSize, out))
                return false;
        return true;
    });
    std::fclose(old);
    if (!ok)
        return false;
    // Slots dropped above are emptied here too, so that memory and file agree.
    for (int i = 0; i < GetSlotCount(); ++i) {
        if (records[i].nId == kNoId)
            m_Slots[i].Clear();
        else
            m_Slots[i].m_nOffset = records[i].nOffset;
    }
    return true;
}

// Room is made only when no slot is free, and the search then runs again because MakeRoom reports
// no index. Set can still refuse the values, which also gives null.
CPicture* CPictureMgr::AddPicture(int id, int width, int height, uint32_t type, uint32_t size, uint32_t offset,
                                  uint16_t extra)
{
    if (id == -1)
        return nullptr;
    int index = FindFreeSlot();
    if (index < 0 && MakeRoom(width, height))
        index = FindFreeSlot();
    if (index < 0 || !m_Slots[index].Set(id, width, height, type, size, offset, extra))
        return nullptr;
    return &m_Slots[index];
}

int CPictureMgr::GetPictureCount() const
{
    int count = 0;
    for (int i = 0; i < GetSlotCount(); ++i)
        count += m_Slots[i].IsValid() ? 1 : 0;
    return count;
}

const CPicture* CPictureMgr::FindPicture(int id) const
{
    if (id == -1)
        return nullptr;
    for (int i = 0; i < GetSlotCount(); ++i)
        if (m_Slots[i].IsValid() && m_Slots[i].m_nId == id)
            return &m_Slots[i];
    return nullptr;
}

CPicture* CPictureMgr::FindPicture(int id)
{
    // as_const selects the const overload; without it this function would call itself without end.
    return const_cast<CPicture*>(std::as_const(*this).FindPicture(id));
}

int CPictureMgr::FindFreeSlot() const
{
    for (int i = 0; i < GetSlotCount(); ++i)
        if (!m_Slots[i].IsValid())
            return i;
    return -1;
}

// Ids 3 and 8 give 9, and an empty table gives 1. Once kMaxId is in use, gaps are filled instead:
// with 1 and 2 taken the answer is 3.
int CPictureMgr::GetNextId() const
{
    int highest = 0;
    for (int i = 0; i < GetSlotCount(); ++i)
        if (m_Slots[i].IsValid() && m_Slots[i].m_nId > highest)
            highest = m_Slots[i].m_nId;
    if (highest < PictureFile::kMaxId)
        return highest + 1;
    // Past the last id (0xFFFF marks an empty slot): the lowest one free.
    int id = 1;
    while (id < PictureFile::kMaxId && FindPicture(id))
        ++id;
    return id;
}

int CPictureMgr::IndexOf(const CPicture* slot) const
{
    if (m_Slots.empty() || slot < m_Slots.data() || slot >= m_Slots.data() + GetSlotCount())
        return -1;
    return static_cast<int>(slot - m_Slots.data());
}

bool CPictureMgr::DeletePicture(int index)
{
    if (!m_bValid || index < 0 || index >= GetSlotCount())
        return false;
    m_Slots[index].Clear();
    int current = -1;
    // Looks downwards from just below the current slot: with current 5 and valid slots 2 and 7 it
    // settles on 2. The second loop searches from the start only if nothing lower is valid, and -1
    // remains for an empty table.
    for (int i = (m_nCurrent < GetSlotCount() ? m_nCurrent : GetSlotCount()) - 1; i >= 0 && current < 0; --i)
        if (m_Slots[i].IsValid())
            current = i;
    for (int i = 0; i < GetSlotCount() && current < 0; ++i)
        if (m_Slots[i].IsValid())
            current = i;
    m_nCurrent = current;
    return true;
}
