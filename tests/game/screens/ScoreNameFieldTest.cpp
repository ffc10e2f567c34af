// The score-name box's name field: the default name cut so that it and the
// caret fit, typing, Backspace and pasting within the field's limits.
#include <gtest/gtest.h>

#include <string>

#include "game/screens/ScoreNameField.h"

namespace {

// Drives CScoreNameField directly, without the box or a window. Reset starts it with a default
// name, and Type and Paste then change that name and return whether anything was taken. GetName
// gives the name alone, while GetShown adds "_" when the caret is shown. The limit counts the name
// only, so hiding the caret never yields one more letter.
const std::string kFull(CScoreNameField::kMaxLetters, 'a');

TEST(ScoreNameField, TheDefaultNameIsCutSoThatItAndTheCaretFit)
{
    struct Case { const char* given; std::string name; };
    const std::string tooLong = kFull + "bcd";
    const Case cases[] = {
        {"Ann", "Ann"},
        {"", ""},
        {nullptr, ""},
        {tooLong.c_str(), kFull},
        {"Tab\there\x7f\xe9!", "Tabhere!"},
    };
    for (const Case& c : cases) {
        CScoreNameField field;
        field.Reset(c.given);
        EXPECT_EQ(field.GetName(), c.name) << (c.given ? c.given : "null");
        EXPECT_TRUE(field.IsCaretShown());
        EXPECT_EQ(field.GetShown(), c.name + "_");
        EXPECT_LT(field.GetShown().size(), CScoreNameField::kFieldSize) << "room for the end mark";
    }
}

TEST(ScoreNameField, TypingStopsAtTheFieldsLimitWithTheCaretShownOrNot)
{
    for (bool caret : {true, false}) {
        CScoreNameField field;
        field.Reset("");
        if (!caret)
            field.HideCaret();
        for (size_t i = 0; i < CScoreNameField::kMaxLetters; ++i)
            ASSERT_TRUE(field.Type('a'));
        EXPECT_FALSE(field.Type('b')) << "full";
        EXPECT_EQ(field.GetName(), kFull);
        // Flipping the caret must not free a place for another letter.
        field.ToggleCaret();
        EXPECT_FALSE(field.Type('b')) << "full whatever the caret shows";
        EXPECT_LT(field.GetShown().size(), CScoreNameField::kFieldSize);
    }
}

TEST(ScoreNameField, OnlyPrintableCharactersAndBackspaceChangeTheName)
{
    CScoreNameField field;
    field.Reset("Al");
    // Covers both sides of the printable range: 31 is just below the space and 127 just above '~',
    // the two ends that are accepted further down.
    for (unsigned int c : {0u, 9u, 13u, 27u, 31u, 127u, 200u, 0x263Au})
        EXPECT_FALSE(field.Type(c)) << c;
    EXPECT_TRUE(field.Type(' '));
    EXPECT_TRUE(field.Type('~'));
    EXPECT_EQ(field.GetName(), "Al ~");
    // Four Backspaces remove the four characters of "Al ~", so the fifth finds an empty name and
    // returns false.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(field.Type(8));
    EXPECT_FALSE(field.Type(8)) << "nothing left to remove";
    EXPECT_EQ(field.GetShown(), "_");
}

TEST(ScoreNameField, PastingKeepsThePrintablePartAndStopsWhenTheFieldIsFull)
{
    CScoreNameField field;
    field.Reset("Bo");
    EXPECT_TRUE(field.Paste("b\r\nby"));
    EXPECT_EQ(field.GetName(), "Bobby");
    // A paste with no printable character reports no change, as a null one does.
    EXPECT_FALSE(field.Paste("\t\x01"));
    EXPECT_FALSE(field.Paste(nullptr));
    // Returns true although the text is cut: five places are taken by "Bobby", so the last five
    // letters are left out.
    EXPECT_TRUE(field.Paste(kFull.c_str()));
    EXPECT_EQ(field.GetName(), "Bobby" + kFull.substr(5));
    EXPECT_FALSE(field.Paste("more")) << "full";
}

}  // namespace
