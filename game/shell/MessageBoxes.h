// The game's short ways of showing a message: the system message box, for
// failures before the game's own boxes can be drawn, and the game's own
// boxes (game/shell/MessageBoxState.h), which each Show function fills the
// box settings for and opens. While a box is up every Show does nothing and
// returns false.
#pragma once
#include "platform/win32/Win32Types.h"

// True while a box is open over a screen: every Show then does nothing.
bool IsBoxUp();

// The text and title are looked up by key (the title falls back to
// "Tave Lore"); returns the pressed button.
int ShowSystemMessageBox(const char* textKey, const char* titleKey, HWND owner, UINT flags);

// The header is an image-set name with useHeader, else a title text (shown
// in capitals). Commands are box buttons (0 for none); context comes back
// with the box-closed command. The body is looked up by key, case kept.
bool ShowMessageBox(LPARAM context, const char* header, const char* textKey, int command1, int command2,
                    int command3, int command4, bool useHeader, int bodySize, bool dim);
// Yes and No under a header picture, the text by key with its case kept, for
// a question whose Yes quits, ends the game, replaces or deletes something:
// that Yes wears the destructive colour.
bool ShowDestructiveQuestion(LPARAM context, const char* header, const char* textKey, bool dim);
// A literal body, in capitals unless g_BoxParams.m_bKeepCase; the flag
// counts for this one call, whether the box opens or not.
bool ShowMessageBoxText(LPARAM context, const char* header, const char* text, int command1, int command2,
                        int command3, int command4, bool useHeader, int bodySize, bool dim);
// The body from the executable's string table by id (up to 1022
// characters), in capitals unless g_BoxParams.m_bKeepCase; an unknown id
// leaves the body empty.
bool ShowMessageBoxRes(LPARAM context, const char* header, unsigned resourceId, int command1, int command2,
                       int command3, int command4, bool useHeader, int bodySize, bool dim);

// The string of the mode-select screen's F1 help.
inline constexpr unsigned kSelectHelpStringId = 41059;

// One OK button under the default header; the text (by key) keeps its case.
bool ShowOkBox(const char* textKey, bool dim, LPARAM context);
// Yes and No under the default header; the text (by key) keeps its case.
bool ShowYesNoBox(const char* textKey, bool dim, LPARAM context);
// One OK button, a literal text in capitals; nothing without a text.
bool ShowTextOkBox(const char* text, bool dim, LPARAM context);
// One OK button, a literal text as it is written (a path in it keeps its
// case); nothing without a text.
bool ShowOkBoxAsWritten(const char* text, bool dim, LPARAM context);
