// The numeric edit: which typed characters pass, how the text is tidied when the field is left,
// stepping and the reference comparisons.
#include <gtest/gtest.h>

#include "NumberEntry.h"
#include "WidgetsSupport.h"
#include "wexgrid/QVNumEdit.h"

namespace {

// The check works on the text as it would read with the selection replaced by the character: a
// minimum of 0 forbids a minus, a maximum of 0 means no upper limit, and decimals caps the digits
// after the point.
TEST(NumberEntry, TypedCharactersPassOnlyWhileTheTextStaysANumberWithinItsLimits) {
    struct Case {
        const char* text;
        int selStart, selEnd;
        char ch;
        int minimum, maximum, decimals;
        bool passes;
    } cases[] = {
        {"", 0, 0, '-', 0, 0, 3, false},          // no negative values allowed
        {"", 0, 0, '-', -100, 0, 3, true},
        {"12", 2, 2, '-', -100, 0, 3, false},     // only into an empty field
        {"12", 0, 2, '-', -100, 0, 3, true},      // or over the whole text
        {"1.234", 5, 5, '5', 0, 0, 3, false},     // a fourth decimal
        {"1.23", 4, 4, '4', 0, 0, 3, true},
        {"12", 2, 2, '.', 0, 0, 0, false},        // no decimals
        {"1.2", 3, 3, '.', 0, 0, 3, false},       // a second point
        {"-", 1, 1, '.', -100, 0, 3, false},      // a point right after a lone minus
        {"100", 3, 3, '0', 0, 100, 3, false},     // 1000 beyond the maximum
        {"100", 3, 3, '.', 0, 100, 3, true},      // 100. is not beyond it
        {"100.", 4, 4, '5', 0, 100, 3, false},
        {"99999", 5, 5, '9', 0, 0, 3, true},      // maximum 0: no maximum
        {"12", 2, 2, 'a', 0, 0, 3, false},
        {"12", 2, 2, ' ', 0, 0, 3, false},
        {"12", 2, 2, '\x08', 0, 0, 3, true},      // backspace always passes
        {"1.234", 1, 5, '5', 0, 0, 3, true},      // typing over the decimals
    };
    for (const Case& c : cases) {
        // The character is widened through unsigned char so that bytes above 0x7F are not passed
        // as negative values.
        EXPECT_EQ(c.passes, NumberEntryAccepts(c.text, c.selStart, c.selEnd, static_cast<unsigned char>(c.ch), c.minimum,
                                               c.maximum, c.decimals))
            << "'" << c.ch << "' into \"" << c.text << "\"";
    }
}

class NumEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(10, 10, 200, 34), &parent, 1002));
    }
    void Type(const char* keys) {
        // Each character goes in as its own WM_CHAR with a repeat count of 1, as if typed.
        for (const char* k = keys; *k; ++k) edit.SendMessage(WM_CHAR, static_cast<unsigned char>(*k), 1);
    }
    std::string Text() const { return std::string(edit.GetWindowText()); }
    RecordingParent parent;
    CQVNumEdit edit;
};

TEST_F(NumEditTest, TypingKeepsTheAcceptedCharactersAndSetsTheKeyFlag) {
    EXPECT_EQ(0, edit.GetKeyFlag());
    // 'a' is refused, and so is '-', because the text is not empty and the minimum is 0; the rest
    // stays as "12.345".
    Type("1a2.3-45");
    EXPECT_EQ("12.345", Text());
    EXPECT_EQ(1, edit.GetKeyFlag());
    edit.SetKeyFlag(0);
    // A refused character leaves the key flag at 0, so only an accepted character sets it.
    Type("x");
    EXPECT_EQ(0, edit.GetKeyFlag());
}

TEST_F(NumEditTest, LeavingTheFieldTidiesAndFormatsTheNumber) {
    struct Case {
        const char* text;
        int minimum;
        const char* shown;
    } cases[] = {
        {"000123", 0, "123.000"}, {".", 0, "0.000"}, {".5", 0, "0.500"}, {"5.", 0, "5.000"},
        {"", 0, ""},              {"000", 0, "0.000"}, {"3", 10, "10.000"}, {"12.5", 10, "12.500"},
    };
    for (const Case& c : cases) {
        edit.SetMin(c.minimum);
        edit.SetWindowText(c.text);
        // Sending WM_KILLFOCUS directly runs the tidying without moving the real focus.
        edit.SendMessage(WM_KILLFOCUS);
        EXPECT_EQ(c.shown, Text()) << c.text;
    }
    edit.SetMin(0);
    // With formatting off, the tidied text has no forced decimals: "0042." becomes "42".
    edit.SetFormat(0);
    edit.SetWindowText("0042.");
    edit.SendMessage(WM_KILLFOCUS);
    EXPECT_EQ("42", Text());
}

TEST_F(NumEditTest, StepsByTheLastDecimalWithinTheLimits) {
    edit.SetStep(5);
    edit.SetWindowText("1.234");
    // A step of 5 at 3 decimals moves by 0.005 per unit: 1.234 + 1 × 0.005 = 1.239.
    edit.StepIt(1);
    EXPECT_EQ("1.239", Text());
    EXPECT_EQ(1, edit.GetKeyFlag());

    edit.SetMin(1);
    edit.SetWindowText("1.002");
    // 1.002 - 0.005 = 0.997 lies below the minimum of 1, so the result is held at 1.000.
    edit.StepIt(-1);
    EXPECT_EQ("1.000", Text());

    edit.SetMax(2);
    edit.SetWindowText("1.999");
    // 1.999 + 3 × 0.005 = 2.014 lies above the maximum of 2, so the result is held at 2.000.
    edit.StepIt(3);
    EXPECT_EQ("2.000", Text());

    edit.SetMin(0);
    edit.SetMax(0);
    edit.SetDecimal(0);
    edit.SetStep(1);
    edit.SetWindowText("7");
    // With no decimals and a step of 1, stepping by -2 gives 7 - 2 = 5, and a maximum of 0 sets no
    // limit.
    edit.StepIt(-2);
    EXPECT_EQ("5", Text());
}

TEST_F(NumEditTest, ComparesWithTheReferencesAtItsPrecision) {
    edit.SetUpValue(10.5);
    edit.SetDownValue(9.5);
    edit.SetValue(10.5);
    // A value equal to the up reference is not above it; 10.501 differs at the third decimal and
    // counts as above.
    EXPECT_EQ(0, edit.IsUp());
    edit.SetValue(10.501);
    EXPECT_EQ(1, edit.IsUp());
    edit.SetValue(9.5);
    EXPECT_EQ(0, edit.IsDown());
    edit.SetValue(9.499);
    EXPECT_EQ(1, edit.IsDown());
    // A reference is kept at the control's decimals.
    edit.SetUpValue(10.0004);
    edit.SetValue(10.0);
    EXPECT_EQ(0, edit.IsUp());
}

TEST_F(NumEditTest, ReadsItsTextAsNumbers) {
    edit.SetWindowText("12.5");
    // The text "12.5" reads as 12 as an integer, and empty text reads as 0 both ways.
    EXPECT_EQ(12, edit.GetInt());
    EXPECT_DOUBLE_EQ(12.5, edit.GetDouble());
    edit.SetWindowText("");
    EXPECT_EQ(0, edit.GetInt());
    EXPECT_DOUBLE_EQ(0.0, edit.GetDouble());
}

TEST_F(NumEditTest, SetValueKeepsAWholeSelectionWhole) {
    edit.SetWindowText("1");
    edit.SetSel(0, -1);
    // When the whole text was selected before SetValue, the selection then spans the whole new
    // text, 0 to 5 for "2.500".
    edit.SetValue(2.5);
    int start = 0, end = 0;
    edit.GetSel(start, end);
    EXPECT_EQ("2.500", Text());
    EXPECT_EQ(0, start);
    EXPECT_EQ(5, end);
}

}  // namespace
