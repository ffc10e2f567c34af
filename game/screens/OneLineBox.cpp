// The one-line boxes' shared behaviour (see OneLineBox.h).
#include "game/screens/OneLineBox.h"

#include "game/play/SoundCues.h"
#include "game/shell/Commands.h"
#include "game/shell/GameGlobals.h"

// Sets up one text field and handles its OK, Cancel and paste commands. StartOneLine stores the
// limit and the result command that OnCommand uses later, so a derived box calls it from its Init.
bool COneLineBox::StartOneLine(int id, DWORD p1, DWORD p2, DWORD p3, int frame, size_t limit, size_t shownTail,
                               int resultCommand)
{
    m_nLimit = limit;
    m_nResultCommand = resultCommand;
    ConfigureBox(frame, CMD_BOX_OK, CMD_BOX_CANCEL, CMD_BOX_OK, CMD_BOX_CANCEL);
    // The extra character leaves room for the caret: a limit of 59 makes a field of 60.
    CBoxTextField& field = AddField(limit + 1, limit, RECT{36, 140, 414, 163}, false);
    field.ShowTail(shownTail);
    field.ShowCaret(g_nGameTime);
    return Start(id, p1, p2, p3);
}

bool COneLineBox::OnCommand(int, int commandId, LPARAM)
{
    switch (commandId) {
    case CMD_BOX_OK: {
        // The caret is part of the field's text, so it goes before the text is read; otherwise an
        // empty line would not look empty.
        m_aFields[0].RemoveCaret(g_nGameTime);
        const std::string line = m_aFields[0].GetText();
        if (line.empty()) {
            // Nothing to go on: the box stays, its caret blinks back.
            PlayBadClickSound();
            return true;
        }
        RemoveCarets();
        // Accept comes before the close, so the line is stored by the time the result command is
        // handled.
        Accept(line);
        CloseWith(commandId, m_nResultCommand, 0);
        return true;
    }
    case CMD_BOX_CANCEL:
        RemoveCarets();
        Close(commandId);
        return true;
    case CMD_PASTE:
        Paste(m_nLimit);
        return true;
    default:
        return false;
    }
}
