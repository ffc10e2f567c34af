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
// with the box-closed command. Every body keeps its letter case: a box's
// text reads as a sentence. Here the body is looked up by key.
bool ShowMessageBox(LPARAM context, const char* header, const char* textKey, int command1, int command2,
                    int command3, int command4, bool useHeader, int bodySize, bool dim);
// Yes and No under a header picture, the text by key, for
// a question whose Yes quits, ends the game, replaces or deletes something:
// that Yes wears the destructive colour.
bool ShowDestructiveQuestion(LPARAM context, const char* header, const char* textKey, bool dim);
// A literal body.
bool ShowMessageBoxText(LPARAM context, const char* header, const char* text, int command1, int command2,
                        int command3, int command4, bool useHeader, int bodySize, bool dim);
// The body from the executable's string table by id (up to 1022
// characters); an unknown id leaves the body empty.
bool ShowMessageBoxRes(LPARAM context, const char* header, unsigned resourceId, int command1, int command2,
                       int command3, int command4, bool useHeader, int bodySize, bool dim);

// The string of the mode-select screen's F1 help.
inline constexpr unsigned kSelectHelpStringId = 41059;

// One OK button under the default header, the text by key.
bool ShowOkBox(const char* textKey, bool dim, LPARAM context);
// Yes and No under the default header, the text by key.
bool ShowYesNoBox(const char* textKey, bool dim, LPARAM context);
// One OK button, a literal text of up to 1022 characters (a path in it
// keeps its case); nothing without a text.
bool ShowTextOkBox(const char* text, bool dim, LPARAM context);
