// Bounded little-endian writing and reading of the play objects' blocks of
// the saved game. A stream that runs out of room fails and stays failed, so
// a chain of blocks needs one check at its end.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/win32/Win32Types.h"

class CSaveWriter {
public:
    CSaveWriter(BYTE* buffer, size_t size) : m_pPos(buffer), m_pEnd(buffer ? buffer + size : nullptr) {}

    void Put32(uint32_t value);
    void PutInt(int value) { Put32(static_cast<uint32_t>(value)); }
    void PutFlag(bool value) { Put32(value ? 1u : 0u); }
    void PutFloat(float value);
    void PutBytes(const void* data, size_t size);
    // A text into a field of size bytes, cut to size - 1 and zero-padded.
    void PutText(const char* text, size_t size);
    // Hands the rest of the buffer to a writer of the (buffer, room) kind,
    // which returns the position after what it wrote or null.
    BYTE* Position() const { return m_bFailed ? nullptr : m_pPos; }
    size_t Room() const { return m_bFailed ? 0 : static_cast<size_t>(m_pEnd - m_pPos); }
    void MoveTo(BYTE* position);

    bool Ok() const { return !m_bFailed; }

private:
    BYTE* Take(size_t size);

    BYTE* m_pPos;
    BYTE* m_pEnd;
    bool m_bFailed = false;
};

class CSaveReader {
public:
    CSaveReader(const BYTE* buffer, size_t size) : m_pPos(buffer), m_pEnd(buffer ? buffer + size : nullptr) {}

    uint32_t Get32();
    int GetInt() { return static_cast<int>(Get32()); }
    bool GetFlag() { return Get32() != 0; }
    float GetFloat();
    bool GetBytes(void* out, size_t size);
    // A text field of size bytes into out (outSize bytes), always terminated.
    bool GetText(char* out, size_t outSize, size_t size);
    const BYTE* Position() const { return m_bFailed ? nullptr : m_pPos; }
    size_t Room() const { return m_bFailed ? 0 : static_cast<size_t>(m_pEnd - m_pPos); }
    void MoveTo(const BYTE* position);
    // Marks the stream failed: a block found its contents out of range.
    void Fail() { m_bFailed = true; }

    bool Ok() const { return !m_bFailed; }

private:
    const BYTE* Take(size_t size);

    const BYTE* m_pPos;
    const BYTE* m_pEnd;
    bool m_bFailed = false;
};
