// The small boxes' text field on its own: the limit that counts a shown
// caret, backspace beside the caret, capitals, pastes cut to the field, the
// letters it shows and refuses, the blink, and a full field that never lets
// the caret out of its buffer.
#include "game/screens/BoxTextField.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/shell/MessageBoxState.h"
#include "libs/text/ZubText.h"

namespace {

CBoxTextField Field(size_t capacity, size_t limit, bool upperCase = false)
{
    CBoxTextField field;
    field.Init(capacity, limit, RECT{0, 0, 100, 20}, upperCase);
    return field;
}

void Type(CBoxTextField& field, const std::string& text)
{
    for (char c : text)
        field.OnChar(static_cast<unsigned char>(c));
}

TEST(BoxTextField, TheLimitCountsAShownCaret)
{
    CBoxTextField ticket = Field(21, 19, true);
    ticket.ShowCaret(0);
    Type(ticket, "abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(ticket.GetText(), "ABCDEFGHIJKLMNOPQR");  // 18 letters and the caret make 19
    EXPECT_STREQ(ticket.GetDisplayText(), "ABCDEFGHIJKLMNOPQR_");
    ticket.RemoveCaret(0);
    Type(ticket, "st");
    EXPECT_EQ(ticket.GetText(), "ABCDEFGHIJKLMNOPQRS");
    EXPECT_FALSE(ticket.OnChar('x'));
}

// The fields' face, as the game registers it, for the letters beyond ASCII.
class ShownLetters : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_ZubText.SetFontFolder(TL_FONT_STAGE);
        ASSERT_NE(g_ZubText.LoadFontFromFile("DEJAVUSANSCONDENSED-BOLD.TTF", CMessageBoxState::kTextFace, 0, false,
                                             1700),
                  nullptr);
    }
    void TearDown() override { g_ZubText.Term(); }
};

// Typed characters arrive in the game's code page; one it lacks comes as
// its code point. A letter the field cannot show is refused with a word
// that stays until the text next changes; control characters say nothing.
TEST_F(ShownLetters, ShownLettersAndBackspaceChangeItAndALetterItCannotShowIsRefusedWithAWord)
{
    CBoxTextField field = Field(13, 12);
    for (unsigned code : {0u, 9u, 13u, 27u, 31u, 127u})
        EXPECT_FALSE(field.OnChar(code)) << code;
    EXPECT_FALSE(field.IsRefusalShown());
    for (unsigned code : {unsigned(' '), unsigned('~'), 0xEBu, 0xC8u, 0x80u})
        EXPECT_TRUE(field.OnChar(code)) << code;
    EXPECT_EQ(field.GetText(), " ~\xEB\xC8\x80");
    for (unsigned code : {0x81u, 0x4E2Du, 0x1F600u}) {
        EXPECT_TRUE(field.OnChar(code)) << code << ": the notice shows";
        EXPECT_TRUE(field.IsRefusalShown());
        EXPECT_FALSE(field.OnChar(code)) << code << ": shown already";
        EXPECT_EQ(field.GetText(), " ~\xEB\xC8\x80");
        EXPECT_TRUE(field.OnChar(8)) << "the notice goes with the next change";
        EXPECT_FALSE(field.IsRefusalShown());
        EXPECT_TRUE(field.OnChar(0x80u));
    }
}

// A paste comes in the game's code page: what the field shows is kept;
// line breaks, control characters and bytes of no letter stay out.
TEST_F(ShownLetters, APasteKeepsItsShownLettersOnly)
{
    CBoxTextField ticket = Field(21, 19, true);
    ticket.SetText("TL-44\r\n71\x01\xC9QX\t", 21);
    EXPECT_EQ(ticket.GetText(), "TL-4471\xC9QX");
    EXPECT_FALSE(ticket.IsRefusalShown()) << "line breaks go without a word";
    ticket.SetText("\x81TL\x9D", 21);
    EXPECT_EQ(ticket.GetText(), "TL");
    EXPECT_TRUE(ticket.IsRefusalShown()) << "bytes of no letter are refused with one";
}

TEST(BoxTextField, BackspaceTakesTheCharacterBeforeTheCaret)
{
    const struct {
        const char* m_pszText;
        bool m_bCaret;
        const char* m_pszAfter;
        bool m_bChanged;
    } cases[] = {
        {"AB", true, "A_", true}, {"AB", false, "A", true}, {"A", true, "_", true},
        {"A", false, "", true},   {"", true, "_", false},   {"", false, "", false},
    };
    for (const auto& c : cases) {
        CBoxTextField field = Field(13, 12);
        field.SetText(c.m_pszText, 13);
        if (c.m_bCaret)
            field.ShowCaret(0);
        EXPECT_EQ(field.OnChar(8), c.m_bChanged) << c.m_pszText << c.m_bCaret;
        EXPECT_STREQ(field.GetDisplayText(), c.m_pszAfter) << c.m_pszText << c.m_bCaret;
    }
}

TEST(BoxTextField, APasteIsCutToTheFieldAndKeepsItsCase)
{
    CBoxTextField ticket = Field(21, 19, true);
    ticket.ShowCaret(0);
    ticket.SetText("abcdefghij-klmnopqrst-uvwxyz", 21);
    EXPECT_EQ(ticket.GetText(), "abcdefghij-klmnopqrst");
    EXPECT_FALSE(ticket.IsCaretShown());
    // A full field has no room for the caret, and none shows.
    ticket.ShowCaret(0);
    EXPECT_FALSE(ticket.IsCaretShown());
    EXPECT_EQ(std::strlen(ticket.GetDisplayText()), 21u);
    ticket.SetText(nullptr, 21);
    EXPECT_EQ(ticket.GetText(), "");
}

TEST(BoxTextField, TheWholeFieldFitsItsBufferCaretIncluded)
{
    // The e-mail field's limit equals its capacity.
    CBoxTextField address = Field(79, 79);
    address.ShowCaret(0);
    Type(address, std::string(200, 'a'));
    EXPECT_EQ(std::strlen(address.GetDisplayText()), 79u);
    EXPECT_TRUE(address.IsCaretShown());
    address.RemoveCaret(0);
    Type(address, "bb");
    EXPECT_EQ(address.GetText(), std::string(78, 'a') + "b");
    // Asked for more than the field can hold, it holds what it can.
    CBoxTextField huge = Field(1000, 1000);
    Type(huge, std::string(CBoxTextField::kMaxCapacity + 50, 'z'));
    EXPECT_EQ(huge.GetText().size(), CBoxTextField::kMaxCapacity);
}

TEST(BoxTextField, TheCaretBlinksEveryQuarterSecond)
{
    CBoxTextField field = Field(13, 12);
    field.SetText("CAT", 13);
    field.ShowCaret(1000);
    EXPECT_FALSE(field.Blink(1250));
    EXPECT_TRUE(field.Blink(1251));
    EXPECT_STREQ(field.GetDisplayText(), "CAT");
    EXPECT_FALSE(field.Blink(1400));
    EXPECT_TRUE(field.Blink(1502));
    EXPECT_STREQ(field.GetDisplayText(), "CAT_");
    EXPECT_EQ(field.GetText(), "CAT");
}

}  // namespace
