// Picture packs: loading, creating, extending, receiving, removing, the list
// geometry and the random pictures of the switched-on packs.
#include "game/pictures/PackMgr.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <strings.h>
#include <vector>

#include "game/pictures/PictureFit.h"
#include "game/shell/WaitCursor.h"
#include "libs/core/ByteOrder.h"
#include "libs/core/LogFile.h"
#include "libs/core/ShuffleBag.h"

CPackMgr g_PackMgr;

namespace {
bool HasPackEnding(const std::string& name)
{
    // The name must be longer than the ending: "a.tlp" and "A.TLP" pass, a bare ".tlp" does not.
    return name.size() > 4 && strcasecmp(name.c_str() + name.size() - 4, ".tlp") == 0;
}

bool IsPlayable(const CPicture& picture)
{
    return picture.m_nWidth == CPackMgr::kPictureWidth && picture.m_nHeight == CPackMgr::kPictureHeight;
}
}  // namespace

// Drops the packs without writing them; Term is the way that saves first. The controls belong to
// the screen, so the pointer is only forgotten.
void CPackMgr::Reset()
{
    for (auto& pack : m_apPacks)
        pack.reset();
    m_nPacks = 0;
    m_aRowRects.fill(RECT{});
    m_abRowShown.fill(false);
    m_bEnabled = false;
    m_nListX = m_nListY = m_nVisibleRows = m_nFirstRow = 0;
    m_bDirty = false;
    m_pControls = nullptr;
    m_nSelection = -1;
    m_nWalkPack = m_nWalkSlot = 0;
    m_nRoundSize = m_nRoundPicks = 0;
}

void CPackMgr::Init()
{
    // Packs from an earlier run are written back and dropped first. Term ends in Reset, which
    // switches the manager off, so m_bEnabled must be set after it.
    Term();
    m_nFirstRow = 0;
    m_bEnabled = true;
}

void CPackMgr::Term()
{
    // The table, use counts included, is written while the pack still holds its data. A second
    // call finds no packs and writes nothing.
    for (int i = 0; i < m_nPacks; ++i) {
        m_apPacks[i]->WriteDatabaseFile(m_apPacks[i]->GetPath(), false);
        m_apPacks[i]->Term();
    }
    Reset();
}

// Does not check for room: a caller must have seen m_nPacks below kMaxPacks. The array owns the
// pack, and the returned pointer is good only while the pack stays listed.
CPictureMgr* CPackMgr::Append(std::unique_ptr<CPictureMgr> pack)
{
    m_apPacks[m_nPacks++] = std::move(pack);
    m_bDirty = true;
    return m_apPacks[m_nPacks - 1].get();
}

int CPackMgr::AddPacksFromFolder(const std::string& folder)
{
    if (!m_bEnabled)
        return 0;
    // The non-throwing forms throughout: a folder that cannot be walked
    // (or stops being walkable half-way) gives the packs found so far.
    std::vector<std::string> names;
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        // A separate error code, so that one entry whose type cannot be read does not end the
        // whole walk.
        std::error_code typeError;
        std::string name = it->path().filename().string();
        if (!it->is_directory(typeError) && HasPackEnding(name))
            names.push_back(std::move(name));
    }
    if (error)
        LogPrintf("CPackMgr::AddPacksFromFolder() - Unable to read the folder %s\n", folder.c_str());
    // A folder walk has no promised order; sorting gives the packs the same order at each start.
    // The comparison is by bytes, so "B.tlp" comes before "a.tlp".
    std::sort(names.begin(), names.end());
    int added = 0;
    // A file that is refused adds 0 and the loop goes on; once the list is full, the remaining
    // files are refused too.
    for (const std::string& name : names)
        added += AddPackFromFile((std::filesystem::path(folder) / name).string()) ? 1 : 0;
    return added;
}

CPictureMgr* CPackMgr::AddPackFromFile(const std::string& path)
{
    if (m_nPacks >= kMaxPacks)
        return nullptr;
    auto pack = std::make_unique<CPictureMgr>();
    // A picture file that reads well but is not a pack is turned away too, and freed on return.
    if (!pack->InitFromFile(path) || !pack->IsPack())
        return nullptr;
    return Append(std::move(pack));
}

namespace {
// The encoded bytes of every valid picture of a pack: from the received
// buffer, or (buffer null) from the pack's own file.
std::vector<std::vector<uint8_t>> PictureBytes(CPictureMgr& pack, const uint8_t* buffer)
{
    // One entry per slot, so that an index here is also a slot number. Invalid slots and pictures
    // that could not be read stay empty.
    std::vector<std::vector<uint8_t>> pictures(static_cast<size_t>(pack.GetSlotCount()));
    for (int i = 0; i < pack.GetSlotCount(); ++i) {
        CPicture& slot = *pack.GetSlot(i);
        if (!slot.IsValid())
            continue;
        if (buffer) {
            // The offset counts from the start of the received buffer, header included.
            pictures[i].assign(buffer + slot.m_nOffset, buffer + slot.m_nOffset + slot.m_nSize);
        } else if (slot.LoadDataFromFile(pack.GetPath())) {
            // Copied and freed at once, so the installed pack does not keep all its encoded
            // pictures in memory.
            pictures[i] = slot.GetData();
            slot.FreeData();
        }
    }
    return pictures;
}

// Pairs each valid picture of the received pack with an installed picture
// of the same bytes (each installed one paired once); -1 where none is.
std::vector<int> MatchPictures(CPictureMgr& installed, CPictureMgr& received, const uint8_t* buffer)
{
    const auto had = PictureBytes(installed, nullptr);
    const auto got = PictureBytes(received, buffer);
    std::vector<int> match(got.size(), -1);
    // Keeps one installed picture from answering for two received ones: if the pack brings the
    // same picture twice and one is installed, the result is one match and one -1, and the second
    // counts as new.
    std::vector<bool> taken(had.size(), false);
    for (size_t r = 0; r < got.size(); ++r) {
        if (!received.GetSlot(static_cast<int>(r))->IsValid())
            continue;
        for (size_t i = 0; i < had.size() && match[r] < 0; ++i)
            if (!taken[i] && installed.GetSlot(static_cast<int>(i))->IsValid() && had[i] == got[r]) {
                taken[i] = true;
                match[r] = static_cast<int>(i);
            }
    }
    return match;
}
}  // namespace

CPictureMgr* CPackMgr::AddPackFromMem(const uint8_t* bytes, size_t size, std::string* name, EReceipt* receipt)
{
    EReceipt ignored;
    EReceipt& result = receipt ? *receipt : ignored;
    // Set before the first test, so each early return below already reports a refusal.
    result = EReceipt::Refused;
    if (!bytes || size < PictureFile::kHeaderSize)
        return nullptr;
    // The header's own little-endian size must equal the number of bytes delivered, so a transfer
    // cut short is turned away before the pack is parsed.
    const uint32_t totalSize = ReadLe32(bytes + PictureFile::kTotalSizeOffset);
    if (totalSize != size) {
        LogPrintf("CPackMgr::AddPackFromMem() - Size transfer/buffer size mismatch!\n");
        return nullptr;
    }
    auto pack = std::make_unique<CPictureMgr>();
    if (pack->ReadPackFromMem(bytes, size) == 0)
        return nullptr;
    // Filled in before the pack is placed, so the caller has a name even if storing it then fails.
    if (name)
        *name = pack->GetPackName();
    const std::vector<int> copies = FindInstalledCopies(*pack);
    if (copies.empty())
        return AppendReceived(std::move(pack), bytes, size, EReceipt::Added, result);
    return TakeKnownPack(copies, std::move(pack), bytes, size, name, result);
}

CPictureMgr* CPackMgr::AppendReceived(std::unique_ptr<CPictureMgr> pack, const uint8_t* bytes, size_t size,
                                      EReceipt how, EReceipt& receipt)
{
    // Room is tested before the file is stored; otherwise a full list would leave a file on disk
    // for a pack that was refused.
    if (m_nPacks >= kMaxPacks || !pack->StoreReceivedPack(bytes, size, ""))
        return nullptr;
    // Counts that came with the received bytes do not carry over to this player.
    pack->ResetUseCounts();
    receipt = how;
    return Append(std::move(pack));
}

std::vector<int> CPackMgr::FindInstalledCopies(const CPictureMgr& received) const
{
    std::vector<int> copies;
    // Packs without a unique name would otherwise all pass for copies of each other.
    if (received.GetUniqueName().empty())
        return copies;
    // There can be several matches, since a received pack may be kept beside its copies. The
    // indexes rise, so the front one is the first in the list.
    for (int i = 0; i < m_nPacks; ++i)
        if (m_apPacks[i]->GetUniqueName() == received.GetUniqueName())
            copies.push_back(i);
    return copies;
}

// Chooses between four outcomes by comparing picture bytes: nothing new, the one copy replaced, a
// copy extended, or the pack added beside the others. On a failure the receipt keeps the Refused
// set by the caller.
CPictureMgr* CPackMgr::TakeKnownPack(const std::vector<int>& copies, std::unique_ptr<CPictureMgr> received,
                                     const uint8_t* bytes, size_t size, std::string* name, EReceipt& receipt)
{
    CPictureMgr& first = *m_apPacks[copies.front()];
    const std::vector<int> firstMatch = MatchPictures(first, *received, bytes);
    // Counts the first copy's pictures that the received pack also holds. If it has 10 and all 10
    // are matched, replacing it loses nothing; with 9 matched, one would be lost, so the new
    // pictures are added instead.
    const auto shared = std::count_if(firstMatch.begin(), firstMatch.end(), [](int i) { return i >= 0; });
    // The received pictures that no installed copy holds yet.
    std::vector<bool> held(firstMatch.size());
    for (size_t r = 0; r < held.size(); ++r)
        held[r] = firstMatch[r] >= 0;
    // The first copy is already counted, so this starts at the second. A picture held by any copy
    // is not new.
    for (size_t c = 1; c < copies.size(); ++c) {
        const std::vector<int> match = MatchPictures(*m_apPacks[copies[c]], *received, bytes);
        for (size_t r = 0; r < held.size(); ++r)
            held[r] = held[r] || match[r] >= 0;
    }
    std::vector<int> fresh;
    for (int r = 0; r < received->GetSlotCount(); ++r)
        if (received->GetSlot(r)->IsValid() && !held[r])
            fresh.push_back(r);

    if (fresh.empty()) {
        // Null is returned here as for a refusal; only the receipt tells the two apart. The name
        // becomes the installed pack's, which may differ from the received one.
        receipt = EReceipt::InstalledAlready;
        if (name)
            *name = first.GetPackName();
        return nullptr;
    }
    // A newer version that holds every picture of the one copy takes its place.
    if (copies.size() == 1 && shared == first.GetPictureCount()) {
        CPictureMgr* updated = ReplacePack(copies.front(), std::move(received), bytes, size, firstMatch);
        if (updated)
            receipt = EReceipt::Updated;
        return updated;
    }
    // The installed pictures all stay: the new ones join a copy with room
    // for them, else the received pack is kept beside the copies.
    std::vector<SEncodedPicture> pictures;
    for (int r : fresh) {
        const CPicture& slot = *received->GetSlot(r);
        // Points into the caller's bytes without copying, so the entries are good only during this
        // call.
        pictures.push_back({slot.m_nType, slot.m_nSize, bytes + slot.m_nOffset});
    }
    for (int copy : copies) {
        CPictureMgr& pack = *m_apPacks[copy];
        // Free slots are all slots less the pictures held. With 20 slots and 18 pictures there is
        // room for 2, so 3 new ones make the loop try the next copy; they are never split between
        // copies.
        if (pack.GetSlotCount() - pack.GetPictureCount() < static_cast<int>(pictures.size()))
            continue;
        // A failed write ends the attempt; the other copies are not tried.
        if (!AddPictures(pack, pictures))
            return nullptr;
        receipt = EReceipt::Extended;
        if (name)
            *name = pack.GetPackName();
        return &pack;
    }
    return AppendReceived(std::move(received), bytes, size, EReceipt::AddedBeside, receipt);
}

CPictureMgr* CPackMgr::ReplacePack(int index, std::unique_ptr<CPictureMgr> received, const uint8_t* bytes,
                                   size_t size, const std::vector<int>& match)
{
    // This reference dies when the new pack is moved into the array below, so the path, use counts
    // and on/off state must be taken from it before that.
    CPictureMgr& old = *m_apPacks[index];
    // Written over the installed file by rename: a failure keeps the old pack whole.
    if (!received->StoreReceivedPack(bytes, size, old.GetPath()))
        return nullptr;
    // A picture matched to old slot 3 takes that slot's count, so pictures the player has already
    // had do not come up as unused. Unmatched ones start at 0.
    for (int r = 0; r < received->GetSlotCount(); ++r) {
        CPicture& slot = *received->GetSlot(r);
        slot.m_nUseCount = match[r] >= 0 ? old.GetSlot(match[r])->m_nUseCount : 0;
    }
    received->SetEnabled(old.IsEnabled());
    // The pictures are already stored by now, so a failure here costs only the counts and the
    // replacement goes on.
    if (!received->WriteDatabaseFile(received->GetPath(), false))
        LogPrintf("CPackMgr::ReplacePack() - Unable to keep the use counts in %s\n", received->GetPath().c_str());
    old.Term();
    m_apPacks[index] = std::move(received);
    m_bDirty = true;
    return m_apPacks[index].get();
}

bool CPackMgr::AddPictures(CPictureMgr& pack, const std::vector<SEncodedPicture>& pictures)
{
    // Adding a picture moves the pack's current slot, which is how the loop learns where each one
    // went. The old position is kept for a failure.
    const int current = pack.GetCurrent();
    std::vector<int> added;
    bool ok = true;
    for (const SEncodedPicture& picture : pictures) {
        ok = pack.AddPictureFromMemToDatabaseFile(pack.GetPath(), nullptr, picture.m_nType, picture.m_nSize,
                                                  picture.m_pBytes, 0);
        if (!ok)
            break;
        added.push_back(pack.GetCurrent());
    }
    // The appended bytes stand in no stored table until it is written;
    // compaction drops those of a table that was not.
    if (!ok || !pack.WriteDatabaseFile(pack.GetPath(), false)) {
        // All or nothing: pictures added before the failure are cleared too, so the pack in memory
        // does not show pictures its stored table lacks.
        for (int slot : added)
            pack.GetSlot(slot)->Clear();
        pack.SetCurrent(current);
        return false;
    }
    pack.ReleaseThumbnail();
    m_bDirty = true;
    return true;
}

CPictureMgr* CPackMgr::CreatePack(const std::string& packName, const std::string& photoPath)
{
    if (packName.empty() || photoPath.empty() || m_nPacks >= kMaxPacks)
        return nullptr;
    auto pack = std::make_unique<CPictureMgr>();
    // The file must exist before the first photo, because AddPicture writes into the file at the
    // pack's path.
    if (!pack->Create(true, packName) || !pack->WriteDatabaseFile(pack->GetPath(), true))
        return nullptr;
    // A new pack is kept only with a picture in it; without one its file is deleted. It joins the
    // list only after this, so nothing there needs undoing.
    if (!AddPicture(pack.get(), photoPath)) {
        std::remove(pack->GetPath().c_str());
        return nullptr;
    }
    return Append(std::move(pack));
}

bool CPackMgr::AddPicture(CPictureMgr* pack, const std::string& photoPath)
{
    // A full pack is refused before the costly loading and scaling of the photo.
    if (!pack || !pack->IsValid() || photoPath.empty() || pack->FindFreeSlot() < 0)
        return false;
    CWaitCursor wait;  // while the photo is worked on
    CxImage photo, picture;
    bool bScaled, bCropped;
    long left, top, right, bottom;
    if (!LoadPictureCovering(photoPath.c_str(), kPictureWidth, kPictureHeight, photo, picture, bScaled, bCropped, left,
                             top, right, bottom))
        return false;
    // The pipeline has cropped the photo once already, to exactly the puzzle size.
    std::vector<BYTE> jpeg;
    if (picture.GetWidth() != kPictureWidth || picture.GetHeight() != kPictureHeight ||
        !picture.Encode(jpeg, CXIMAGE_FORMAT_JPG))
        return false;
    // The entry only points at the JPEG bytes, which live until this call returns.
    return AddPictures(*pack, {{PictureFile::PT_JPEG, static_cast<uint32_t>(jpeg.size()), jpeg.data()}});
}

bool CPackMgr::RemovePack(int index)
{
    if (index < 0 || index >= m_nPacks)
        return false;
    // A pack whose file stays would come back at the next start: it stays
    // listed. A file already gone counts as deleted.
    if (std::remove(m_apPacks[index]->GetPath().c_str()) != 0 && errno != ENOENT) {
        LogPrintf("CPackMgr::RemovePack() - Unable to delete %s\n", m_apPacks[index]->GetPath().c_str());
        return false;
    }
    m_apPacks[index]->Term();
    // The later packs move up one place to leave no gap, as the other loops expect every index
    // below m_nPacks to hold a pack. Pack indexes kept elsewhere are out of date after this.
    for (int i = index; i + 1 < m_nPacks; ++i)
        m_apPacks[i] = std::move(m_apPacks[i + 1]);
    m_apPacks[--m_nPacks].reset();
    // With packs A, B and C and C selected (2), removing A gives 1, still C. Removing A while it
    // is selected leaves 0, which is now B.
    if (m_nPacks == 0)
        m_nSelection = -1;
    else if (m_nSelection >= index && m_nSelection > 0)
        --m_nSelection;  // the removed pack's neighbour above, or the same pack moved up
    m_bDirty = true;
    return true;
}

bool CPackMgr::RemoveCurrentPicture(CPictureMgr* pack)
{
    CPicture* slot = pack ? pack->GetSlot(pack->GetCurrent()) : nullptr;
    if (!slot || !slot->IsValid())
        return false;
    // A full copy of the slot, taken before deletion, so that a failed rewrite can put the picture
    // back.
    const CPicture kept = *slot;
    const int current = pack->GetCurrent();
    pack->ReleaseThumbnail();
    // Deletion changes the table and compaction rewrites the file; only when both succeed does the
    // picture count as gone.
    if (pack->DeletePicture(current) && pack->CompactFile()) {
        m_bDirty = true;
        return true;
    }
    LogPrintf("CPackMgr::RemoveCurrentPicture() - Unable to rewrite %s\n", pack->GetPath().c_str());
    *slot = kept;
    pack->SetCurrent(current);
    return false;
}

// Ties the list to a screen's controls, which stay the screen's property, and starts again at the
// top with nothing selected. The next UpdateList draws it, as the list is marked changed.
void CPackMgr::InitList(CZubGuiMgr* controls, int x, int y, int visibleRows)
{
    m_pControls = controls;
    m_nListX = x;
    m_nListY = y;
    m_nVisibleRows = std::clamp(visibleRows, 0, kMaxPacks);
    m_nFirstRow = 0;
    m_nSelection = -1;
    m_bEnabled = true;
    m_bDirty = true;
}

// The rectangles are indexed by pack, not by row. With m_nListY 300 and m_nFirstRow 2, pack 2 is
// centred at 126 and covers 96 to 156, and pack 3 covers 166 to 226. DrawList works out its row
// centres with the same numbers, so change both together or clicks will miss the drawn rows.
void CPackMgr::LayOutRows()
{
    m_aRowRects.fill(RECT{});
    m_abRowShown.fill(false);
    for (int k = 0; k < m_nVisibleRows && m_nFirstRow + k < m_nPacks; ++k) {
        int index = m_nFirstRow + k;
        LONG rowY = m_nListY - 174 + 70 * k;
        m_aRowRects[index] = RECT{m_nListX - 180, rowY - 30, m_nListX + 180, rowY + 30};
        m_abRowShown[index] = true;
    }
}

bool CPackMgr::GetRowRect(int index, RECT& rect) const
{
    // A pack scrolled out of view has no rectangle; the caller's rect is then left as it was.
    if (index < 0 || index >= m_nPacks || !m_abRowShown[index])
        return false;
    rect = m_aRowRects[index];
    return true;
}

// All four edges count as inside; the 10 pixels between rows keep two rows from claiming one
// point. A miss returns -1 and keeps the selection.
int CPackMgr::HitTestList(int x, int y)
{
    if (!m_bEnabled)
        return -1;
    // Only rows on the screen count: cleared rectangles would catch clicks at (0, 0).
    for (int i = 0; i < m_nPacks; ++i) {
        const RECT& r = m_aRowRects[i];
        if (m_abRowShown[i] && x >= r.left && x <= r.right && y >= r.top && y <= r.bottom) {
            // Clicking the selected row again causes no redraw.
            if (m_nSelection != i)
                m_bDirty = true;
            m_nSelection = i;
            return i;
        }
    }
    return -1;
}

// Moves the list just far enough to show the selection. With 5 visible rows, first row 0 and
// selection 7, the first row becomes 3 and rows 3 to 7 show. With fewer packs than rows the upper
// limit is negative, and the outer max brings it back to 0.
void CPackMgr::ScrollToSelection()
{
    if (m_nSelection < m_nFirstRow)
        m_nFirstRow = m_nSelection < 0 ? 0 : m_nSelection;
    else if (m_nSelection > m_nFirstRow + m_nVisibleRows - 1)
        m_nFirstRow = m_nSelection - m_nVisibleRows + 1;
    // After packs went, the list is not left scrolled past its last pack
    // with empty rows where earlier packs would fit.
    m_nFirstRow = std::max(0, std::min(m_nFirstRow, m_nPacks - m_nVisibleRows));
    m_bDirty = true;
}

// The two arguments are a cursor: start both at 0 and pass them back unchanged to go on. It is
// left one past the returned picture. Packs that are invalid or switched off are passed over, so
// switching one changes the numbering GetPictureAt uses.
CPicture* CPackMgr::NextPicture(int& pack, int& slot)
{
    for (; pack < m_nPacks; ++pack, slot = 0) {
        CPictureMgr* file = m_apPacks[pack].get();
        if (!file->IsValid() || !file->IsEnabled())
            continue;
        for (; slot < PictureFile::kPackSlots; ++slot) {
            CPicture* picture = file->GetSlot(slot);
            if (picture->IsValid()) {
                ++slot;
                return picture;
            }
        }
    }
    return nullptr;
}

CPicture* CPackMgr::GetPictureAt(int n)
{
    // Each call walks again from the first pack, so n counts from 0 over the switched-on packs and
    // no position goes stale. Past the last picture the result is null.
    m_nWalkPack = m_nWalkSlot = 0;
    CPicture* picture = nullptr;
    for (int i = 0; i <= n; ++i)
        if (!(picture = NextPicture(m_nWalkPack, m_nWalkSlot)))
            return nullptr;
    return picture;
}

int CPackMgr::GetPictureCount()
{
    // Uses its own cursor, so counting leaves m_nWalkPack and m_nWalkSlot alone.
    int count = 0, pack = 0, slot = 0;
    while (NextPicture(pack, slot))
        ++count;
    return count;
}

uint32_t CPackMgr::LowestUseCount(bool bPlayableOnly)
{
    // Also the answer when no picture qualifies, so 9999 does not prove that such a picture
    // exists.
    uint32_t lowest = 9999;
    int pack = 0, slot = 0;
    while (CPicture* picture = NextPicture(pack, slot))
        if ((!bPlayableOnly || IsPlayable(*picture)) && picture->m_nUseCount < lowest)
            lowest = picture->m_nUseCount;
    return lowest;
}

uint32_t CPackMgr::GetLowestUseCount() { return LowestUseCount(false); }

// Fixes how many pictures the round may give. After Reset both numbers are 0, so GetRandomPicture
// returns null until this is called.
void CPackMgr::BeginRandomPictures()
{
    m_nRoundSize = GetPictureCount();
    m_nRoundPicks = 0;
}

// Picks only among the least used playable pictures, which spreads use evenly. With counts 2, 3
// and 2, only the first and third can come; the chosen one rises to 3, the next pick must be the
// other, and then all three are level again.
CPicture* CPackMgr::GetRandomPicture()
{
    int count = GetPictureCount();
    if (m_nRoundPicks >= m_nRoundSize || count < 1)
        return nullptr;
    // Received packs may hold pictures of other sizes: the puzzle needs 320 by 240.
    uint32_t lowest = LowestUseCount(true);
    CShuffleBag bag;
    if (!bag.Init(0, count - 1))
        return nullptr;
    // At most one draw per counted picture. Draws of another size or with a higher count are
    // skipped, so the loop ends even when nothing is playable.
    for (int draw = 0; draw < count; ++draw) {
        CPicture* picture = GetPictureAt(bag.Draw(0, false));
        if (picture && picture->IsValid() && IsPlayable(*picture) && picture->m_nUseCount <= lowest) {
            ++picture->m_nUseCount;
            ++m_nRoundPicks;
            return picture;
        }
    }
    return nullptr;
}

// Packs switched off are not searched, so a picture handed out earlier loses its pack here once
// that pack is off, and the lookups below then fail.
CPictureMgr* CPackMgr::PackOfPicture(const CPicture* picture) const
{
    for (int i = 0; i < m_nPacks; ++i)
        if (m_apPacks[i]->IsEnabled() && m_apPacks[i]->IndexOf(picture) >= 0)
            return m_apPacks[i].get();
    return nullptr;
}

bool CPackMgr::LoadPlayablePicture(CPicture* picture, CxImage& image)
{
    CPictureMgr* pack = PackOfPicture(picture);
    return pack && pack->LoadImage(picture, image, kPictureWidth, kPictureHeight);
}

bool CPackMgr::GetPackFileOfPicture(const CPicture* picture, std::string& path) const
{
    // On false the caller's path is left unchanged.
    const CPictureMgr* pack = PackOfPicture(picture);
    if (pack)
        path = pack->GetPath();
    return pack != nullptr;
}

bool CPackMgr::GetPackUniqueNameOfPicture(const CPicture* picture, std::string& name) const
{
    const CPictureMgr* pack = PackOfPicture(picture);
    if (pack)
        name = pack->GetUniqueName();
    return pack != nullptr;
}

// Packs switched off are included, unlike in NextPicture, so their counts are capped as well
// before they are switched on again.
void CPackMgr::CapUseCounts()
{
    for (int i = 0; i < m_nPacks; ++i)
        if (m_apPacks[i]->IsValid())
            m_apPacks[i]->CapUseCounts();
}
