/*
 * Serves archive reads from a borrowed memory image, which Close forgets but does not free.
 */
#include "libs/rez/RezFile.h"

#include <cstring>

bool CRezMemFile::Open(const void* base, size_t size)
{
    if (!base)
        return false;
    m_pBase = static_cast<const uint8_t*>(base);
    m_nSize = size;
    return true;
}

size_t CRezMemFile::Read(uint64_t offset, uint64_t position, size_t count, void* buffer) const
{
    // The offset is tested first so that m_nSize - offset cannot wrap; position equal to the
    // remainder passes and copies 0 bytes.
    if (!m_pBase || !buffer || offset > m_nSize || position > m_nSize - offset)
        return 0;
    uint64_t start = offset + position;
    uint64_t left = m_nSize - start;
    size_t copied = count < left ? count : static_cast<size_t>(left);
    std::memcpy(buffer, m_pBase + start, copied);
    return copied;
}

bool CRezMemFile::Close()
{
    bool wasOpen = m_pBase != nullptr;
    m_pBase = nullptr;
    m_nSize = 0;
    return wasOpen;
}
