// The ini reader and writer over arbitrary file contents: every read is cut
// and terminated, and a write keeps the file readable.
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/support/FuzzFiles.h"
#include "platform/win32/Profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = FuzzScratchFolder("tl_fuzz_profile") + "settings.ini";
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    char small[8];
    char large[512];
    GetPrivateProfileStringA(nullptr, nullptr, "", large, sizeof large, path.c_str());
    GetPrivateProfileStringA(nullptr, nullptr, "", small, sizeof small, path.c_str());
    if (large[0]) {
        GetPrivateProfileStringA(large, nullptr, "", small, sizeof small, path.c_str());
        GetPrivateProfileStringA(large, "key", "default", small, sizeof small, path.c_str());
        GetPrivateProfileIntA(large, "key", 7, path.c_str());
    }
    GetPrivateProfileStringA("Display", "FullScreen", "1", large, sizeof large, path.c_str());
    WritePrivateProfileStringA("Display", "FullScreen", "0", path.c_str());
    if (GetPrivateProfileIntA("Display", "FullScreen", 5, path.c_str()) != 0)
        __builtin_trap();  // the value just written must read back
    std::remove(path.c_str());
    return 0;
}
