// Names with the accented letters of the game's code page, as the game keeps
// them (one byte a letter) and as the text renderer takes them (UTF-8): the
// one table the tests of every place that shows a player's or a racer's
// name draw from.
#pragma once

struct SAccentedName {
    const char* kept;
    const char* drawn;
};

inline constexpr SAccentedName kAccentedNames[] = {
    {"Zo\xEB", "Zo\xC3\xAB"},
    {"Ren\xE9" "e", "Ren\xC3\xA9" "e"},
    {"\xC7" "a", "\xC3\x87" "a"},
    {"\xC5s\xF8", "\xC3\x85s\xC3\xB8"},
};
