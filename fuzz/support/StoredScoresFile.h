// The settings file of the targets that read the stored score copy: the
// fuzzer's bytes become the [Scores] "tavelore" value (byte 0 odd: the rest
// is first wrapped in a valid scrambled copy, so the rows behind the check
// byte are reached).
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "libs/net/Scrambler.h"

// False when the input is empty or the file cannot be written.
inline bool WriteStoredScoresFile(const uint8_t* data, size_t size, const std::string& path)
{
    if (size < 1)
        return false;
    std::string value(reinterpret_cast<const char*>(data + 1), size - 1);
    if ((data[0] & 1) && !value.empty()) {
        std::vector<char> form(2 * value.size() + 64);
        if (EncodeZubEnc1RequestBytes(value.data(), value.size(), form.data(), form.size(), 0))
            value = form.data();
    }
    std::string file = "[Scores]\ntavelore=" + value + "\n";
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        return false;
    bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    return std::fclose(out) == 0 && written;
}
