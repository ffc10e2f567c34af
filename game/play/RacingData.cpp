// The racing answer's parser and the opponents' downloaded games.
#include "game/play/RacingData.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "game/play/Opponent.h"
#include "game/play/PlayGlobals.h"
#include "game/play/RecordGame.h"

COpponentData g_OpponentData;

namespace {
constexpr std::string_view kOk = "retval=ok";
constexpr std::string_view kDataKey = "&data=";
constexpr std::string_view kSizeKeys[kRacingOpponents] = {"&game1datasize=", "&game2datasize=", "&game3datasize="};

bool StartsWithOk(std::string_view answer)
{
    if (answer.size() < kOk.size())
        return false;
    for (size_t i = 0; i < kOk.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(answer[i])) != kOk[i])
            return false;
    return true;
}

// The decimal number right after the key in the header; 0 for a missing key,
// a key without digits or a number too large for any answer.
size_t SizeAfter(std::string_view header, std::string_view key)
{
    const size_t at = header.find(key);
    if (at == std::string_view::npos)
        return 0;
    const char* first = header.data() + at + key.size();
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(first, header.data() + header.size(), value);
    if (error != std::errc() || end == first || value > SIZE_MAX)
        return 0;
    return static_cast<size_t>(value);
}
}  // namespace

bool IsRaceableRecording(const BYTE* data, size_t size)
{
    if (!data || size == 0 || size > COpponentMgr::kMaxDataSize)
        return false;
    auto record = std::make_unique<CRecordGame>();
    return record->InitFromMemory(data, size) && record->GetRoundCount() >= kRacingRounds;
}

bool ParseRacingData(const char* answer, size_t size, size_t bufferSize, RacingGames* games)
{
    // The queue keeps one byte of the buffer for the NUL; an answer that
    // reaches it may have been longer.
    if (!answer || !games || bufferSize == 0 || size >= bufferSize - 1)
        return false;
    const std::string_view text(answer, size);
    if (!StartsWithOk(text))
        return false;
    const std::string_view window = text.substr(0, std::min(size, kRacingHeaderLimit - 1));
    const size_t dataAt = window.find(kDataKey);
    if (dataAt == std::string_view::npos)
        return false;
    // Found inside the window, so the header is shorter than the limit.
    const size_t headerLength = dataAt + kDataKey.size();
    const std::string_view header = text.substr(0, headerLength);
    size_t sizes[kRacingOpponents];
    size_t remaining = size - headerLength;
    for (int i = 0; i < kRacingOpponents; ++i) {
        sizes[i] = SizeAfter(header, kSizeKeys[i]);
        // Each size taken from what is left, so that no sum can wrap.
        if (sizes[i] == 0 || sizes[i] > remaining)
            return false;
        remaining -= sizes[i];
    }
    if (remaining != 0)
        return false;
    const BYTE* next = reinterpret_cast<const BYTE*>(answer) + headerLength;
    RacingGames parsed;
    for (int i = 0; i < kRacingOpponents; ++i) {
        if (!IsRaceableRecording(next, sizes[i]))
            return false;
        parsed[i].assign(next, next + sizes[i]);
        next += sizes[i];
    }
    *games = std::move(parsed);
    return true;
}

void COpponentData::Clear()
{
    for (std::vector<BYTE>& game : m_Games)
        std::vector<BYTE>().swap(game);
}

bool COpponentData::IsComplete() const
{
    return std::none_of(m_Games.begin(), m_Games.end(), [](const std::vector<BYTE>& game) { return game.empty(); });
}

const BYTE* COpponentData::GetData(int index) const
{
    return index >= 0 && index < kRacingOpponents && !m_Games[index].empty() ? m_Games[index].data() : nullptr;
}

size_t COpponentData::GetSize(int index) const
{
    return index >= 0 && index < kRacingOpponents ? m_Games[index].size() : 0;
}
