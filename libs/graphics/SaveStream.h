// The byte stream that sprites, their logic records and animation players
// are saved to and loaded from, in four passes (modes): prepare turns links
// into unique ids, save writes, load reads, resolve turns ids back into
// links. A load first runs a check pass that reads every record as the load
// would, into scratch copies, so that a stream that would fail half-way
// changes nothing. Numbers are 32-bit little-endian words; a name is a
// 128-byte field holding a NUL-terminated text padded with zero bytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32/Win32Types.h"

enum ESaveLoadMode {
    SAVELOAD_PREPARE = 3,
    SAVELOAD_SAVE = 4,
    SAVELOAD_LOAD = 7,
    SAVELOAD_RESOLVE = 8,
    // Reads a record as a load would and says whether it would load, changing nothing.
    SAVELOAD_CHECK = 9,
};

class CSaveStream {
public:
    static constexpr size_t kNameSize = 128;

    virtual ~CSaveStream() = default;
    // False when the count could not be read whole or written whole.
    virtual bool Read(void* buffer, size_t count) = 0;
    virtual bool Write(const void* buffer, size_t count) = 0;
    // How many bytes are left to read, so a stored size larger than that is refused unread.
    virtual size_t Remaining() const = 0;
};

// A stream over bytes in memory: writes append, reads go from the start.
class CMemorySaveStream : public CSaveStream {
public:
    CMemorySaveStream() = default;
    explicit CMemorySaveStream(std::vector<uint8_t> bytes) : m_Bytes(std::move(bytes)) {}

    bool Read(void* buffer, size_t count) override;
    bool Write(const void* buffer, size_t count) override;
    size_t Remaining() const override { return m_Bytes.size() - m_nReadAt; }
    const std::vector<uint8_t>& GetBytes() const { return m_Bytes; }

private:
    std::vector<uint8_t> m_Bytes;
    size_t m_nReadAt = 0;
};

// Reads through to another stream and keeps what it read, so that the same
// bytes can be read again.
class CRecordingReadStream : public CSaveStream {
public:
    explicit CRecordingReadStream(CSaveStream& source) : m_Source(source) {}

    bool Read(void* buffer, size_t count) override;
    bool Write(const void*, size_t) override { return false; }
    size_t Remaining() const override { return m_Source.Remaining(); }
    std::vector<uint8_t> TakeBytes() { return std::move(m_Bytes); }

private:
    CSaveStream& m_Source;
    std::vector<uint8_t> m_Bytes;
};

// One record's fields, listed once for both directions: each call writes
// the field when saving and reads it back when loading. The first failure
// sticks, and later calls do nothing.
class CSaveFields {
public:
    CSaveFields(CSaveStream& stream, bool loading) : m_Stream(stream), m_bLoading(loading) {}

    template <class T>
    void Word(T& value)
    {
        uint32_t word = static_cast<uint32_t>(value);
        RawWord(word);
        if (m_bLoading && m_bOk) value = static_cast<T>(static_cast<int32_t>(word));
    }
    void Flag(bool& value);
    void Float(float& value);
    void Rect(RECT& rect);
    // A name must fit its field with a NUL, both ways: a longer one fails a
    // save, a field without a NUL fails a load.
    void Name(std::string& name);
    // Byte counts above what the stream holds fail a load before allocating.
    void Bytes(uint8_t* data, size_t count);
    bool Fits(size_t count) const { return !m_bLoading || count <= m_Stream.Remaining(); }

    bool IsLoading() const { return m_bLoading; }
    bool IsOk() const { return m_bOk; }
    void Fail() { m_bOk = false; }

private:
    void RawWord(uint32_t& word);

    CSaveStream& m_Stream;
    bool m_bLoading;
    bool m_bOk = true;
};

// An object a logic record owns that carries its own state through the
// passes (its second operation after the destructor). In the check pass it
// reads its part as a load would and must not change itself.
class ISaveLoadable {
public:
    virtual ~ISaveLoadable() = default;
    virtual bool SaveLoad(CSaveStream& stream, int mode, intptr_t argA, intptr_t argB) = 0;
};
