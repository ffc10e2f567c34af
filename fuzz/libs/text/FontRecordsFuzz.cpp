// Any bytes as an info file whose font records the text renderer loads:
// names, paths, indexes, gamma and fall-backs from outside input. Every
// archive name reads the smallest of the game's fonts (the records are what
// is fuzzed here, not the font parser); system fonts come from the staged
// fonts folder, which paths must not leave.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>

#include "libs/rez/ZubInfo.h"
#include "libs/text/InfoTextRecords.h"
#include "libs/text/ZubText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::vector<BYTE> font = [] {
        std::ifstream in(std::string(TL_FONT_STAGE) + "/COMICNEUE-BOLD.OTF", std::ios::binary);
        return std::vector<BYTE>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }();
    CZubInfo info;
    info.LoadFromMemory(reinterpret_cast<const char*>(data), size);
    CZubText text;
    auto reader = [](const char* name, std::vector<BYTE>& out) {
        if (name[0] == 'x') return false;
        out = font;
        return true;
    };
    CInfoTextRecords records(&info);
    text.Init(&records, reader, TL_FONT_STAGE, true);
    CTextStyle style;
    style.m_nHeight = 900;
    style.m_dwFlags = ZTF_MEASURE;
    RECT rc{0, 0, 100, 50};
    text.DrawText(nullptr, "Hello", rc, style);
    return 0;
}
