/*
 * Moves text between the code page and UTF-8, which both stores hold: SDL's clipboard once its
 * video is initialised, else a string in this process. The choice is made anew at each call, and
 * the mutex guards only the local string.
 */
#include "platform/win32/Clipboard.h"

#include <SDL.h>

#include <mutex>

#include "platform/win32/CodePage.h"

namespace {
std::mutex g_Lock;
std::string g_Local;
// Tells an empty text that was written from none at all.
bool g_bLocalHasText = false;
}  // namespace

bool ReadClipboardText(std::string& text, bool* dropped)
{
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        if (!SDL_HasClipboardText())
            return false;
        char* data = SDL_GetClipboardText();
        if (!data)
            return false;
        text = Utf8ToAnsi(data, dropped);
        SDL_free(data);
        return true;
    }
    std::lock_guard<std::mutex> lock(g_Lock);
    if (!g_bLocalHasText)
        return false;
    text = Utf8ToAnsi(g_Local.c_str(), dropped);
    return true;
}

bool WriteClipboardText(const char* text)
{
    if (!text)
        return false;
    const std::string utf8 = AnsiToUtf8(text);
    if (SDL_WasInit(SDL_INIT_VIDEO))
        return SDL_SetClipboardText(utf8.c_str()) == 0;
    std::lock_guard<std::mutex> lock(g_Lock);
    g_Local = utf8;
    g_bLocalHasText = true;
    return true;
}
