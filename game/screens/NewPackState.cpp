// The new-pack name box (see NewPackState.h).
#include "game/screens/NewPackState.h"

#include <cstdio>

#include "game/screens/BoxCommands.h"
#include "game/shell/StateIds.h"

// Asks for a name and keeps it in a fixed global buffer. The one-line base handles the buttons and
// calls Accept with a line that is not empty, before the box closes.
char g_szNewPackName[62] = "";

namespace {
constexpr int kFrame = 28;
}  // namespace

bool ShowNewPack(bool dim)
{
    return OpenSmallBox(STATE_NEWPACK, dim);
}

bool CNewPackState::Init(int id, DWORD p1, DWORD p2, DWORD p3)
{
    return StartOneLine(id, p1, p2, p3, kFrame, kNameLimit, 0, CMD_NEW_PACK_NAMED);
}

void CNewPackState::Accept(const std::string& line)
{
    // At most 61 characters and the terminator fit; kNameLimit stays below that.
    std::snprintf(g_szNewPackName, sizeof g_szNewPackName, "%s", line.c_str());
}
