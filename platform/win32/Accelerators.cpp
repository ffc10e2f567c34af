// The registered accelerator tables and the matching of key messages.
#include "platform/win32/Accelerators.h"

#include <strings.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/win32/ProcessLifetime.h"

struct HACCEL__ {
    std::vector<ACCEL> entries;
};

namespace {
// Used as the map's order, so names that differ only in case are one key.
struct CaseLess {
    bool operator()(const std::string& a, const std::string& b) const { return strcasecmp(a.c_str(), b.c_str()) < 0; }
};

std::map<std::string, std::vector<ACCEL>, CaseLess>& Tables()
{
    return ProcessLifetime<std::map<std::string, std::vector<ACCEL>, CaseLess>>();
}

// The high bit tells that the key is down; the low one is the toggle state and is ignored here.
bool Held(int virtualKey) { return (GetKeyState(virtualKey) & 0x8000) != 0; }
}  // namespace

void RegisterAcceleratorTable(const char* name, const ACCEL* entries, size_t count)
{
    if (!name)
        return;
    // Handles loaded earlier keep the entries they copied.
    Tables()[name].assign(entries, entries + count);
}

HACCEL LoadAcceleratorsA(HINSTANCE, const char* name)
{
    if (!name)
        return nullptr;
    auto it = Tables().find(name);
    if (it == Tables().end())
        return nullptr;
    // The caller owns this object and releases it with DestroyAcceleratorTable.
    return new HACCEL__{it->second};
}

BOOL DestroyAcceleratorTable(HACCEL table)
{
    delete table;
    return TRUE;
}

int TranslateAcceleratorA(HWND hwnd, HACCEL table, const MSG* msg)
{
    if (!table || !msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return 0;
    // Built from the same bits as fVirt, so the two can be compared directly.
    BYTE held = static_cast<BYTE>((Held(VK_SHIFT) ? FSHIFT : 0) | (Held(VK_CONTROL) ? FCONTROL : 0) |
                                  (Held(VK_MENU) ? FALT : 0));
    // The first match in registration order wins.
    for (const ACCEL& entry : table->entries) {
        if (!(entry.fVirt & FVIRTKEY) || entry.key != msg->wParam)
            continue;
        // Equality, not inclusion: a Ctrl+S entry does not fire while Shift is held too.
        if ((entry.fVirt & (FSHIFT | FCONTROL | FALT)) != held)
            continue;
        PostMessageA(hwnd, WM_COMMAND, MAKELONG(entry.cmd, 1), 0);
        return 1;
    }
    return 0;
}
