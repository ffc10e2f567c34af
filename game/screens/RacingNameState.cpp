// The racing-name box (see RacingNameState.h).
#include "game/screens/RacingNameState.h"

#include <cstdio>
#include <string>

#include "game/screens/BoxCommands.h"
#include "game/shell/Commands.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/Options.h"
#include "game/shell/StateIds.h"
#include "libs/rez/ZubInfo.h"

namespace {
constexpr int kFrame = 25;
}  // namespace

bool ShowRacingName(bool dim)
{
    return OpenSmallBox(STATE_RACINGNAME, dim);
}

bool CRacingNameState::Init(int id, DWORD p1, DWORD p2, DWORD p3)
{
    ConfigureBox(kFrame, CMD_BOX_OK, CMD_BOX_CANCEL, CMD_BOX_OK, CMD_BOX_CANCEL);
    // Room for the longest name and its caret.
    CBoxTextField& field = AddField(kNameChars + 1, kNameChars, RECT{36, 140, 414, 163}, false);
    field.Offer(g_szRacingName, kNameChars);
    field.ShowCaret(g_nGameTime);
    return Start(id, p1, p2, p3);
}

bool CRacingNameState::OnCommand(int, int commandId, LPARAM)
{
    switch (commandId) {
    case CMD_BOX_OK: {
        RemoveCarets();
        std::string name = m_aFields[0].GetText();
        if (name.empty())
            name = GetText("ZUS_DEFAULT_RACING_NAME", "Player");
        std::snprintf(g_szRacingName, sizeof g_szRacingName, "%.*s", static_cast<int>(kNameChars), name.c_str());
        MarkSettingsChanged();
        g_nGameMode = GM_RACING;
        CloseWith(commandId, CMD_RACING_NAME_DONE, 0);
        return true;
    }
    case CMD_BOX_CANCEL:
        RemoveCarets();
        Close(commandId);
        return true;
    default:
        return false;
    }
}
