// A number display's saved record from a saved game: any bytes load without
// a fault, hold their limits, and save again to a record that loads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "game/shell/NumberDisplay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CNumberDisplay number;
    if (!number.Load(data, size))
        return 0;
    if (number.GetDigits() < 0 || number.GetDigits() > CNumberDisplay::kMaxDigits)
        std::abort();
    BYTE saved[CNumberDisplay::kRecordSize];
    if (!number.Save(saved, sizeof saved))
        std::abort();
    CNumberDisplay again;
    BYTE resaved[CNumberDisplay::kRecordSize];
    if (!again.Load(saved, sizeof saved) || !again.Save(resaved, sizeof resaved) ||
        std::memcmp(saved, resaved, sizeof saved) != 0)
        std::abort();
    return 0;
}
