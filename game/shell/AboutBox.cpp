// The About box (see AboutBox.h).
#include "game/shell/AboutBox.h"

#include "game/shell/Commands.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/MessageBoxes.h"
#include "game/shell/SafeFormat.h"
#include "libs/rez/ZubInfo.h"

namespace {
// Builds the version text from the MSG_ABOUT format and shows it in a notice box with a single OK.
constexpr size_t kMaxAboutText = 249;
}  // namespace

bool ShowAbout()
{
    char format[kMaxAboutText + 1];
    GetText("MSG_ABOUT", format, sizeof format, "Tave Lore %s");
    std::string text = FormatText(format, "s", "Tave Lore %s", g_sLongVersion.c_str());
    // The format already fits, but the inserted version can push the result past 249 characters,
    // so it is cut again.
    if (text.size() > kMaxAboutText)
        text.resize(kMaxAboutText);
    return ShowMessageBoxText(BOX_CONTEXT_NOTICE, "GAME_MESSAGEBOXHEADERS_DEFAULT", text.c_str(), CMD_BOX_OK, 0, 0, 0,
                              true, 15, true);
}
