// Recorded games come from the racing download and the archive: any bytes
// must be read or refused cleanly, and an image that is read must write back
// to an image that reads to the same recording.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "game/play/RecordGame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static auto game = std::make_unique<CRecordGame>();
    static auto again = std::make_unique<CRecordGame>();
    if (!game->InitFromMemory(data, size))
        return 0;
    size_t written = 0;
    const BYTE* image = game->SaveToMemory(&written);
    if (!image || written > CRecordGame::kMaxImageSize)
        std::abort();
    const std::vector<BYTE> first(image, image + written);
    if (!again->InitFromMemory(first.data(), first.size()) || again->GetRoundCount() != game->GetRoundCount() ||
        std::strcmp(again->GetPlayerName(), game->GetPlayerName()) != 0)
        std::abort();
    for (int r = 0; r < game->GetRoundCount(); ++r) {
        const CRecordRound* a = game->GetRound(r);
        const CRecordRound* b = again->GetRound(r);
        if (a->m_nEntries != b->m_nEntries || std::strcmp(a->m_szLetters, b->m_szLetters) != 0)
            std::abort();
        for (int e = 0; e < a->m_nEntries; ++e)
            if (a->m_Entries[e].m_nTime != b->m_Entries[e].m_nTime ||
                std::strcmp(a->m_Entries[e].m_szWord, b->m_Entries[e].m_szWord) != 0)
                std::abort();
    }
    return 0;
}
