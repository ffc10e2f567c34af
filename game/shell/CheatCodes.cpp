// The typed codes (see CheatCodes.h).
#include "game/shell/CheatCodes.h"

#include <cstring>

#include "libs/core/ByteOrder.h"
#include "platform/win32/Clock.h"
#include "platform/win32/Messages.h"

CCheatCodes g_PlayCheatCodes;

namespace {
// Digits, capital letters and the few signs between them.
constexpr WPARAM kFirstCodeKey = 48;
// In this range the virtual-key codes of digits and letters equal their ASCII capitals, so OnKey
// can store a key as a character as it is.
constexpr WPARAM kLastCodeKey = 90;
// A buffer this full starts over, so that it never overflows.
constexpr size_t kMaxTyped = 201;
// Shorter buffers are not compared.
constexpr size_t kMinMatch = 5;

constexpr int kCmdSkipToTitle = 40001;
constexpr int kCmdDebugKeys = 42039;
constexpr int kCmdPlayCheatA = 43019;
constexpr int kCmdPlayCheatB = 43020;
constexpr int kCmdPlayCheatC = 42192;
}  // namespace

// Reset comes first because Add appends: without it a second Init would put the default codes in
// the table twice.
void CCheatCodes::Init(HWND window)
{
    Reset();
    m_hWindow = window;
    AddDefaultCodes();
}

void CCheatCodes::Reset()
{
    std::memset(m_aCodes, 0, sizeof m_aCodes);
    m_nCodes = 0;
    ClearTyped();
    m_nLastKeyTime = 0;
    m_bCheatUsed = false;
}

void CCheatCodes::Add(const char* code, int command, uint32_t flags)
{
    // A null code or a full table leaves the list as it was, and the caller gets no sign of it.
    if (!code || m_nCodes >= kMaxCodes)
        return;
    CCode& entry = m_aCodes[m_nCodes++];
    std::strncpy(entry.m_szCode, code, kCodeSize - 1);
    entry.m_szCode[kCodeSize - 1] = '\0';
    entry.m_nCommand = command;
    entry.m_nFlags = flags;
}

void CCheatCodes::AddDefaultCodes()
{
    Add("WANDREK", kCmdSkipToTitle, kNotCheating);
    Add("BOLTARN", kCmdSkipToTitle, kNotCheating);
    Add("MURKQUESTA", kCmdDebugKeys, 0);
    Add("DROVELANT", kCmdPlayCheatA, 0);
    Add("YESTRUMBO", kCmdPlayCheatB, 0);
    Add("CALMFIZZ", kCmdPlayCheatC, 0);
}

void CCheatCodes::ClearTyped()
{
    m_szTyped[0] = '\0';
    m_nTyped = 0;
}

void CCheatCodes::OnKey(WPARAM virtualKey)
{
    if (virtualKey < kFirstCodeKey || virtualKey > kLastCodeKey) {
        ClearTyped();
        return;
    }
    const DWORD now = GetTickCount();
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFF00 to 0x100 it
    // gives 512 ms, so the typing goes on.
    if (now - m_nLastKeyTime > kKeyPauseMs || m_nTyped >= kMaxTyped)
        ClearTyped();
    m_nLastKeyTime = now;
    m_szTyped[m_nTyped++] = static_cast<char>(virtualKey);
    m_szTyped[m_nTyped] = '\0';
    if (m_nTyped >= kMinMatch)
        MatchTyped();
}

// The whole buffer must equal a code, not just its end: "XBOLTARN" matches nothing until a pause
// or a key outside the range clears it.
void CCheatCodes::MatchTyped()
{
    for (int i = 0; i < m_nCodes; ++i) {
        const CCode& code = m_aCodes[i];
        if (code.m_nCommand < 1 || std::strcmp(code.m_szCode, m_szTyped) != 0)
            continue;
        // Posted rather than sent, so the command runs later from the message queue and not inside
        // OnKey.
        PostMessageA(m_hWindow, WM_COMMAND, static_cast<WPARAM>(code.m_nCommand), 0);
        if (!(code.m_nFlags & kNotCheating))
            m_bCheatUsed = true;
        ClearTyped();
        return;
    }
}

uint8_t* CCheatCodes::Save(uint8_t* buffer, size_t room) const
{
    if (!buffer || room < 4)
        return nullptr;
    WriteLe32(buffer, m_bCheatUsed ? 1u : 0u);
    return buffer + 4;
}

// Replaces the flag even when it was already set; a null result leaves it unchanged.
const uint8_t* CCheatCodes::Load(const uint8_t* buffer, size_t room)
{
    if (!buffer || room < 4)
        return nullptr;
    m_bCheatUsed = ReadLe32(buffer) != 0;
    return buffer + 4;
}
