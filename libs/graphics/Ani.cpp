// Parser of the animation item (see Ani.h).
#include "libs/graphics/Ani.h"

#include <algorithm>
#include <cstring>

#include "libs/core/ByteOrder.h"

namespace {
// Turns the unsigned 16-bit value into a signed one: bytes FF FF give -1.
int16_t ReadI16(const BYTE* p) { return static_cast<int16_t>(ReadLe16(p)); }

// Any byte at or below '!' or at or above 0x80 separates names.
bool IsNameByte(BYTE c) { return c > 0x21 && c < 0x80; }
}  // namespace

void CAni::Clear()
{
    m_Frames.clear();
    m_sImageSetName.clear();
    m_nTotalDuration = 0;
}

// Reads flags at offset 8, the frame count at 12 and the name length at 16; the name starts at 32
// and the frame records follow it.
bool CAni::Load(const SoundLookup& lookup, const BYTE* pData, size_t nSize, DWORD dwFlags)
{
    Clear();
    if (!pData || nSize < kHeaderSize) return false;
    m_dwFlags = ReadLe32(pData + 8) | dwFlags;
    const int32_t nFrames = static_cast<int32_t>(ReadLe32(pData + 12));
    const uint32_t nNameLen = ReadLe32(pData + 16);
    // Compared by subtraction, which cannot wrap after the size check above, whereas a sum with a
    // huge length could.
    if (nNameLen > nSize - kHeaderSize) return false;
    m_sImageSetName.assign(reinterpret_cast<const char*>(pData + kHeaderSize), nNameLen);
    // An item without frames is valid and keeps its flags and image set name.
    if (nFrames < 1) return true;

    size_t pos = kHeaderSize + nNameLen;
    // Each record takes at least 20 bytes, which bounds the count up front.
    if (static_cast<uint64_t>(nFrames) > (nSize - pos) / kRecordSize) {
        Clear();
        return false;
    }
    m_Frames.resize(static_cast<size_t>(nFrames));
    for (CAniFrame& f : m_Frames) {
        // Checked again for each record, because sound lists take space that the count check did
        // not allow for.
        if (nSize - pos < kRecordSize) {
            Clear();
            return false;
        }
        const BYTE* p = pData + pos;
        f.m_nFlags = ReadI16(p);
        f.m_nImageOp = ReadI16(p + 2);
        f.m_nAdvance = static_cast<uint16_t>(ReadI16(p + 4));
        f.m_nPositionOp = ReadI16(p + 6);
        f.m_nParam = ReadI16(p + 8);
        f.m_nDuration = ReadI16(p + 10);
        f.m_nValue = ReadI16(p + 12);
        f.m_nDx = ReadI16(p + 14);
        f.m_nDy = ReadI16(p + 16);
        f.m_nReserved = ReadI16(p + 18);
        pos += kRecordSize;

        if (f.m_nFlags & ANIF_SOUNDS) {
            const BYTE* list = pData + pos;
            // The list must end in a NUL within the item; the search never goes past nSize.
            const void* end = std::memchr(list, 0, nSize - pos);
            if (!end) {
                Clear();
                return false;
            }
            const size_t len = static_cast<const BYTE*>(end) - list;
            for (size_t i = 0; i < len;) {
                while (i < len && !IsNameByte(list[i])) ++i;
                const size_t start = i;
                while (i < len && IsNameByte(list[i])) ++i;
                if (i > start) {
                    // A longer name is cut to 127 bytes, but i already stands behind all of it, so
                    // the rest is not taken for another name.
                    const std::string name(reinterpret_cast<const char*>(list + start),
                                           std::min(i - start, kMaxSoundName));
                    // Names that are not found still add an entry, so the list keeps one per name,
                    // in order.
                    f.m_Sounds.push_back(lookup ? lookup(name) : nullptr);
                }
            }
            // Steps over the list and its NUL to the next record.
            pos += len + 1;
        }

        // Adds up milliseconds: a duration of 3 counts 66 with ANIF_UPDATES and 3 without, and
        // anything below 1 counts as one update of 22.
        if (f.m_nDuration < 1)
            m_nTotalDuration += kMsPerUpdate;
        else if (f.m_nFlags & ANIF_UPDATES)
            m_nTotalDuration += f.m_nDuration * kMsPerUpdate;
        else
            m_nTotalDuration += f.m_nDuration;
    }
    return true;
}
