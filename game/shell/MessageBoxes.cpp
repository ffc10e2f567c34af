#include "game/shell/MessageBoxes.h"

#include "libs/rez/ZubInfo.h"
#include "platform/win32/MessageBox.h"

int ShowSystemMessageBox(const char* textKey, const char* titleKey, HWND owner, UINT flags)
{
    char text[510];
    char title[126];
    GetText(textKey, text, sizeof text, "");
    GetText(titleKey, title, sizeof title, "Tave Lore");
    return MessageBoxA(owner, text, title, flags);
}
