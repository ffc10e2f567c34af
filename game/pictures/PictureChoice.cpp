// Choosing a picture: the random least-used picture of a size, the use
// counts, the most-used picture that gives way in a full file, and the
// thumbnail of a file's first picture.
#include "game/pictures/PictureMgr.h"

#include "game/pictures/PictureFit.h"

#include "libs/core/LogFile.h"
#include "libs/core/RandomRange.h"

// Chooses pictures by size and use count, and decodes them. GetRandomPicture raises the count of
// the slot it hands out, so later picks move on to less used pictures, while MakeRoom reads the
// same counts from the other end and empties a most-used slot. Both go through IsCandidate, which
// compares the size stored in the slot, not the decoded one. GetThumbnail builds on LoadImage and
// keeps its result until ReleaseThumbnail.
bool CPictureMgr::IsCandidate(const CPicture& slot, int width, int height) const
{
    return slot.IsValid() && slot.m_nWidth == static_cast<uint32_t>(width) && slot.m_nHeight == static_cast<uint32_t>(height);
}

CPicture* CPictureMgr::GetRandomPicture(int width, int height)
{
    const int count = GetSlotCount();
    LogPrintf("CPictureMgr::GetRandomPicture() - Find lowest use count (max index = %lu)\n", static_cast<unsigned long>(count - 1));
    // Counts are stored in 16 bits, so 99999 lies above what a file can hold.
    uint32_t lowest = 99999;
    for (int i = 0; i < count; ++i)
        if (IsCandidate(m_Slots[i], width, height) && m_Slots[i].m_nUseCount < lowest)
            lowest = m_Slots[i].m_nUseCount;
    // The last pick is passed over even when it alone has the lowest count. With two candidates
    // used 1 and 2 times and the first of them picked last, neither fits, and only the loop for
    // the first valid picture finds one.
    auto fits = [&](int i) {
        return i != m_nLastPick && IsCandidate(m_Slots[i], width, height) && m_Slots[i].m_nUseCount <= lowest;
    };

    int taken = -1;
    LogPrintf("CPictureMgr::GetRandomPicture() - Try to find a random index with same use count\n");
    // Random probing can miss a lone fitting slot among 1000, so the number of tries is bounded
    // and a full scan follows.
    for (int tries = 0; tries < 999 && taken < 0; ++tries) {
        int i = RandomRange(0, count - 1);
        if (fits(i))
            taken = i;
    }
    if (taken < 0) {
        LogPrintf("CPictureMgr::GetRandomPicture() - Pick a spot and keep looking\n");
        int start = RandomRange(0, count - 1);
        // The scan wraps round the table: in a pack of 36 slots a start at 34 visits 34, 35, 0, 1
        // and so on, each slot once.
        for (int step = 0; step < count && taken < 0; ++step)
            if (fits((start + step) % count))
                taken = (start + step) % count;
    }
    if (taken < 0) {
        LogPrintf("CPictureMgr::GetRandomPicture() - Pick the first valid picture\n");
        for (int i = 0; i < count && taken < 0; ++i)
            if (IsCandidate(m_Slots[i], width, height))
                taken = i;
    }
    if (taken < 0) {
        LogPrintf("CPictureMgr::GetRandomPicture() - Didn't find a random picture\n");
        return nullptr;
    }
    ++m_Slots[taken].m_nUseCount;
    m_nLastPick = taken;
    return &m_Slots[taken];
}

uint32_t CPictureMgr::GetHighestUseCount(int width, int height) const
{
    uint32_t highest = 0;
    for (int i = 0; i < GetSlotCount(); ++i)
        if (IsCandidate(m_Slots[i], width, height) && m_Slots[i].m_nUseCount > highest)
            highest = m_Slots[i].m_nUseCount;
    return highest;
}

bool CPictureMgr::MakeRoom(int width, int height)
{
    uint32_t highest = GetHighestUseCount(width, height);
    // A highest count of 0 means no picture of this size or none used yet; a picture that was
    // never used does not give way.
    if (highest == 0)
        return false;
    for (int i = 0; i < GetSlotCount(); ++i) {
        if (IsCandidate(m_Slots[i], width, height) && m_Slots[i].m_nUseCount == highest) {
            m_Slots[i].Clear();
            return true;
        }
    }
    return false;
}

void CPictureMgr::ResetUseCounts()
{
    for (int i = 0; i < GetSlotCount(); ++i)
        if (m_Slots[i].IsValid())
            m_Slots[i].m_nUseCount = 0;
}

void CPictureMgr::CapUseCounts()
{
    // Counts of 0 and 1 stay and a 7 becomes 1, so unused pictures still come first and the used
    // ones are level again.
    for (int i = 0; i < GetSlotCount(); ++i)
        if (m_Slots[i].IsValid() && m_Slots[i].m_nUseCount >= 2)
            m_Slots[i].m_nUseCount = 1;
}

bool CPictureMgr::LoadImage(CPicture* slot, CxImage& image, long width, long height)
{
    if (IndexOf(slot) < 0 || !slot->IsValid())
        return false;
    bool bWasLoaded = slot->HasData();
    if (!slot->LoadDataFromFile(m_sPath))
        return false;
    // The record's size caps the decoder, so that bytes holding a far larger
    // picture cost only their header.
    bool ok = DecodePictureBytes(slot->GetData().data(), slot->m_nSize, slot->m_nType,
                                 static_cast<long>(slot->m_nWidth), static_cast<long>(slot->m_nHeight), image);
    // Bytes read just for this call are dropped again; bytes the caller had loaded before stay.
    if (!bWasLoaded)
        slot->FreeData();
    // A record may claim any size; what counts is what decodes.
    if (ok && width > 0 && (image.GetWidth() != static_cast<DWORD>(width) || image.GetHeight() != static_cast<DWORD>(height)))
        ok = false;
    if (ok && image.GetBpp() < 24)
        ok = image.IncreaseBpp(24);
    if (!ok)
        image.Destroy();
    return ok;
}

const CxImage* CPictureMgr::GetThumbnail()
{
    if (m_bThumbnail)
        return &m_Thumbnail;
    if (!m_bValid)
        return nullptr;
    for (int i = 0; i < GetSlotCount(); ++i) {
        if (!m_Slots[i].IsValid())
            continue;
        CxImage picture;
        // Only the first valid slot is tried: if it does not decode, the answer is null, and since
        // m_bThumbnail stays false the next call tries again.
        if (!LoadImage(&m_Slots[i], picture) || !picture.Resample(80, 60, CXIMAGE_RESAMPLE_NEAREST, &m_Thumbnail))
            return nullptr;
        m_bThumbnail = true;
        return &m_Thumbnail;
    }
    return nullptr;
}

void CPictureMgr::ReleaseThumbnail()
{
    m_Thumbnail.Destroy();
    m_bThumbnail = false;
}
