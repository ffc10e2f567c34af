// The new-pack name box (see NewPackState.h).
#include "game/screens/NewPackState.h"

#include <cstdio>
#include <string>

#include "game/play/SoundCues.h"
#include "game/screens/BoxCommands.h"
#include "game/shell/Commands.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/StateIds.h"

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
    ConfigureBox(kFrame, CMD_BOX_OK, CMD_BOX_CANCEL, CMD_BOX_OK, CMD_BOX_CANCEL);
    AddField(kNameLimit + 1, kNameLimit, RECT{36, 140, 414, 163}, false).ShowCaret(g_nGameTime);
    return Start(id, p1, p2, p3);
}

bool CNewPackState::OnCommand(int, int commandId, LPARAM)
{
    switch (commandId) {
    case CMD_BOX_OK: {
        m_aFields[0].RemoveCaret(g_nGameTime);
        const std::string name = m_aFields[0].GetText();
        if (name.empty()) {
            // Nothing to name the pack with: the box stays for a name.
            PlayBadClickSound();
            return true;
        }
        RemoveCarets();
        std::snprintf(g_szNewPackName, sizeof g_szNewPackName, "%s", name.c_str());
        CloseWith(commandId, CMD_NEW_PACK_NAMED, 0);
        return true;
    }
    case CMD_BOX_CANCEL:
        RemoveCarets();
        Close(commandId);
        return true;
    case CMD_PASTE:
        Paste(kNameLimit);
        return true;
    default:
        return false;
    }
}
