// Typed codes: letters typed in a quick row that post a command to the main
// window, such as the jump back to the title screen or the debug keys. The
// play screen feeds it every key and saves whether a code was used.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/win32/Win32Types.h"

class CCheatCodes {
public:
    static constexpr int kMaxCodes = 32;
    static constexpr size_t kCodeSize = 32;
    static constexpr size_t kTypedSize = 256;
    // Flag bit 0: using the code does not count as cheating.
    static constexpr uint32_t kNotCheating = 1;
    // Longer pauses between keys start the typing over.
    static constexpr DWORD kKeyPauseMs = 1500;

    // Commands go to window (the main window).
    void Init(HWND window);
    void Reset();
    // Cut to 31 characters; ignored once 32 codes exist.
    void Add(const char* code, int command, uint32_t flags);
    void AddDefaultCodes();
    void OnKey(WPARAM virtualKey);

    // The play screen's block: the cheat-used flag as a 32-bit little-endian
    // value (non-zero means used). Each returns the position after it, or
    // null when the buffer is missing or has less than 4 bytes of room.
    uint8_t* Save(uint8_t* buffer, size_t room) const;
    const uint8_t* Load(const uint8_t* buffer, size_t room);

    bool WasCheatUsed() const { return m_bCheatUsed; }
    int GetCodeCount() const { return m_nCodes; }

private:
    struct CCode {
        char m_szCode[kCodeSize];
        int m_nCommand;
        uint32_t m_nFlags;
    };
    void ClearTyped();
    void MatchTyped();

    HWND m_hWindow = nullptr;
    CCode m_aCodes[kMaxCodes] = {};
    char m_szTyped[kTypedSize] = {};
    size_t m_nTyped = 0;
    DWORD m_nLastKeyTime = 0;
    bool m_bCheatUsed = false;
    int m_nCodes = 0;
};

extern CCheatCodes g_PlayCheatCodes;
