// Any bytes as an image script, with a small picture behind every name and a
// text record for every id, drawn in the game's main font.
#include <cstddef>
#include <cstdint>

#include "libs/graphics/ZumScript.h"
#include "libs/rez/ZubInfo.h"
#include "libs/text/ZubText.h"
#include "platform/imagekit/xImage.h"

namespace {
// Encodes a 5 by 4 image to PNG in memory, so the reader can hand out file bytes without touching
// the disk.
std::vector<BYTE> SmallPicture()
{
    CxImage img;
    img.Create(5, 4, 24);
    // The row is x % 4, giving 0, 1, 2, 3, 0, so the fifth column stays inside the four rows.
    for (int x = 0; x < 5; ++x) img.SetPixelColor(x, x % 4, RGBQUAD{255, 0, 255, 0});
    std::vector<BYTE> png;
    img.Encode(png, CXIMAGE_FORMAT_PNG);
    return png;
}

struct Setup {
    Setup()
    {
        const char records[] =
            "[text_defaults]\nscale_font_to_fit_rect_enabled=true\n"
            "[text]\nid=A\nval=Hello there\n[text]\nid=B\nval=Fit me\nscale_font_to_fit_rect_increment=0\n"
            "[text]\nid=C\nval=x\nimage=p.png\nimage_adj_x=-3\n";
        // The size less one leaves out the literal's closing NUL.
        info.LoadFromMemory(records, sizeof(records) - 1);
        text.Init(&info, nullptr, TL_FONT_STAGE, false);
        text.SetDefaultFont(text.LoadFontFromFile("DEJAVUSANSCONDENSED-BOLD.TTF", "tahoma", 0, false, 1700));
    }
    CZubInfo info;
    CZubText text;
    std::vector<BYTE> picture = SmallPicture();
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Built on the first input and kept, so later inputs reuse the font, records and encoded
    // picture.
    static Setup setup;
    ZumFileReader reader = [](const char* name, std::vector<BYTE>& out) {
        // Names starting with x fail, so scripts also meet an unreadable picture; an empty name
        // succeeds.
        if (name[0] == 'x') return false;
        out = setup.picture;
        return true;
    };
    CxImage target;
    CZumCollector collector;
    RunZumScript(reader, data, size, &target, 7, 24, &setup.text, &collector);
    return 0;
}
