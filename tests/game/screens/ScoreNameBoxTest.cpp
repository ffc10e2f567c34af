// The score-name box: its name field (the remembered name cut so that it and
// the caret fit the 32-character field and selected so that typing replaces
// it, typing and pasting that stop at the field's limit whether the caret
// shows or not) and a race kept unposted.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/screens/ScoreNameState.h"
#include "game/screens/ScoreTables.h"
#include "game/shell/Options.h"

namespace {

// Checks the name field through plain calls, with time passed in by hand, and then the box's
// handling of a waiting race. InitScoreNameField fills a fresh field with the offered name and
// OnChar types into it. GetText gives the bare name, while GetDisplayText adds the "_" of a shown
// caret. The race is held in the global g_RaceResult, which the last test sets up and clears
// again.
const std::string kFull(kMaxScoreNameLetters, 'a');
constexpr size_t kField = 32;  // the name, the caret and the end mark

TEST(ScoreNameField, TheRememberedNameIsCutSoThatItAndTheCaretFit)
{
    struct Case { const char* given; std::string name; };
    // Kept in a named string because the case below holds only a pointer into it.
    const std::string tooLong = kFull + "bcd";
    // In the last case the tab, 0x7f and 0xe9 are dropped and the rest closes up, so "Tab" and
    // "here!" become "Tabhere!".
    const Case cases[] = {
        {"Ann", "Ann"}, {"", ""}, {nullptr, ""}, {tooLong.c_str(), kFull}, {"Tab\there\x7f\xe9!", "Tabhere!"},
    };
    for (const Case& c : cases) {
        CBoxTextField field;
        InitScoreNameField(field, c.given, 0);
        EXPECT_EQ(field.GetText(), c.name) << (c.given ? c.given : "null");
        EXPECT_TRUE(field.IsCaretShown());
        EXPECT_EQ(std::string(field.GetDisplayText()), c.name + "_");
    }
}

TEST(ScoreNameField, TypingStopsAtThirtyLettersWithTheCaretShownOrNot)
{
    for (bool blinkedOff : {false, true}) {
        SCOPED_TRACE(blinkedOff ? "caret blinked off" : "caret shown");
        CBoxTextField field;
        InitScoreNameField(field, "", 0);
        if (blinkedOff)
            field.RemoveCaret(0);
        for (size_t i = 0; i < kMaxScoreNameLetters; ++i)
            ASSERT_TRUE(field.OnChar('a'));
        EXPECT_FALSE(field.OnChar('b'));
        EXPECT_EQ(field.GetText(), kFull);
        field.ShowCaret(0);
        EXPECT_TRUE(field.IsCaretShown()) << "the caret comes back";
        EXPECT_EQ(std::string(field.GetDisplayText()), kFull + "_");
    }
}

TEST(ScoreNameField, TheOfferedNameIsSelectedSoThatTypingReplacesIt)
{
    struct Case { const char* typed; const char* name; };
    // One Backspace empties all of "Ann", since it removes the selection and not just the last
    // letter.
    const Case cases[] = {{"", "Ann"}, {"Bo", "Bo"}, {"\b", ""}, {"\bZ", "Z"}};
    for (const Case& c : cases) {
        CBoxTextField field;
        InitScoreNameField(field, "Ann", 0);
        ASSERT_TRUE(field.Blink(300));
        EXPECT_TRUE(field.IsSelected()) << "a blink keeps the selection";
        for (const char* k = c.typed; *k; ++k)
            EXPECT_TRUE(field.OnChar(static_cast<unsigned char>(*k))) << c.typed;
        EXPECT_EQ(field.GetText(), c.name) << c.typed;
        EXPECT_EQ(field.IsSelected(), !*c.typed) << c.typed;
    }
    CBoxTextField empty;
    InitScoreNameField(empty, "", 0);
    EXPECT_FALSE(empty.IsSelected()) << "nothing offered, nothing selected";
}

TEST(ScoreNameField, APasteKeepsWhatCouldBeTypedAndStopsAtTheLimit)
{
    CBoxTextField field;
    InitScoreNameField(field, "Bo", 0);
    // The five printable letters "Bobby" leave room for 25 of the 30 that follow.
    const std::string pasted = "Bob\r\nby\t" + kFull;
    // SetText puts the pasted text in place of the offered "Bo", so nothing of the old name counts
    // towards the limit.
    field.SetText(pasted.c_str(), kMaxScoreNameLetters);  // as the box pastes
    field.ShowCaret(0);
    EXPECT_EQ(field.GetText(), ("Bobby" + kFull).substr(0, kMaxScoreNameLetters));
    EXPECT_LT(std::strlen(field.GetDisplayText()), kField);
    EXPECT_FALSE(field.OnChar('x')) << "full";
}

TEST(ScoreNameBox, ARaceNotPostedStillWaitsAfterTheBoxCloses)
{
    g_RaceResult.Clear();
    g_RaceResult.m_nLength = 120;
    g_RaceResult.m_bWaiting = true;
    char name[kMaxScoreNameLetters + 1] = "Ann";
    {
        CScoreNameState box(name);
        box.Term();
    }
    EXPECT_EQ(g_RaceResult.m_nLength, 120) << "the next racing get sends it";
    // The result is global, so the waiting race must not be left for a later test.
    g_RaceResult.Clear();
}

}  // namespace
