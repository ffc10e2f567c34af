/*
 * Decodes a directory block front to back, handing each entry to the visitor as soon as it has
 * been checked. A bounded cursor does all the reading and refuses any step past the end. Damage
 * further on is found only after earlier entries were visited, so a false result does not undo
 * them. Names are views into the block and last only as long as it does.
 */
#include "libs/rez/RezDirBlock.h"

#include <cstring>

#include "libs/rez/RezFormat.h"

namespace {
class CBlockCursor {
public:
    CBlockCursor(const uint8_t* data, size_t size) : m_pData(data), m_nSize(size) {}
    bool AtEnd() const { return m_nPos == m_nSize; }
    bool U32(uint32_t& value)
    {
        // m_nPos never exceeds m_nSize, so this subtraction cannot wrap; adding 4 to the position
        // instead could.
        if (m_nSize - m_nPos < 4)
            return false;
        value = ReadLe32(m_pData + m_nPos);
        m_nPos += 4;
        return true;
    }
    // A NUL-terminated text inside the block.
    bool Text(std::string_view& text)
    {
        const void* end = std::memchr(m_pData + m_nPos, 0, m_nSize - m_nPos);
        if (!end)
            return false;
        size_t length = static_cast<const uint8_t*>(end) - (m_pData + m_nPos);
        text = std::string_view(reinterpret_cast<const char*>(m_pData + m_nPos), length);
        m_nPos += length + 1;
        return true;
    }
    bool Skip(uint64_t count)
    {
        if (count > m_nSize - m_nPos)
            return false;
        m_nPos += static_cast<size_t>(count);
        return true;
    }

private:
    const uint8_t* m_pData;
    size_t m_nSize;
    size_t m_nPos = 0;
};

bool GoodName(std::string_view name) { return !name.empty() && name.size() <= RezFormat::kMaxNameLength; }
}  // namespace

bool WalkRezDirBlock(const uint8_t* block, size_t size, const std::function<bool(const SRezEntry&)>& visit)
{
    CBlockCursor cursor(block, size);
    while (!cursor.AtEnd()) {
        uint32_t kind = 0;
        SRezEntry entry;
        if (!cursor.U32(kind) || !cursor.U32(entry.m_nOffset) || !cursor.U32(entry.m_nSize) ||
            !cursor.U32(entry.m_nTime))
            return false;
        if (kind == RezFormat::kEntryDir) {
            entry.m_bDir = true;
            if (!cursor.Text(entry.m_sName))
                return false;
        } else if (kind == RezFormat::kEntryItem) {
            uint32_t id = 0, keys = 0;
            std::string_view description;
            // The key count is widened before multiplying: 0x40000000 keys times 4 would wrap to 0
            // in 32 bits and pass Skip. An item named "A" with no description and one key takes 16
            // + 12 + 2 + 1 + 4 = 35 bytes.
            if (!cursor.U32(id) || !cursor.U32(entry.m_nType) || !cursor.U32(keys) || !cursor.Text(entry.m_sName) ||
                !cursor.Text(description) || !cursor.Skip(uint64_t{keys} * 4))
                return false;
        } else {
            return false;
        }
        if (!GoodName(entry.m_sName) || !visit(entry))
            return false;
    }
    return true;
}
