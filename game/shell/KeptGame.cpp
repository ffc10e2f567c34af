// The finished game kept until its name is given (see KeptGame.h).
#include "game/shell/KeptGame.h"

#include <cinttypes>
#include <cstdlib>

#include "game/shell/SettingsFile.h"
#include "libs/net/FormAnswer.h"
#include "libs/net/FormValue.h"
#include "libs/net/Scrambler.h"
#include "platform/win32/Profile.h"

CKeptGame g_KeptGame;

namespace {
constexpr const char* kSection = "Scores";
constexpr const char* kKey = "kept";
constexpr size_t kTextSize = 512;
// Two letters a byte and a check byte.
constexpr size_t kLettersSize = 2 * kTextSize + 4;
constexpr size_t kGuidSize = 64;
}  // namespace

void CKeptGame::Keep(const SKeptGame& game)
{
    m_Game = game;
    // The game is stored even with a score of zero or less, so Get means something only while
    // IsKept is true.
    m_bKept = IsScoringGame(game.m_nScore);
}

// Writes name=value pairs that Load reads back by the same names. The chain stops at the first
// step that fails, and the key is then deleted just as when nothing is kept.
void CKeptGame::Save(const CSettingsFile& file) const
{
    char text[kTextSize];
    char letters[kLettersSize];
    CBoundedText form(text, sizeof text);
    // The average is written with the digits that read it back exactly.
    const bool built =
        m_bKept &&
        form.Append("level=%i&score=%i&averagewordlength=%.9g", m_Game.m_nLevel, m_Game.m_nScore,
                    static_cast<double>(m_Game.m_fAverageWordLength)) &&
        form.AppendValue("gameguid", m_Game.m_sGameGuid.c_str()) &&
        form.AppendValue("installguid", m_Game.m_sInstallGuid.c_str()) &&
        form.Append("&progstart=%" PRIu64 "&gamestart=%" PRIu64 "&gameend=%" PRIu64, m_Game.m_nProgramStart,
                    m_Game.m_nGameStart, m_Game.m_nGameEnd) &&
        EncodeZubEnc1(text, letters, sizeof letters, 0);
    // Nothing kept: the key goes.
    WritePrivateProfileStringA(kSection, kKey, built ? letters : nullptr, file.Path().c_str());
}

void CKeptGame::Load(const CSettingsFile& file)
{
    // Cleared first, so that each early return below leaves nothing kept.
    m_bKept = false;
    char letters[kLettersSize];
    char text[kTextSize];
    file.GetText(kSection, kKey, "", letters, sizeof letters);
    if (!letters[0] || !DecodeZubEnc1(letters, text, sizeof text, 0))
        return;
    const CFormAnswer form(text);
    SKeptGame game;
    game.m_nLevel = form.GetInt(0, "level", 0);
    game.m_nScore = form.GetInt(0, "score", 0);
    char number[32] = {};
    form.GetText(0, "averagewordlength", number, sizeof number);
    game.m_fAverageWordLength = std::strtof(number, nullptr);
    char guid[kGuidSize] = {};
    form.GetText(0, "gameguid", guid, sizeof guid);
    game.m_sGameGuid = guid;
    // Emptied before reuse, so that the first guid cannot pass for a second one that was not
    // found.
    guid[0] = '\0';
    form.GetText(0, "installguid", guid, sizeof guid);
    game.m_sInstallGuid = guid;
    // A negative or absent time becomes 0 instead of wrapping to a huge unsigned value.
    const auto time = [&form](const char* name) {
        const int64_t value = form.GetInt64(0, name, 0);
        return value > 0 ? static_cast<uint64_t>(value) : 0;
    };
    game.m_nProgramStart = time("progstart");
    game.m_nGameStart = time("gamestart");
    game.m_nGameEnd = time("gameend");
    // The negated comparison also turns away a NaN average, which a plain test for less than zero
    // would let through.
    if (game.m_nLevel < 1 || !(game.m_fAverageWordLength >= 0.0f))
        return;
    // Keep applies the score rule again, so a text with score 0 leaves nothing kept.
    Keep(game);
}
