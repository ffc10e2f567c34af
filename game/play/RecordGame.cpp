// Recording a racing game and reading and writing its version-1102 image.
#include "game/play/RecordGame.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "game/play/PieceGrid.h"
#include "game/play/SaveStream.h"
#include "libs/core/LogFile.h"
#include "libs/core/SystemTime.h"
#include "libs/rez/RezMgr.h"

// Keeps a racing game's rounds and accepted words in fixed arrays and converts them to and from
// one packed byte image. A recording starts with New, gains a round through AddRound and its words
// through AddEntry, and SaveToMemory then writes a summary header followed by the body. Loading
// goes the other way: InitFromMemory and LoadFromResource clear the object and hand the bytes to
// LoadFromMemory, which parses only the body into a scratch recording and copies it over once all
// of it has passed. Writer and reader must keep the same field order and sizes, as the image
// carries no field tags.
CRecordGame g_RecordGame;

namespace {

// Sizes of the image, not of the structs in memory. The body header is the 32-byte name, the round
// count and a zero word: 32 + 4 + 4 = 40. An entry is a 4-byte time, one byte of pieces and the
// 9-byte word: 4 + 1 + 9 = 14.
constexpr size_t kNameSize = 32;
constexpr size_t kLettersSize = 16;
constexpr size_t kWordSize = 9;
constexpr size_t kBodyHeaderSize = 40;
constexpr size_t kEntrySize = 14;

// A text field of an image from outside must end within itself.
bool IsTerminated(const BYTE* field, size_t size)
{
    return std::memchr(field, 0, size) != nullptr;
}

// Reads a terminated text field; a field that runs to its end fails the stream.
void GetTerminatedText(CSaveReader& in, char* out, size_t size)
{
    const BYTE* field = in.Position();
    // The terminator is looked for only when the whole field is there. A shorter rest goes on to
    // GetText, whose read then fails the stream, so both cases end in the same failed state.
    if (field && in.Room() >= size && !IsTerminated(field, size)) {
        in.Fail();
        return;
    }
    in.GetText(out, size, size);
}

bool IsPuzzleSize(int value)
{
    return value >= CPieceGrid::kMinSize && value <= CPieceGrid::kMaxSize;
}

}  // namespace

bool CRecordRound::AddEntry(DWORD time, const char* word, int pieces)
{
    // A full round refuses the word and keeps its first 200 entries. The negative check guards the
    // index, as m_nEntries is a public field.
    if (m_nEntries < 0 || m_nEntries >= kMaxEntries)
        return false;
    CRecordEntry& entry = m_Entries[m_nEntries++];
    entry.m_nTime = time;
    // The image keeps the pieces in one byte.
    entry.m_nPieces = static_cast<uint32_t>(std::clamp(pieces, 0, 255));
    std::memset(entry.m_szWord, 0, sizeof entry.m_szWord);
    // At most 8 characters are copied, so the ninth byte stays the zero set by the memset.
    if (word)
        std::memcpy(entry.m_szWord, word, strnlen(word, sizeof entry.m_szWord - 1));
    return true;
}

void CRecordGame::Reset()
{
    m_bInitialized = false;
    std::memset(m_szName, 0, sizeof m_szName);
    m_nRounds = 0;
    for (CRecordRound& round : m_Rounds)
        round = CRecordRound();
}

void CRecordGame::New(const char* playerName)
{
    Reset();
    if (playerName)
        std::memcpy(m_szName, playerName, strnlen(playerName, sizeof m_szName - 1));
    m_bInitialized = true;
}

CRecordRound* CRecordGame::AddRound(const char* letters, int columns, int rows, int meterMax)
{
    // Null once ten rounds exist, so the caller has to check the result. The pointer leads into
    // m_Rounds itself: the caller goes on filling in the round's time and figures there, and Reset
    // blanks the same storage.
    if (m_nRounds < 0 || m_nRounds >= kMaxRounds)
        return nullptr;
    CRecordRound& round = m_Rounds[m_nRounds++];
    round = CRecordRound();
    if (letters)
        std::memcpy(round.m_szLetters, letters, strnlen(letters, sizeof round.m_szLetters - 1));
    round.m_nColumns = columns;
    round.m_nRows = rows;
    round.m_nMeterMax = meterMax;
    return &round;
}

CRecordRound* CRecordGame::GetRound(int index)
{
    return index >= 0 && index < m_nRounds ? &m_Rounds[index] : nullptr;
}

const CRecordRound* CRecordGame::GetRound(int index) const
{
    return index >= 0 && index < m_nRounds ? &m_Rounds[index] : nullptr;
}

CRecordRound* CRecordGame::GetLastRound()
{
    // With no rounds the index is -1, which GetRound turns into null.
    return GetRound(m_nRounds - 1);
}

const BYTE* CRecordGame::SaveToMemory(size_t* size) const
{
    if (size)
        *size = 0;
    if (!m_bInitialized)
        return nullptr;
    const int rounds = std::clamp(m_nRounds, 0, kMaxRounds);
    // Sized for the largest case: 80 + 40 bytes of headers and ten rounds of 48 + 200 * 14 = 2848
    // bytes make 28600, below 64000. Refilling the same buffer overwrites the image handed out by
    // the previous call.
    m_Image.assign(kMaxImageSize, 0);
    CSaveWriter out(m_Image.data(), m_Image.size());

    uint32_t lowLpm = 0, highLpm = 0, lowTime = 0, highTime = 0;
    uint64_t sumLpm = 0, sumTime = 0;
    for (int i = 0; i < rounds; ++i) {
        const CRecordRound& round = m_Rounds[i];
        // The first round seeds the minimum; starting from the initial 0 would make every minimum
        // 0.
        lowLpm = i == 0 ? round.m_nLpm : std::min(lowLpm, round.m_nLpm);
        highLpm = std::max(highLpm, round.m_nLpm);
        lowTime = i == 0 ? round.m_nTime : std::min<uint32_t>(lowTime, round.m_nTime);
        highTime = std::max<uint32_t>(highTime, round.m_nTime);
        sumLpm += round.m_nLpm;
        sumTime += round.m_nTime;
    }
    // The summary header: ten 32-bit words, the name at byte 40 and the time of saving at byte 72,
    // 80 bytes together. The averages are whole numbers, so rates of 10 and 15 give 12, and a game
    // without rounds gets 0 instead of a division by zero.
    out.Put32(kVersion);
    out.Put32(static_cast<uint32_t>(rounds));
    out.Put32(lowLpm);
    out.Put32(highLpm);
    out.Put32(rounds ? static_cast<uint32_t>(sumLpm / rounds) : 0);
    out.Put32(lowTime);
    out.Put32(highTime);
    out.Put32(rounds ? static_cast<uint32_t>(sumTime / rounds) : 0);
    out.Put32(0);
    out.Put32(0);
    out.PutText(m_szName, kNameSize);
    const uint64_t savedAt = GetSystemFileTime();
    out.Put32(static_cast<uint32_t>(savedAt));
    out.Put32(static_cast<uint32_t>(savedAt >> 32));

    // The body repeats the name and the round count, and these are the copies that LoadFromMemory
    // keeps.
    out.PutText(m_szName, kNameSize);
    out.PutInt(rounds);
    out.Put32(0);
    for (int i = 0; i < rounds; ++i) {
        const CRecordRound& round = m_Rounds[i];
        const int entries = std::clamp(round.m_nEntries, 0, CRecordRound::kMaxEntries);
        out.Put32(round.m_nTime);
        out.PutInt(entries);
        out.Put32(round.m_nLpm);
        out.PutInt(round.m_nColumns);
        out.PutInt(round.m_nRows);
        out.PutInt(round.m_nMeterMax);
        out.Put32(0);
        out.PutFloat(round.m_fAvgWordLength);
        out.PutText(round.m_szLetters, kLettersSize);
        for (int e = 0; e < entries; ++e) {
            const CRecordEntry& entry = round.m_Entries[e];
            out.Put32(entry.m_nTime);
            const BYTE pieces = static_cast<BYTE>(std::min<uint32_t>(entry.m_nPieces, 255));
            out.PutBytes(&pieces, 1);
            out.PutText(entry.m_szWord, kWordSize);
        }
    }
    if (!out.Ok())
        return nullptr;
    // The size is what was written, not the buffer's 64000. Two rounds with 3 and 5 words give 80
    // + 40 + 2 * 48 + 8 * 14 = 328 bytes.
    if (size)
        *size = static_cast<size_t>(out.Position() - m_Image.data());
    return m_Image.data();
}

bool CRecordGame::LoadFromMemory(const BYTE* data, size_t size)
{
    if (!data || size == 0)
        return false;
    // Both headers must be present, 120 bytes, which also keeps the direct look at the name at
    // byte 40 inside the data.
    if (size < kHeaderSize + kBodyHeaderSize) {
        LogPrintf("CRecordGame::LoadFromMemory() - Image too short! (%u bytes)\n", static_cast<unsigned>(size));
        return false;
    }
    CSaveReader in(data, size);
    const uint32_t version = in.Get32();
    if (version != static_cast<uint32_t>(kVersion)) {
        LogPrintf("CRecordGame::LoadFromMemory() - Header version mismatch! (%i)\n", static_cast<int>(version));
        return false;
    }
    if (!IsTerminated(data + 40, kNameSize)) {
        LogPrintf("CRecordGame::LoadFromMemory() - Header name not terminated!\n");
        return false;
    }
    // Skips the summary figures, which are derived from the rounds and not needed to restore them.
    in.MoveTo(data + kHeaderSize);

    // Read into a scratch copy, so a refused image leaves this one as it was.
    auto parsed = std::make_unique<CRecordGame>();
    GetTerminatedText(in, parsed->m_szName, kNameSize);
    parsed->m_nRounds = in.GetInt();
    in.Get32();
    // The count has to be checked before the loop, because it is used to index the ten fixed
    // rounds.
    if (!in.Ok() || parsed->m_nRounds < 0 || parsed->m_nRounds > kMaxRounds) {
        LogPrintf("CRecordGame::LoadFromMemory() - Bad name or round count!\n");
        return false;
    }
    for (int i = 0; i < parsed->m_nRounds && in.Ok(); ++i) {
        CRecordRound& round = parsed->m_Rounds[i];
        round.m_nTime = in.Get32();
        round.m_nEntries = in.GetInt();
        round.m_nLpm = in.Get32();
        round.m_nColumns = in.GetInt();
        round.m_nRows = in.GetInt();
        round.m_nMeterMax = in.GetInt();
        in.Get32();
        round.m_fAvgWordLength = in.GetFloat();
        GetTerminatedText(in, round.m_szLetters, kLettersSize);
        const bool countsOk = round.m_nEntries >= 0 && round.m_nEntries <= CRecordRound::kMaxEntries &&
                              IsPuzzleSize(round.m_nColumns) && IsPuzzleSize(round.m_nRows) && round.m_nMeterMax >= 0;
        // The entry count is known to be 0 to 200 when this product is formed, so it cannot wrap:
        // 200 entries need 2800 bytes. A stream that failed earlier in the round reports no room,
        // so a round with entries stops here too.
        if (!countsOk || in.Room() < static_cast<size_t>(round.m_nEntries) * kEntrySize) {
            LogPrintf("CRecordGame::LoadFromMemory() - Round %i out of range!\n", i + 1);
            return false;
        }
        for (int e = 0; e < round.m_nEntries && in.Ok(); ++e) {
            CRecordEntry& entry = round.m_Entries[e];
            entry.m_nTime = in.Get32();
            BYTE pieces = 0;
            in.GetBytes(&pieces, 1);
            entry.m_nPieces = pieces;
            GetTerminatedText(in, entry.m_szWord, kWordSize);
        }
    }
    // Catches a failure the round check lets through, such as unterminated letters in a round
    // without entries or an unterminated word.
    if (!in.Ok()) {
        LogPrintf("CRecordGame::LoadFromMemory() - Image damaged!\n");
        return false;
    }
    // Only the contents are taken over; m_bInitialized stays as it was, and the two callers below
    // set it from the result.
    std::memcpy(m_szName, parsed->m_szName, sizeof m_szName);
    m_nRounds = parsed->m_nRounds;
    std::copy(std::begin(parsed->m_Rounds), std::end(parsed->m_Rounds), std::begin(m_Rounds));
    return true;
}

bool CRecordGame::InitFromMemory(const BYTE* data, size_t size)
{
    // Clearing first means that a refused image leaves an empty, uninitialised recording here,
    // unlike a direct call of LoadFromMemory.
    Reset();
    m_bInitialized = LoadFromMemory(data, size);
    return m_bInitialized;
}

bool CRecordGame::LoadFromResource(const char* itemName)
{
    Reset();
    if (!itemName || !g_RezMgr.IsOpen())
        return false;
    const std::string path = std::string("Records\\") + itemName;
    CRezItem* item = g_RezMgr.FindItemByType(path.c_str(), REZ_TYPE_REC);
    if (!item) {
        LogPrintf("CRecordGame::LoadFromResource() - Can't find %s!\n", path.c_str());
        return false;
    }
    const uint8_t* data = item->GetData();
    m_bInitialized = data && LoadFromMemory(data, item->GetSize());
    // The item's data can be released now, on success or failure, since the parsed rounds are
    // copies.
    item->FreeData();
    return m_bInitialized;
}
