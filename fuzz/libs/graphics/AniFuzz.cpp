// Any bytes as an animation item: the parser never reads past them.
#include <cstddef>
#include <cstdint>

#include "libs/graphics/Ani.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CAni ani;
    auto lookup = [](const std::string& name) { return name.size() > 200 ? nullptr : static_cast<CSoundItem*>(nullptr); };
    if (ani.Load(lookup, data, size, 0)) {
        for (int i = 0; i < ani.GetFrameCount(); ++i) (void)ani.GetFrame(i)->m_Sounds.size();
    }
    return 0;
}
