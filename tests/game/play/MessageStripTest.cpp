// The word area's message strip in the running game: every strip text of
// the language file fits the strip in the strip's own font, the strip's
// cover paints back everything a message drew, and the next-level message
// never comes once the last word has ended the round.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/play/GameModeMgr.h"
#include "game/play/PuzzleView.h"
#include "game/play/WordArea.h"
#include "game/play/WordListPanel.h"
#include "libs/DDrawMgr/Display.h"
#include "libs/core/EngineCore.h"
#include "libs/rez/ZubInfo.h"
#include "libs/text/ZubText.h"
#include "tests/game/play/PlayGameFixture.h"

namespace {

// The texts the strip shows: the word area's messages and the word's value.
bool IsStripText(const std::string& id)
{
    return id.find("WAMSG") != std::string::npos || id.rfind("ZUF_MSG_", 0) == 0;
}

// A text as the game fills it in, with the widest values it can get.
std::string FilledIn(std::string text)
{
    for (const auto& [mark, value] : {std::pair<std::string, std::string>{"%i", "999"}, {"%s", "88,888"}})
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
            text.replace(at, mark.size(), value);
    return text;
}

std::vector<BYTE> ScreenPixels()
{
    CDirSurf* back = GetDisplay(g_EngineCore)->GetBack()->GetSurface();
    BYTE* bits = back->Lock(nullptr);
    std::vector<BYTE> pixels;
    if (bits)
        pixels.assign(bits, bits + static_cast<size_t>(back->GetPitch()) * back->GetHeight());
    back->Unlock();
    return pixels;
}

class MessageStripTest : public PlayGameFixture {};

TEST_F(MessageStripTest, EveryStripTextFitsTheStripAndItsCoverPaintsItAway)
{
    ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 10000));
    const ITextRecords* records = g_ZubText.GetRecords();
    ASSERT_NE(records, nullptr);
    const RECT strip = g_WordArea.GetMessageRect();
    int texts = 0;
    for (int i = 0; i < records->CountRecords("string"); ++i) {
        const std::string id = records->GetString("string", i, "ID", "");
        if (!IsStripText(id))
            continue;
        ++texts;
        const std::string text = FilledIn(records->GetString("string", i, "val", ""));
        const RECT box = g_WordArea.MeasureMessage(text.c_str());
        EXPECT_TRUE(box.right > box.left && box.left >= strip.left && box.right <= strip.right &&
                    box.top >= strip.top && box.bottom <= strip.bottom)
            << id << " \"" << text << "\" lies in " << box.left << "," << box.top << " to " << box.right << ","
            << box.bottom << ", the strip is " << strip.left << "," << strip.top << " to " << strip.right << ","
            << strip.bottom;

        g_WordArea.ClearMessage();
        const std::vector<BYTE> before = ScreenPixels();
        g_WordArea.ShowMessageText(text.c_str(), 0, 0, 0, 0);
        EXPECT_TRUE(ScreenPixels() != before) << id << " is written on the screen";
        g_WordArea.ClearMessage();
        EXPECT_TRUE(ScreenPixels() == before) << id << " leaves pixels its cover does not paint back";
    }
    EXPECT_GT(texts, 20) << "the language file's strip texts were found";
}

TEST_F(MessageStripTest, TheNextLevelMessageNeverComesOnceTheLastWordEndedTheRound)
{
    ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 10000));
    ASSERT_TRUE(m_Game.RunUntil([] { return CScriptedPlayer::IsRowInPlace(); }, 10000));
    std::vector<std::string> open;
    for (int length = g_WordListPanel.GetShortest(); length <= g_WordListPanel.GetLongest(); ++length) {
        const CWordListGroup& group = g_WordListPanel.GetGroup(length);
        for (int i = 0; i < group.m_nCount; ++i)
            open.push_back(group.m_Words[i].m_szWord);
    }
    ASSERT_GE(open.size(), 2u);
    m_Game.RunFor(9000);  // the level's welcome has come and gone
    // Every word but one is found...
    for (size_t i = 0; i + 1 < open.size(); ++i) {
        m_Player.TypeWord(open[i]);
        m_Game.RunFor(100);
    }
    // ...and the picture is complete, so the game offers the next level...
    while (g_PuzzleView.GetPercent(PIECE_PLAYER) < 100 && g_PuzzleView.GivePiece(PIECE_PLAYER)) {
    }
    ASSERT_TRUE(m_Game.RunUntil([] { return g_GameModeMgr.IsDone(); }, 1000));
    m_Game.RunFor(200);
    // ...but the player finds the last word at once, which ends the round.
    m_Player.TypeWord(open.back());
    ASSERT_TRUE(m_Game.RunUntil([] { return Step() != PLAYSTEP_PLAYING; }, 1000));
    const std::string nextLevel = GetText("ZUS_WAMSG_NEXT_LEVEL");
    for (int ms = 0; ms < 4000 && Step() != PLAYSTEP_LEVEL_END; ms += 20) {
        m_Game.RunFor(20);
        ASSERT_NE(g_WordArea.GetMessage(), nextLevel) << "no word is left " << ms << " ms after the round ended";
    }
}

}  // namespace
