// Private-profile (ini) files: "[section]" headers and "key=value" lines.
// Section and key names compare without regard to case, values are read
// trimmed (and without enclosing quotes), the first of duplicate names wins,
// and a missing file reads as empty. Writes rewrite the whole file through
// the safe writer and keep every other line as it was.
#pragma once
#include <memory>

#include "platform/win32/Win32Types.h"

// Copies the value (or the default; null default = "") into buffer, cut to
// size - 1 characters and always terminated; returns the characters copied.
// A null section lists the section names, a null key the section's key
// names, each terminated, with one more NUL at the end (cut: size - 2).
DWORD GetPrivateProfileStringA(const char* section, const char* key, const char* defaultValue,
                               char* buffer, DWORD size, const char* fileName);
// The value's leading decimal integer (optional sign; no digits: 0), or the
// default when the key is missing.
UINT GetPrivateProfileIntA(const char* section, const char* key, INT defaultValue, const char* fileName);
// Sets key to value; a null value removes the key, a null key the whole
// section. A value with a line break is refused (it would forge other keys).
BOOL WritePrivateProfileStringA(const char* section, const char* key, const char* value, const char* fileName);

// While a batch lives, this thread's reads and writes of its file go to one
// copy of the file in memory, and Commit writes the file once, whole, through
// the safe writer: many keys saved together replace the file in one step, so
// a crash finds either all of them or none. Only Commit writes, so that its
// result is never lost: a batch that ends without it leaves the file as it
// was. A batch opened while this thread has one is a no-op.
class CProfileBatch {
public:
    explicit CProfileBatch(const char* fileName);
    ~CProfileBatch();
    CProfileBatch(const CProfileBatch&) = delete;
    CProfileBatch& operator=(const CProfileBatch&) = delete;

    // Writes what changed now; false when that write failed.
    [[nodiscard]] bool Commit();

private:
    struct CState;
    std::unique_ptr<CState> m_pState;
};
