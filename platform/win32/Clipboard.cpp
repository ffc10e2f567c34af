#include "platform/win32/Clipboard.h"

#include <SDL.h>

#include <mutex>

namespace {
std::mutex g_Lock;
std::string g_Local;
bool g_bLocalHasText = false;
}  // namespace

bool ReadClipboardText(std::string& text)
{
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        if (!SDL_HasClipboardText())
            return false;
        char* data = SDL_GetClipboardText();
        if (!data)
            return false;
        text = data;
        SDL_free(data);
        return true;
    }
    std::lock_guard<std::mutex> lock(g_Lock);
    if (!g_bLocalHasText)
        return false;
    text = g_Local;
    return true;
}

bool WriteClipboardText(const char* text)
{
    if (!text)
        return false;
    if (SDL_WasInit(SDL_INIT_VIDEO))
        return SDL_SetClipboardText(text) == 0;
    std::lock_guard<std::mutex> lock(g_Lock);
    g_Local = text;
    g_bLocalHasText = true;
    return true;
}
