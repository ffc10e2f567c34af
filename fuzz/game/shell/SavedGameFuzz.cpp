// The saved-game frame's loader over any file image: the first byte is the
// version byte, the second the mode byte, the third chooses the filler
// behind the input (NULs, or letters that never end), the rest opens the
// file. A refused file keeps what the last load kept; a loaded one holds
// blocks that scramble back to themselves.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/shell/SavedGame.h"
#include "libs/net/Scrambler.h"

namespace {
// Reads the blocks as the play screen does: a count of entries, then that
// many length-prefixed entries, all inside the data.
class CCountedBlocks : public ISavedGameContent {
public:
    size_t WriteBlocks(uint8_t*, size_t) override { return 0; }
    bool CheckBlocks(const uint8_t* data, size_t size, int mode) override
    {
        if (mode != 1 && mode != 2)
            std::abort();
        size_t at = 0;
        if (size < 1)
            return false;
        const unsigned entries = data[at++];
        for (unsigned i = 0; i < entries; ++i) {
            if (at >= size || data[at] > size - at - 1)
                return false;
            at += 1 + data[at];
        }
        return at <= size;
    }
    void ResumeFrom(const uint8_t* data, size_t size) override { m_Resumed.assign(data, data + size); }

    std::vector<uint8_t> m_Resumed;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    static std::vector<uint8_t> file(kSavedGameSize);
    std::memset(file.data(), (data[2] & 1) ? 'a' : 0, kSavedGameVersionAt);
    std::memcpy(file.data(), data + 3, std::min(size - 3, kSavedGameVersionAt));
    file[kSavedGameVersionAt] = data[0];
    file[kSavedGameModeAt] = data[1];

    static CSavedGameFile frame;
    const std::vector<uint8_t> kept(frame.GetBlocks(), frame.GetBlocks() + frame.GetBlocksSize());
    CCountedBlocks play;
    int mode = 0;
    if (frame.Decode(file.data(), file.size(), &play, &mode) != ESavedGameError::None) {
        if (!play.m_Resumed.empty() || mode != 0 ||
            std::vector<uint8_t>(frame.GetBlocks(), frame.GetBlocks() + frame.GetBlocksSize()) != kept)
            std::abort();
        return 0;
    }
    if (play.m_Resumed.size() != frame.GetBlocksSize() || frame.GetBlocksSize() > kMaxSavedBlocks)
        std::abort();
    // The loaded blocks scramble into letters that decode to them again.
    if (play.m_Resumed.empty())
        return 0;
    std::vector<char> letters(2 * play.m_Resumed.size() + 4);
    std::vector<uint8_t> again(play.m_Resumed.size() + 1);
    size_t count = 0;
    if (!EncodeZubEnc1Bytes(play.m_Resumed.data(), play.m_Resumed.size(), letters.data(), letters.size(), 0) ||
        !DecodeZubEnc1Bytes(letters.data(), again.data(), again.size(), &count, 0) ||
        count != play.m_Resumed.size() || std::memcmp(again.data(), play.m_Resumed.data(), count) != 0)
        std::abort();
    return 0;
}
