// The column filter: the wildcard rule, conditions joined by and/or, hidden rows shown again,
// and the dialog taken from the resource module through the host.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GridTableFixture.h"
#include "fw/Menu.h"

namespace {

// Without wildcards the whole text must equal the pattern, ignoring case. "6*" needs at least one
// character after the 6: "x6y" matches, "x6" and "6" do not. "0?0" is found inside " 600000", "A*"
// fails "abc", and ? takes a whole double-byte character but never an empty text.
TEST(IsStringMatch, WildcardsMatchWhereThePatternOccurs) {
    struct Case {
        const char* text;
        const char* pattern;
        bool match;
    } cases[] = {
        {"ABC", "abc", true},    {"abc", "abc", true},     {"abcd", "abc", false},   {" 600000", "6*", true},
        {"x6y", "6*", true},     {"x6", "6*", false},      {"6", "6*", false},       {"x6", "*6", true},
        {" 600000", "0?0", true}, {"abc", "A*", false},    {"abxbc", "a*bc", false}, {"abc", "a*c", true},
        {"a", "?", true},        {"", "?", false},         {"中文", "??", true},     {"中", "???", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.match, CQVGridTable::IsStringMatch(c.text, c.pattern) != FALSE)
            << "'" << c.text << "' against '" << c.pattern << "'";
}

// Row 0 is the header. Rows 1..n hold the texts, and a filtered-out row keeps a height of 0, which
// is why Visible skips it.
class FilterFixture : public GridTableFixture {
protected:
    void Fill(int col, const std::vector<const char*>& texts) {
        MakeTable(static_cast<int>(texts.size()) + 1, 3);
        for (size_t i = 0; i < texts.size(); ++i) table->SetItemText(static_cast<int>(i) + 1, col, texts[i]);
    }
    std::vector<std::string> Visible(int col) {
        std::vector<std::string> texts;
        for (int r = 1; r < table->GetRowCount(); ++r)
            if (table->GetRowHeight(r) > 0) texts.push_back(table->GetItemText(r, col).GetString());
        return texts;
    }
};

TEST_F(FilterFixture, ConditionsKeepOrHideRowsByTheirTexts) {
    Fill(1, {"ABC", "abc", "abcd", "", "099", "20"});
    // FilterCol returns how many rows it hid. Here "=abc" hides abcd, 099 and 20, keeping both
    // cases of abc and the empty text. The "<100" filter that follows compares as strings, so "20"
    // is hidden.
    EXPECT_EQ(3, table->FilterCol(1, 1, "abc", -1, "", FALSE));
    EXPECT_EQ((std::vector<std::string>{"ABC", "abc", ""}), Visible(1));
    // A new filter starts from every row shown.
    EXPECT_EQ(4, table->FilterCol(1, 0, "100", -1, "", FALSE));
    EXPECT_EQ((std::vector<std::string>{"", "099"}), Visible(1));
    // Operator -1 clears the filter, and column 3 lies outside the 3-column table, which gives -1.
    EXPECT_EQ(0, table->FilterCol(1, -1, "", -1, "", FALSE));
    EXPECT_EQ(6u, Visible(1).size());
    EXPECT_EQ(-1, table->FilterCol(3, 1, "x", -1, "", FALSE));
}

TEST_F(FilterFixture, SecondConditionJoinsByAndOrOr) {
    std::vector<const char*> letters;
    // Static storage keeps the pointers valid, and the zeroed second byte makes each entry a
    // one-letter string.
    static char storage[26][2];
    for (int i = 0; i < 26; ++i) {
        storage[i][0] = static_cast<char>('A' + i);
        letters.push_back(storage[i]);
    }
    Fill(2, letters);
    // ">M" and "<C" joined by and keep nothing, so all 26 rows are hidden. Joined by or they keep
    // A, B and N to Z.
    EXPECT_EQ(26, table->FilterCol(2, 2, "M", 0, "C", FALSE));
    EXPECT_TRUE(Visible(2).empty());
    table->FilterCol(2, 2, "M", 0, "C", TRUE);
    std::vector<std::string> kept = Visible(2);
    std::vector<std::string> expected = {"A", "B"};
    for (char ch = 'N'; ch <= 'Z'; ++ch) expected.push_back(std::string(1, ch));
    EXPECT_EQ(expected, kept);
}

struct DialogSeen {
    bool found = false;
    std::string firstCombo, secondCombo;
    // andChecked starts true so the test proves the dialog cleared it.
    bool orChecked = false, andChecked = true;
};
DialogSeen g_seen;
const char* g_firstValue = "6*";

BOOL CALLBACK FindFilterDialog(HWND window, LPARAM found) {
    char caption[64] = {};
    ::GetWindowTextA(window, caption, sizeof caption);
    if (std::string(caption) == "过滤条件设置") {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

// Runs every 50 ms inside the filter dialog's modal loop until the dialog exists, then stops. It
// records the dialog's starting values, chooses "=" with "6*", and confirms.
void CALLBACK AnswerFilterDialog(HWND, UINT, UINT_PTR id, DWORD) {
    HWND dialog = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), FindFilterDialog, reinterpret_cast<LPARAM>(&dialog));
    if (!dialog) return;
    ::KillTimer(nullptr, id);
    g_seen.found = true;
    char text[64] = {};
    ::GetDlgItemTextA(dialog, 1001, text, sizeof text);
    g_seen.firstCombo = text;
    ::GetDlgItemTextA(dialog, 1002, text, sizeof text);
    g_seen.secondCombo = text;
    g_seen.orChecked = ::IsDlgButtonChecked(dialog, 1006) == BST_CHECKED;
    g_seen.andChecked = ::IsDlgButtonChecked(dialog, 1005) == BST_CHECKED;
    ::SendDlgItemMessageA(dialog, 1001, CB_SETCURSEL, 1, 0);   // "="
    ::SetDlgItemTextA(dialog, 1003, g_firstValue);
    ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
}

TEST_F(FilterFixture, DialogFromTheResourceModuleFiltersTheRightClickedColumn) {
    Fill(2, {" 600000", "x6y", "x6", "6", "", "601"});
    // The menu hook returns 0 at once, so the right-click only picks column 2 and no blocking menu
    // opens.
    FwTrackMenuHook previous = FwSetTrackMenuHook([](HMENU, UINT, int, int, HWND) -> UINT { return 0; });
    Click(WM_RBUTTONDOWN, WM_RBUTTONUP, CellPoint(0, 2));
    FwSetTrackMenuHook(previous);

    g_seen = DialogSeen();
    UINT_PTR timer = ::SetTimer(nullptr, 0, 50, AnswerFilterDialog);
    table->SendMessage(WM_COMMAND, ID_GRID_SET_FILTER, 0);
    ::KillTimer(nullptr, timer);
    ASSERT_TRUE(g_seen.found);
    EXPECT_EQ("<", g_seen.firstCombo);
    EXPECT_EQ("<不使用附加条件>", g_seen.secondCombo);
    EXPECT_TRUE(g_seen.orChecked);
    EXPECT_FALSE(g_seen.andChecked);
    // "=6*" follows the wildcard rule above: "x6" and "6" are hidden, and the empty text stays.
    EXPECT_EQ((std::vector<std::string>{" 600000", "x6y", "", "601"}), Visible(2));
    EXPECT_EQ(2, table->GetFilteredColumn());

    table->SendMessage(WM_COMMAND, ID_GRID_CANCEL_FILTER, 0);
    EXPECT_EQ(6u, Visible(2).size());
    EXPECT_EQ(-1, table->GetFilteredColumn());
    EXPECT_EQ(0, table->GetHiddenRowCount());
}

}  // namespace
