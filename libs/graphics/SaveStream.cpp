// The sprite save stream (see SaveStream.h).
#include "libs/graphics/SaveStream.h"

#include <cstring>

#include "libs/core/ByteOrder.h"

// Moves records between memory and byte streams, with the same field calls serving both
// directions. The field helpers go through RawWord or straight to the stream, whose result lands
// in m_bOk. Once that is false the stream is left alone and later fields keep the values they
// held.
bool CMemorySaveStream::Read(void* buffer, size_t count)
{
    // A read that is too long takes nothing, so the read position stays put.
    if (count > Remaining()) return false;
    if (count > 0) std::memcpy(buffer, m_Bytes.data() + m_nReadAt, count);
    m_nReadAt += count;
    return true;
}

bool CMemorySaveStream::Write(const void* buffer, size_t count)
{
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    m_Bytes.insert(m_Bytes.end(), bytes, bytes + count);
    return true;
}

bool CRecordingReadStream::Read(void* buffer, size_t count)
{
    // Bytes are kept after a successful read, so a failed one adds nothing to the recording.
    if (!m_Source.Read(buffer, count)) return false;
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    m_Bytes.insert(m_Bytes.end(), bytes, bytes + count);
    return true;
}

void CSaveFields::RawWord(uint32_t& word)
{
    uint8_t bytes[4];
    if (!m_bOk) return;
    if (m_bLoading) {
        m_bOk = m_Stream.Read(bytes, 4);
        if (m_bOk) word = ReadLe32(bytes);
    } else {
        WriteLe32(bytes, word);
        m_bOk = m_Stream.Write(bytes, 4);
    }
}

void CSaveFields::Flag(bool& value)
{
    uint32_t word = value ? 1 : 0;
    RawWord(word);
    // Saving writes 1 or 0, but any non-zero word loads as true.
    if (m_bLoading && m_bOk) value = word != 0;
}

void CSaveFields::Float(float& value)
{
    uint32_t word = 0;
    // Copies the bit pattern, so no rounding happens on the way.
    std::memcpy(&word, &value, 4);
    RawWord(word);
    if (m_bLoading && m_bOk) std::memcpy(&value, &word, 4);
}

void CSaveFields::Rect(RECT& rect)
{
    Word(rect.left);
    Word(rect.top);
    Word(rect.right);
    Word(rect.bottom);
}

void CSaveFields::Name(std::string& name)
{
    char field[CSaveStream::kNameSize] = {};
    if (!m_bOk) return;
    if (m_bLoading) {
        m_bOk = m_Stream.Read(field, sizeof field) && strnlen(field, sizeof field) < sizeof field;
        if (m_bOk) name.assign(field);
        return;
    }
    // The longest name is 127 bytes. An inner NUL is refused because loading would cut the name
    // there.
    if (name.size() >= sizeof field || name.find('\0') != std::string::npos) {
        m_bOk = false;
        return;
    }
    std::memcpy(field, name.data(), name.size());
    m_bOk = m_Stream.Write(field, sizeof field);
}

void CSaveFields::Bytes(uint8_t* data, size_t count)
{
    if (!m_bOk || count == 0) return;
    if (!Fits(count)) {
        m_bOk = false;
        return;
    }
    m_bOk = m_bLoading ? m_Stream.Read(data, count) : m_Stream.Write(data, count);
}
