// The message box hook: every box goes through it, it records what would have been shown and
// answers for the user, and setting one hands back the one it replaces.
#include "TestResources.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// What the hook received for one box, compared field by field with what the case expects.
struct Box {
    HWND owner;
    std::string text;
    std::string caption;
    UINT type;
};

}  // namespace

TEST(MessageBoxHook, RecordsEveryBoxAndAnswersForTheUser) {
    CWnd owner;
    ASSERT_TRUE(CreateHiddenWindow(owner));
    struct Case {
        std::function<int()> show;
        Box expected;
    };
    // Three routes to a box: AfxMessageBox with a text, FwMessageBox with an owner and caption,
    // and AfxMessageBox with a string id; both AfxMessageBox cases expect the application name as
    // caption.
    const Case cases[] = {
        {[] { return AfxMessageBox("读取配置失败", MB_YESNO | MB_ICONQUESTION); },
         {nullptr, "读取配置失败", "FwUiTest", MB_YESNO | MB_ICONQUESTION}},
        {[&] { return FwMessageBox(owner.m_hWnd, "网络连接失败", "致命错误", MB_ICONERROR); },
         {owner.m_hWnd, "网络连接失败", "致命错误", MB_ICONERROR}},
        {[] { return AfxMessageBox(IDS_FW_PROMPT); }, {nullptr, "确定要退出吗？", "FwUiTest", MB_OK}},
    };
    for (const Case& c : cases) {
        Box seen = {};
        int calls = 0;
        // Replaces the environment's failing hook for one pass of the loop and restores it at the
        // end of that pass.
        ScopedMessageBoxHook hook([&](HWND boxOwner, const char* text, const char* caption, UINT type) {
            ++calls;
            seen = Box{boxOwner, text, caption, type};
            return IDYES;
        });
        EXPECT_EQ(IDYES, c.show());
        EXPECT_EQ(1, calls);
        // Checked only where an owner is expected, so the owner AfxMessageBox picks is not pinned
        // down.
        if (c.expected.owner) {
            EXPECT_EQ(c.expected.owner, seen.owner);
        }
        EXPECT_EQ(c.expected.text, seen.text);
        EXPECT_EQ(c.expected.caption, seen.caption);
        EXPECT_EQ(c.expected.type, seen.type);
    }
}

TEST(MessageBoxHook, SettingAHookHandsBackTheOneItReplaces) {
    FwMessageBoxHook first = [](HWND, const char*, const char*, UINT) { return 1; };
    FwMessageBoxHook second = [](HWND, const char*, const char*, UINT) { return 2; };
    // outer is the hook in place before the test, put back at its end.
    FwMessageBoxHook outer = FwSetMessageBoxHook(first);
    EXPECT_EQ(1, FwMessageBox(nullptr, "a", "b", MB_OK));
    FwMessageBoxHook previous = FwSetMessageBoxHook(second);
    ASSERT_TRUE(previous);
    // The handed-back hook is still callable and still answers as the first one did.
    EXPECT_EQ(1, previous(nullptr, "a", "b", MB_OK));
    EXPECT_EQ(2, FwMessageBox(nullptr, "a", "b", MB_OK));
    FwSetMessageBoxHook(outer);
}
