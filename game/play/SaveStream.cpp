// Bounded little-endian writing and reading of the saved game's play blocks.
#include "game/play/SaveStream.h"

#include <cstring>

#include "libs/core/ByteOrder.h"

// Moves a position through a caller's buffer, which the streams never own, and stores numbers in
// little-endian order whatever the machine's own. Each put or get first asks Take for its bytes;
// Take either advances past all of them or marks the stream failed without moving. After a failure
// later calls do nothing and Position gives null, so a caller may run a whole chain and ask Ok
// once.
BYTE* CSaveWriter::Take(size_t size)
{
    if (m_bFailed || !m_pPos || static_cast<size_t>(m_pEnd - m_pPos) < size) {
        m_bFailed = true;
        return nullptr;
    }
    BYTE* p = m_pPos;
    m_pPos += size;
    return p;
}

void CSaveWriter::Put32(uint32_t value)
{
    if (BYTE* p = Take(4))
        WriteLe32(p, value);
}

void CSaveWriter::PutFloat(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    Put32(bits);
}

void CSaveWriter::PutBytes(const void* data, size_t size)
{
    if (BYTE* p = Take(size))
        std::memcpy(p, data, size);
}

void CSaveWriter::PutText(const char* text, size_t size)
{
    BYTE* p = Take(size);
    if (!p || size == 0)
        return;
    std::memset(p, 0, size);
    if (text)
        std::memcpy(p, text, strnlen(text, size - 1));
}

void CSaveWriter::MoveTo(BYTE* position)
{
    // Moves forward only, within the buffer. Null fails the stream, so the result of a block
    // writer that gave up can be passed straight in.
    if (!position || position < m_pPos || position > m_pEnd)
        m_bFailed = true;
    else
        m_pPos = position;
}

const BYTE* CSaveReader::Take(size_t size)
{
    if (m_bFailed || !m_pPos || static_cast<size_t>(m_pEnd - m_pPos) < size) {
        m_bFailed = true;
        return nullptr;
    }
    const BYTE* p = m_pPos;
    m_pPos += size;
    return p;
}

uint32_t CSaveReader::Get32()
{
    const BYTE* p = Take(4);
    // A failed read gives 0, just like a stored 0; only Ok tells them apart.
    return p ? ReadLe32(p) : 0;
}

float CSaveReader::GetFloat()
{
    uint32_t bits = Get32();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

bool CSaveReader::GetBytes(void* out, size_t size)
{
    const BYTE* p = Take(size);
    if (!p)
        return false;
    std::memcpy(out, p, size);
    return true;
}

bool CSaveReader::GetText(char* out, size_t outSize, size_t size)
{
    const BYTE* p = Take(size);
    if (!p || outSize == 0)
        return false;
    size_t n = strnlen(reinterpret_cast<const char*>(p), size);
    // A long text is cut to fit out, yet the stream has already passed the whole field, so the
    // next read stays aligned.
    if (n >= outSize)
        n = outSize - 1;
    std::memcpy(out, p, n);
    out[n] = '\0';
    return true;
}

void CSaveReader::MoveTo(const BYTE* position)
{
    if (!position || position < m_pPos || position > m_pEnd)
        m_bFailed = true;
    else
        m_pPos = position;
}
