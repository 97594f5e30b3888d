// Report settings and column defaults, the colour functions, the text formats and the text
// height cache.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TextMeasure.h"
#include "wexgrid/DataGrid.h"

namespace {

// A default REPORT_GLOBALINFO is read as 31 consecutive DWORDs and compared with the table. The
// static_assert fixes the size, so the cast read covers exactly the struct, and failures report
// the field numbered from 1.
TEST(ReportModel, SettingsAndColumnsStartAtTheirDefaults) {
    REPORT_GLOBALINFO info;
    const DWORD expected[31] = {1, 0xFFFFFF, 0xFFFFFF, 0xF0F0F0, 0x7F7F7F, 0, 0, 0xFFFFFF, 0xFAF1EB, 0xC3C3C3, 0xCD5D2D,
                                0xDC9B70, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 0xFFFFFF, 0x7C441F, 0, 0, 0xFFFFFF};
    static_assert(sizeof(REPORT_GLOBALINFO) == 31 * 4, "31 fields of 32 bits");
    const DWORD* fields = reinterpret_cast<const DWORD*>(&info);
    for (int i = 0; i < 31; ++i) EXPECT_EQ(expected[i], fields[i]) << "field " << i + 1;

    GRID_COLUMN column;
    EXPECT_TRUE(column.strText.IsEmpty());
    EXPECT_EQ(0, column.bEnableHeaderFontColor | column.bEnableCellFontColor | column.nHeaderAlign | column.nCellAlign |
                     column.nLayoutType);
    EXPECT_EQ(100, column.nWidth);
    EXPECT_EQ(100, column.nScale);
    EXPECT_EQ(50, column.nMinWidth);
    EXPECT_EQ(&_StringLessThan, column.pfnLessThan);
    EXPECT_EQ(SORT_NONE, column.nSortState);
}

// Blending 0x0000FF and 0xFFFFFF at 1:1 gives 0x7F7FFF: per byte, (0xFF + 0xFF) / 2 = 0xFF and
// (0x00 + 0xFF) / 2 = 0x7F, rounded down. A weight of 0 on the second colour returns the first
// unchanged.
TEST(ReportModel, ColourBlendsAndGreyMapping) {
    EXPECT_EQ(0x7F7FFFu, BlendColors(0x0000FF, 1, 0xFFFFFF, 1));
    EXPECT_EQ(0x0000FFu, BlendColors(0x0000FF, 3, 0xFFFFFF, 0));
    COLORREF colours[3] = {0x102030, 0x405060, 0x708090};
    int weights[3] = {1, 1, 1};
    // Three colours at equal weights average to the middle one. A null array or a count of 0 gives
    // 0, and all-zero weights give the first colour.
    EXPECT_EQ(0x405060u, BlendColorList(colours, weights, 3));
    EXPECT_EQ(0u, BlendColorList(nullptr, weights, 3));
    EXPECT_EQ(0u, BlendColorList(colours, nullptr, 3));
    EXPECT_EQ(0u, BlendColorList(colours, weights, 0));
    int zero[3] = {0, 0, 0};
    EXPECT_EQ(0x102030u, BlendColorList(colours, zero, 3));
    // Black maps to the third argument and white to the second.
    EXPECT_EQ(0x00AA00u, MapGreyToColors(0x000000, 0x0000FF, 0x00AA00));
    EXPECT_EQ(0x0000FFu, MapGreyToColors(0xFFFFFF, 0x0000FF, 0x00AA00));
}

// Every result includes 0xA10. Align 2 adds DT_CENTER and align 3 adds DT_RIGHT, dropping the
// incoming DT_CENTER. The incoming 0x40020 is dropped under align 1 and mode 2, but kept under the
// out-of-range 9 and 7.
TEST(TextFormats, AlignmentAndTextModeBecomeDrawTextFlags) {
    struct Case {
        UINT format;
        int align, mode;
        UINT expected;
    } cases[] = {
        {0, 0, 0, 0xA10},
        {DT_RIGHT, 1, 0, 0xA10},
        {DT_RIGHT, 2, 0, 0xA10 | DT_CENTER},
        {DT_CENTER, 3, 0, 0xA10 | DT_RIGHT},
        {DT_CENTER, 0, 1, 0xA10 | DT_CENTER | 0x40020},
        {0x40020, 1, 2, 0xA10},
        {0x40020, 9, 7, 0xA10 | 0x40020},
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, MakeTextFormat(c.format, c.align, c.mode));
}

// Empty words between commas are dropped, a tab splits words even when the separator is a comma,
// and null text returns 0 and leaves the vector empty.
TEST(TextFormats, SplitTextDropsEmptyWordsAndSplitsAtTabs) {
    std::vector<std::string> words;
    EXPECT_EQ(2, SplitText(",,a,,b,", words, ','));
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), words);
    EXPECT_EQ(2, SplitText("x\ty", words, ','));
    EXPECT_EQ(0, SplitText(nullptr, words, ','));
    EXPECT_TRUE(words.empty());
}

// A memory DC with the stock GUI font selected gives every measurement the same font. The old
// object is selected back before the DC is deleted.
class CalcerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        dc = ::CreateCompatibleDC(nullptr);
        old = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    }
    void TearDown() override {
        ::SelectObject(dc, old);
        ::DeleteDC(dc);
    }
    // Measures text at the given width with DT_CALCRECT, starting from a rectangle of zero height.
    int Height(const char* text, int width, UINT format) {
        RECT rect = {0, 0, width, 0};
        return calcer.CalcTextHeight(dc, text, &rect, format | DT_CALCRECT);
    }
    HDC dc = nullptr;
    HGDIOBJ old = nullptr;
    CTextRangeCalcer calcer;
    UINT wrap = MakeTextFormat(0, 1, 2);
    UINT single = MakeTextFormat(0, 1, 1);
};

// The first single-line height is reused for a longer text at another width, so the count stays at
// 1. After Reset, the next text is measured again.
TEST_F(CalcerFixture, SingleLineHeightIsMeasuredOnceUntilReset) {
    int first = Height("Ag", 100, single);
    EXPECT_GT(first, 0);
    EXPECT_EQ(first, Height("a much longer text that would wrap", 20, single));
    EXPECT_EQ(1, calcer.MeasureCount());
    calcer.Reset();
    Height("Ag", 100, single);
    EXPECT_EQ(2, calcer.MeasureCount());
}

TEST_F(CalcerFixture, WrappedLinesAreMeasuredOncePerWidthAndLength) {
    // The count below shows the empty text is never measured: after it and two ten-byte texts,
    // only one measurement has been made.
    EXPECT_EQ(0, Height("", 200, wrap));
    int line = Height("abcdefghij", 400, wrap);
    EXPECT_GT(line, 0);
    EXPECT_EQ(line, Height("0123456789", 400, wrap));   // same length: from the cache
    EXPECT_EQ(1, calcer.MeasureCount());
    Height("abcdefghijklmnopqrst", 400, wrap);            // 20 bytes: measured
    EXPECT_EQ(2, calcer.MeasureCount());
    EXPECT_EQ(line, Height("abcdefghijklmno", 400, wrap));   // 15 between equal heights: not measured
    EXPECT_EQ(2, calcer.MeasureCount());
    Height("abcdefghij", 300, wrap);                      // another width: measured
    EXPECT_EQ(3, calcer.MeasureCount());
    // Lines: "a", an empty line, "b"; a tab ends a line too.
    EXPECT_EQ(2 * Height("a", 400, wrap), Height("x\ty", 400, wrap));
    int a = Height("a", 400, wrap);
    EXPECT_EQ(2 * a, Height("a\r\nb", 400, wrap));
    EXPECT_EQ(2 * a, Height("a\n\nb", 400, wrap));
    // A blank line between "\r\n" pairs is only required not to lower the height below two lines.
    EXPECT_GE(Height("a\r\n\r\nb", 400, wrap), 2 * a);   // a, an empty line, b
}

}  // namespace

namespace {

// Opens the protected parts of a form to the test.
class OpenForm : public CDataGrid {
public:
    using CSubForm::Enter2ColorMode;
    using CSubForm::GetColumnIndexByName;
    using CSubForm::Leave2ColorMode;
};

// A nested Enter2ColorMode followed by Leave2ColorMode restores the first colours, not the nested
// ones, and a second Leave keeps them. A form with no columns returns -1 for "Col0".
TEST(SubForm, TwoColourModeNestsAndRestoresTheTitleColours) {
    OpenForm form;
    form.SetTitleFontColor(RGB(1, 2, 3));
    form.SetTitleLineColor(RGB(4, 5, 6));
    form.Enter2ColorMode(RGB(0, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(RGB(0, 0, 0), form.m_clrTitleFont);
    form.Enter2ColorMode(RGB(9, 9, 9), RGB(255, 255, 255));
    form.Leave2ColorMode();
    EXPECT_EQ(RGB(1, 2, 3), form.m_clrTitleFont);
    EXPECT_EQ(RGB(4, 5, 6), form.m_clrTitleLine);
    form.Leave2ColorMode();
    EXPECT_EQ(RGB(1, 2, 3), form.m_clrTitleFont);
    EXPECT_EQ(-1, form.GetColumnIndexByName("Col0"));
}

}  // namespace
