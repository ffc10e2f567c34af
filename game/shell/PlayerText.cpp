// The player's texts against the renderer and the file system (see PlayerText.h).
#include "game/shell/PlayerText.h"

#include "libs/rez/ZubInfo.h"
#include "libs/text/ZubText.h"
#include "platform/win32/CodePage.h"

bool IsShownCharacter(unsigned code, const char* face)
{
    // Every face the game ships draws plain ASCII.
    if (code >= 32 && code <= 126)
        return true;
    if (code < 0x80 || code > 0xFF)
        return false;
    // 0 for the bytes the code page leaves out.
    const char32_t character = AnsiToCodePoint(static_cast<unsigned char>(code));
    return character != 0 && g_ZubText.CanDraw(face ? face : "", character);
}

std::string KeepShownCharacters(const char* text, const char* face, size_t maxChars, bool* dropped)
{
    std::string kept;
    bool lost = false;
    for (const char* c = text ? text : ""; *c && kept.size() < maxChars; ++c) {
        const unsigned char code = static_cast<unsigned char>(*c);
        if (IsShownCharacter(code, face))
            kept.push_back(*c);
        else
            lost = lost || code >= 0x80;
    }
    if (dropped)
        *dropped = lost;
    return kept;
}

std::string GetLetterNotShownText()
{
    return GetText("ZUS_LETTER_NOT_SHOWN", "That letter cannot be shown here.");
}

std::string PlayerTextToDraw(const std::string& text)
{
    return AnsiToUtf8(text);
}

std::string PlayerPathToFileName(const std::string& path)
{
    return AnsiToUtf8(path);
}
