// The small helpers of the common library: colour blending, splitting, program folders, the
// environment and raising a window.
#include "shell/common/AppFolders.h"
#include "shell/common/Colours.h"
#include "shell/common/TextFunctions.h"
#include "shell/common/WindowRaise.h"

#include <gtest/gtest.h>

// Each channel moves percent of its distance toward the target, in integer steps, and stops at the
// target. Example: 200 toward 100 at 33% moves 33 to reach 167, and 0 toward 255 moves 255 * 33 /
// 100 = 84.
TEST(BlendColorTest, MovesEachChannelTowardTheTarget) {
    struct Case { COLORREF from, to; int percent; COLORREF want; } cases[] = {
        {RGB(0, 0, 0), RGB(200, 100, 50), 50, RGB(100, 50, 25)},
        {RGB(0, 0, 0), RGB(200, 100, 50), 150, RGB(200, 100, 50)},   // never past the target
        {RGB(200, 100, 50), RGB(0, 0, 0), 50, RGB(100, 50, 25)},
        {RGB(200, 100, 50), RGB(0, 0, 0), 500, RGB(0, 0, 0)},
        {RGB(10, 200, 0), RGB(20, 100, 255), 33, RGB(13, 167, 84)},   // integer steps
        {RGB(10, 200, 0), RGB(20, 100, 255), 0, RGB(10, 200, 0)},
        {RGB(10, 200, 0), RGB(20, 100, 255), 100, RGB(20, 100, 255)},
        {0x02FFFFFF, 0x01000000, 0, 0x00FFFFFF},                       // nothing above blue
    };
    // The last row's from and to carry a nonzero top byte, and the result has a zero top byte even
    // at 0%.
    for (const Case& c : cases) EXPECT_EQ(c.want, BlendColor(c.from, c.to, c.percent)) << std::hex << c.from << " " << c.percent;
}

// The "old" entry is gone after the first call, so SplitString empties the array before filling
// it. The return value counts only non-empty tokens, and a null array yields 0.
TEST(SplitStringTest, SplitsAtAnyDelimiterWithoutEmptyTokens) {
    CStringArray out;
    out.Add("old");
    EXPECT_EQ(2, SplitString("a,,b,", ",", &out));
    ASSERT_EQ(2, out.GetSize());
    EXPECT_STREQ("a", out[0]);
    EXPECT_STREQ("b", out[1]);
    // Every character of the delimiter string splits on its own, so space and ';' both separate
    // tokens here.
    EXPECT_EQ(3, SplitString(" x;y  z", " ;", &out));
    EXPECT_STREQ("z", out[2]);
    EXPECT_EQ(0, SplitString("", ",", &out));
    EXPECT_EQ(0, SplitString(",,,", ",", &out));
    EXPECT_EQ(0, SplitString("a,b", ",", nullptr));
}

TEST(SplitStringTest, KeepsChineseCharactersWhole) {
    // 億 is 83 7C in GBK: its trail byte is '|'.
    CStringArray out;
    EXPECT_EQ(2, SplitString("十億|一万", "|", &out));
    EXPECT_STREQ("十億", out[0]);
    EXPECT_STREQ("一万", out[1]);
    EXPECT_EQ(2, SplitString("上海，深圳", "，", &out));
    EXPECT_STREQ("深圳", out[1]);
    EXPECT_STREQ("ab!", AppendChar("ab", '!'));
}

// The folder ends in a backslash and is a prefix of the executable path, with only the test
// binary's name left over. Kinds 0 to 5 each append one subfolder, and any other kind, including
// (UINT)-1, gives an empty text.
TEST(AppFoldersTest, BuildsFoldersOnTheProgramFolder) {
    CString exe = GetExeFilePath();
    CString folder = GetAppFolder();
    ASSERT_FALSE(folder.IsEmpty());
    EXPECT_EQ('\\', folder[folder.GetLength() - 1]);
    EXPECT_EQ(0, exe.Find(folder));
    EXPECT_EQ(0, exe.Mid(folder.GetLength()).CompareNoCase("shell_core_test.exe"));
    const char* const want[] = {"config\\", "face\\", "Setting\\", "Block\\", "Data\\", "InfoData\\"};
    for (UINT kind = 0; kind < 6; ++kind) EXPECT_EQ(folder + want[kind], GetDataFolder(kind)) << kind;
    EXPECT_STREQ("", GetDataFolder(6));
    EXPECT_STREQ("", GetDataFolder(static_cast<UINT>(-1)));
}

// The value itself contains '=', so the entry must keep everything after the first '=' of the
// name. The Chinese name puts the ANSI code page into play.
TEST(EnvironmentTest, ListsEveryEntryAsNameEqualsValue) {
    ASSERT_TRUE(SetEnvironmentVariableA("TAVLEN_测试", "值=1"));
    CStringArray entries;
    entries.Add("kept");
    GetEnvironmentList(&entries);
    EXPECT_STREQ("kept", entries[0]);  // appended, not replaced
    bool found = false;
    for (INT_PTR i = 0; i < entries.GetSize(); ++i) found = found || entries[i] == "TAVLEN_测试=值=1";
    EXPECT_TRUE(found);
    CString text = GetEnvironmentText();
    EXPECT_GE(text.Find("TAVLEN_测试=值=1\n"), 0);
    EXPECT_EQ('\n', text[text.GetLength() - 1]);
    // A null array must be accepted without effect. The variable is then removed so that it does
    // not leak into later tests.
    GetEnvironmentList(nullptr);
    SetEnvironmentVariableA("TAVLEN_测试", nullptr);
}

// A null handle and a handle naming no window must both be ignored. The real window starts
// minimized, and after the call it must be restored, visible and not left topmost.
TEST(BringWindowToFrontTest, RestoresAndShowsWithoutStayingTopMost) {
    BringWindowToFront(nullptr);
    BringWindowToFront(reinterpret_cast<HWND>(0x1234));
    HWND window = CreateWindowA("STATIC", "前台", WS_OVERLAPPEDWINDOW | WS_MINIMIZE, 10, 10, 200, 100, nullptr,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, window);
    BringWindowToFront(window);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_FALSE(IsIconic(window));
    EXPECT_EQ(0, GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
    DestroyWindow(window);
}
