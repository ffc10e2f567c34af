// Message boxes over SDL_ShowMessageBox, with a headless answerer.
#include "platform/win32/MessageBox.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/win32/SdlBridge.h"

namespace {
// Guards g_Hook alone; it is not held while a box is up.
std::mutex g_Lock;
MessageBoxHook g_Hook;

// Judges from the environment, without starting SDL's video. A dummy or offscreen driver overrides
// a display that is there, and a variable set to an empty string counts as unset.
bool HaveDisplay()
{
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0))
        return false;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

// Where a box cannot be shown, its text still reaches the player's terminal
// and the logs.
void PrintBox(const char* text, const char* caption)
{
    std::fprintf(stderr, "[message box] %s: %s\n", caption ? caption : "", text ? text : "");
}

// The button Enter would press: the first of the set.
int DefaultAnswer(UINT type)
{
    // The low four bits of type hold the button set.
    switch (type & 0xF) {
    case MB_YESNO:
    case MB_YESNOCANCEL: return IDYES;
    default: return IDOK;
    }
}

int ShowWithSdl(HWND owner, const char* text, const char* caption, UINT type)
{
    SDL_MessageBoxButtonData buttons[3];
    int count = 0;
    // Appends in display order. The Escape button must be added last in each set, because the
    // return below takes the last one as the answer to a closed box.
    auto add = [&](int id, const char* label, Uint32 flags) { buttons[count++] = SDL_MessageBoxButtonData{flags, id, label}; };
    switch (type & 0xF) {
    case MB_OKCANCEL:
        add(IDOK, "OK", SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT);
        add(IDCANCEL, "Cancel", SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT);
        break;
    case MB_YESNO:
        add(IDYES, "Yes", SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT);
        add(IDNO, "No", SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT);
        break;
    case MB_YESNOCANCEL:
        add(IDYES, "Yes", SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT);
        add(IDNO, "No", 0);
        add(IDCANCEL, "Cancel", SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT);
        break;
    default:
        add(IDOK, "OK", SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT);
        break;
    }
    Uint32 icon = SDL_MESSAGEBOX_INFORMATION;
    // The icon is a value, not separate flags: MB_ICONEXCLAMATION (0x30) contains the bit of
    // MB_ICONHAND (0x10), so the whole field is compared.
    UINT iconBits = type & 0xF0;
    if (iconBits == MB_ICONHAND)
        icon = SDL_MESSAGEBOX_ERROR;
    else if (iconBits == MB_ICONEXCLAMATION)
        icon = SDL_MESSAGEBOX_WARNING;
    SDL_MessageBoxData data{icon, GetSdlWindow(owner), caption ? caption : "", text ? text : "", count, buttons, nullptr};
    int pressed = 0;
    // When SDL cannot show the box, the caller gets the same printed text and default answer as
    // without a display.
    if (SDL_ShowMessageBox(&data, &pressed) != 0) {
        PrintBox(text, caption);
        return DefaultAnswer(type);
    }
    // Closing the box without a button counts as its Escape button.
    return pressed > 0 ? pressed : buttons[count - 1].buttonid;
}
}  // namespace

void SetMessageBoxHookForTests(MessageBoxHook hook)
{
    std::lock_guard<std::mutex> guard(g_Lock);
    g_Hook = std::move(hook);
}

int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type)
{
    // The hook is copied under the lock and called outside it, so a hook that opens another box or
    // replaces itself does not deadlock on the non-recursive mutex.
    MessageBoxHook hook;
    {
        std::lock_guard<std::mutex> guard(g_Lock);
        hook = g_Hook;
    }
    // A hook answers even where a display exists, and the text is printed in both cases.
    if (hook || !HaveDisplay()) {
        PrintBox(text, caption);
        return hook ? hook(text, caption, type) : DefaultAnswer(type);
    }
    return ShowWithSdl(owner, text, caption, type);
}

// The game plays its own sounds; there is no system beep to sound.
void MessageBeep(UINT) {}
