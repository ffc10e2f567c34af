// The base of the small boxes that ask for one line which must not stay
// empty (the new pack's name, a picture's path): OK with nothing typed
// plays the bad-click cue and the box stays; OK with a line hands it to
// Accept, closes the box and posts the box's result command; Cancel and Esc
// close it with nothing changed; Ctrl+V pastes. Depends on TextFieldBox.
#pragma once
#include <string>

#include "game/screens/TextFieldBox.h"

class COneLineBox : public CTextFieldBox {
public:
    bool OnCommand(int notifyCode, int commandId, LPARAM lParam) override;

protected:
    // The box frame, the line's characters (the caret besides), the
    // characters shown of a longer line (0: all) and the command after OK.
    bool StartOneLine(int id, DWORD p1, DWORD p2, DWORD p3, int frame, size_t limit, size_t shownTail,
                      int resultCommand);
    virtual void Accept(const std::string& line) = 0;

private:
    size_t m_nLimit = 0;
    int m_nResultCommand = 0;
};
