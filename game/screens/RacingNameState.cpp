// The racing-name box (see RacingNameState.h).
#include "game/screens/RacingNameState.h"

#include <cstdio>
#include <string>

#include "game/screens/BoxCommands.h"
#include "game/screens/HighScoreEntry.h"
#include "game/shell/Commands.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/Options.h"
#include "game/shell/StateIds.h"
#include "libs/rez/ZubInfo.h"

namespace {
constexpr int kFrame = 25;
constexpr RECT kFieldRect{36, 140, 414, 163};
// The reason a name is refused, on the field's heading line after its label.
constexpr RECT kRefusalRect{160, 123, 414, 139};
constexpr int kRefusalSize = 12;
// The framework's buttons all take this control id; OK is the first.
constexpr uint32_t kOkButtonId = 1;
}  // namespace

bool ShowRacingName(bool dim)
{
    return OpenSmallBox(STATE_RACINGNAME, dim);
}

bool CRacingNameState::Init(int id, DWORD p1, DWORD p2, DWORD p3)
{
    ConfigureBox(kFrame, CMD_BOX_OK, CMD_BOX_CANCEL, CMD_BOX_OK, CMD_BOX_CANCEL);
    // Room for the longest name and its caret.
    CBoxTextField& field = AddField(kNameChars + 1, kNameChars, kFieldRect, false);
    field.Offer(g_szRacingName, kNameChars);
    field.ShowCaret(g_nGameTime);
    return Start(id, p1, p2, p3);
}

bool CRacingNameState::OnCommand(int, int commandId, LPARAM)
{
    switch (commandId) {
    case CMD_BOX_OK: {
        // Enter reaches here with OK grey: a refused name is never raced under.
        if (IsNameRefused())
            return true;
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

bool CRacingNameState::OnChar(WPARAM charCode, LPARAM flags)
{
    CTextFieldBox::OnChar(charCode, flags);
    EnableOkForName();
    return true;
}

bool CRacingNameState::CreateControls()
{
    const bool made = CTextFieldBox::CreateControls();
    EnableOkForName();
    return made;
}

// The racing table drops a name that its rule refuses, and the player's
// races would never show on the racing board. An empty name races as the
// default name, which the rule takes.
bool CRacingNameState::IsNameRefused() const
{
    const std::string name = m_aFields[0].GetText();
    return !name.empty() && !IsAcceptedName(name.c_str());
}

void CRacingNameState::DrawFields()
{
    CTextFieldBox::DrawFields();
    DrawFrameNotice(kRefusalRect, IsNameRefused() ? GetNameRefusedText() : std::string(), kRefusalSize);
}

void CRacingNameState::EnableOkForName()
{
    if (IsNameRefused())
        m_Controls.DisableControl(kOkButtonId);
    else
        m_Controls.EnableControl(kOkButtonId);
}
