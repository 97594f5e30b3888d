// The tree property sheet: pages in a tree, Chinese button captions whatever the pages set, and
// the skin keys of the sheet, its page frame and its buttons.
#include <gtest/gtest.h>

#include <string>

#include "ControlsSupport.h"
#include "wexgrid/TreePropSheet.h"

#include <commctrl.h>

namespace {

// A page that renames the sheet's buttons while it is made, as pages of other kits do.
class RenamingPage : public CPropertyPage {
public:
    // Every instance shares dialog template 7001 and the caption "General"; tests rename a second
    // instance through m_strCaption before adding it.
    RenamingPage() : CPropertyPage(7001, "General") {}
    // Writes English captions onto the sheet's OK and Cancel after the base init, so the sheet's
    // own captions are seen to win only if the sheet sets them after its pages are made.
    BOOL OnInitDialog() override {
        CPropertyPage::OnInitDialog();
        ::SetDlgItemTextA(::GetParent(m_hWnd), IDOK, "Apply");
        ::SetDlgItemTextA(::GetParent(m_hWnd), IDCANCEL, "Close");
        return TRUE;
    }
};

// The line the skin engine's record holds for one binding: "bind", the handle in decimal, the key,
// tab-separated and newline-ended; a handle of 0x1A2B with key "sysdlg" gives
// "bind\t6699\tsysdlg\n".
std::string Binding(HWND window, const char* key) {
    return "bind\t" + std::to_string(reinterpret_cast<UINT_PTR>(window)) + "\t" + key + "\n";
}

TEST(TreePropSheet, ButtonsReadTheChineseCaptionsAndEverythingIsSkinned) {
    // The engine must be loaded before Create so the sheet's bindings land in its record.
    ASSERT_NE(nullptr, LoadSkinEngine());
    RenamingPage first, second;
    second.m_strCaption = "Advanced";
    CTreePropSheet sheet("Settings");
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    ASSERT_TRUE(sheet.Create());
    // One buffer is read twice; GetDlgItemTextA always writes a terminated string into it.
    char text[32] = {};
    ::GetDlgItemTextA(sheet.m_hWnd, IDOK, text, sizeof text);
    EXPECT_STREQ("确定", text);
    ::GetDlgItemTextA(sheet.m_hWnd, IDCANCEL, text, sizeof text);
    EXPECT_STREQ("取消", text);

    std::string record = SkinEngineRecord();
    EXPECT_NE(std::string::npos, record.find(Binding(sheet.m_hWnd, "sysdlg")));
    // The child with id 12445 is bound to the same key as the sheet itself.
    EXPECT_NE(std::string::npos, record.find(Binding(::GetDlgItem(sheet.m_hWnd, 12445), "sysdlg")));
    EXPECT_NE(std::string::npos, record.find(Binding(::GetDlgItem(sheet.m_hWnd, IDOK), "button")));
    EXPECT_NE(std::string::npos, record.find(Binding(::GetDlgItem(sheet.m_hWnd, IDCANCEL), "button")));

    EXPECT_EQ(0, sheet.GetActiveIndex());
    // The first page's visibility is only required when the sheet itself is visible, since every
    // child of a hidden sheet reports invisible.
    EXPECT_TRUE(::IsWindowVisible(first.m_hWnd) || !::IsWindowVisible(sheet.m_hWnd));
    EXPECT_TRUE(sheet.SetActivePage(1));
    // Reads the WS_VISIBLE style bit rather than IsWindowVisible, so the switch is seen even while
    // the sheet window is hidden.
    EXPECT_FALSE(::GetWindowLongPtrA(first.m_hWnd, GWL_STYLE) & WS_VISIBLE);
    EXPECT_TRUE(::GetWindowLongPtrA(second.m_hWnd, GWL_STYLE) & WS_VISIBLE);
    // Index 2 is past the last of two pages, so the switch is refused.
    EXPECT_FALSE(sheet.SetActivePage(2));
}

// Fires every 30 ms until the modal sheet exists, found by its title, then stops itself and posts
// an OK click into the modal loop; while the window is missing it simply returns and waits for the
// next tick.
void CALLBACK PressOk(HWND, UINT, UINT_PTR id, DWORD) {
    HWND sheet = ::FindWindowA(nullptr, "Modal settings");
    if (!sheet) return;
    ::KillTimer(nullptr, id);
    ::PostMessageA(sheet, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

TEST(TreePropSheet, ModalRunEndsWithTheButtonPressed) {
    RenamingPage page;
    CTreePropSheet sheet("Modal settings");
    sheet.AddPage(&page);
    // A thread timer with no window: its callback runs only from the message loop that DoModal
    // pumps.
    UINT_PTR timer = ::SetTimer(nullptr, 0, 30, PressOk);
    EXPECT_EQ(IDOK, sheet.DoModal());
    ::KillTimer(nullptr, timer);
    // After the modal run the sheet's window is destroyed and detached from the object.
    EXPECT_EQ(nullptr, sheet.m_hWnd);
}

// A page that writes down what the sheet tells it; it may refuse to commit.
class RecordingPage : public CPropertyPage {
public:
    RecordingPage(const char* caption, std::string* log) : CPropertyPage(7001, caption), m_log(log) {}
    // Logs the call, then commits through the base class or refuses with FALSE when accept has
    // been cleared.
    BOOL OnApply() override {
        *m_log += std::string(m_strCaption) + ":apply;";
        return accept ? CPropertyPage::OnApply() : FALSE;
    }
    void OnOK() override { *m_log += std::string(m_strCaption) + ":ok;"; }
    void OnCancel() override { *m_log += std::string(m_strCaption) + ":cancel;"; }
    // Cleared by a test to make this page refuse to commit.
    bool accept = true;

private:
    // Not owned: points to the fixture's log, which is declared before the pages and so outlives
    // them.
    std::string* m_log;
};

class TwoPageSheet : public ::testing::Test {
protected:
    // Pages and the apply button are set up before Create. The ASSERT here returns only from Make,
    // so the calling test carries on after a failed Create.
    void Make(bool applyButton) {
        sheet.AddPage(&first);
        sheet.AddPage(&second);
        sheet.ShowApplyButton(applyButton);
        ASSERT_TRUE(sheet.Create());
        sheet.ShowWindow(SW_SHOW);
    }
    // SendMessage handles the click synchronously, so its effects are visible as soon as Press
    // returns.
    void Press(int id) { sheet.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    // Null when the sheet was made without an apply button.
    HWND Apply() const { return ::GetDlgItem(sheet.m_hWnd, CTreePropSheet::ID_APPLY_NOW); }

    std::string log;
    RecordingPage first{"A", &log};
    RecordingPage second{"B", &log};
    // Declared last, so it is destroyed before the pages it holds pointers to.
    CTreePropSheet sheet{"Two pages"};
};

TEST_F(TwoPageSheet, OkHasEveryPageCommitThenEndsTheSheet) {
    Make(false);
    EXPECT_EQ(nullptr, Apply());
    Press(IDOK);
    // Each page runs OnApply then OnOK, in page order, A completely before B.
    EXPECT_EQ("A:apply;A:ok;B:apply;B:ok;", log);
    EXPECT_FALSE(::IsWindowVisible(sheet.m_hWnd));
}

TEST_F(TwoPageSheet, APageThatRefusesKeepsTheSheetOpenOnThatPage) {
    Make(false);
    second.accept = false;
    Press(IDOK);
    // B refused, so its OnOK never runs, and the sheet stays open showing B at index 1.
    EXPECT_EQ("A:apply;A:ok;B:apply;", log);
    EXPECT_TRUE(::IsWindowVisible(sheet.m_hWnd));
    EXPECT_EQ(1, sheet.GetActiveIndex());
}

// The page that refused is shown and highlighted in the tree, whichever page the user had chosen
// there, for OK and for Apply alike.
TEST_F(TwoPageSheet, TheTreeHighlightsThePageThatRefused) {
    Make(true);
    second.accept = false;
    HWND tree = ::GetDlgItem(sheet.m_hWnd, CTreePropSheet::IDC_PAGE_TREE);
    ASSERT_NE(nullptr, tree);
    // The tree item at the caret stores its page index in lParam; gives -1 when nothing is
    // selected or the item cannot be read.
    auto selectedPage = [&]() -> LPARAM {
        TVITEMA item = {};
        item.mask = TVIF_PARAM;
        item.hItem = reinterpret_cast<HTREEITEM>(::SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
        if (!item.hItem || !::SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item))) return -1;
        return item.lParam;
    };
    // Same run for OK and Apply: first select the root item, page 0, so the refusal has to move
    // both the active page and the tree selection.
    for (int button : {IDOK, static_cast<int>(CTreePropSheet::ID_APPLY_NOW)}) {
        HTREEITEM first = reinterpret_cast<HTREEITEM>(::SendMessageA(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
        ::SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(first));
        ASSERT_EQ(0, sheet.GetActiveIndex()) << button;
        ASSERT_EQ(0, selectedPage()) << button;
        Press(button);
        EXPECT_EQ(1, sheet.GetActiveIndex()) << button;
        EXPECT_EQ(1, selectedPage()) << button;
        EXPECT_TRUE(::IsWindowVisible(sheet.m_hWnd)) << button;
    }
}

// The close box, sent as WM_CLOSE, must give the same cancel sequence as the Cancel button; the
// sheet is shown again in between because Cancel hid it.
TEST_F(TwoPageSheet, CancelAndTheCloseBoxLetEveryPageDropItsChanges) {
    Make(false);
    Press(IDCANCEL);
    EXPECT_EQ("A:cancel;B:cancel;", log);
    EXPECT_FALSE(::IsWindowVisible(sheet.m_hWnd));
    log.clear();
    sheet.ShowWindow(SW_SHOW);
    sheet.SendMessage(WM_CLOSE);
    EXPECT_EQ("A:cancel;B:cancel;", log);
}

TEST_F(TwoPageSheet, ApplyIsThereWhenAskedForAndCommitsWhileTheSheetStays) {
    ASSERT_NE(nullptr, LoadSkinEngine());
    Make(true);
    HWND apply = Apply();
    ASSERT_NE(nullptr, apply);
    char text[32] = {};
    ::GetWindowTextA(apply, text, sizeof text);
    EXPECT_STREQ("应用", text);
    RECT ok, cancel, applyRect;
    ::GetWindowRect(::GetDlgItem(sheet.m_hWnd, IDOK), &ok);
    ::GetWindowRect(::GetDlgItem(sheet.m_hWnd, IDCANCEL), &cancel);
    ::GetWindowRect(apply, &applyRect);
    // The buttons sit left to right: OK, Cancel, Apply.
    EXPECT_LT(ok.right, cancel.left);
    EXPECT_LT(cancel.right, applyRect.left);
    EXPECT_NE(std::string::npos, SkinEngineRecord().find(Binding(apply, "button")));

    EXPECT_FALSE(::IsWindowEnabled(apply));   // nothing changed yet
    // Marking any page modified enables the sheet's Apply button.
    second.SetModified();
    EXPECT_TRUE(::IsWindowEnabled(apply));
    Press(CTreePropSheet::ID_APPLY_NOW);
    // Apply runs the same per-page sequence as OK, page A included although only B was modified,
    // then clears B's modified flag and disables the button again.
    EXPECT_EQ("A:apply;A:ok;B:apply;B:ok;", log);
    EXPECT_TRUE(::IsWindowVisible(sheet.m_hWnd));
    EXPECT_FALSE(second.IsModified());
    EXPECT_FALSE(::IsWindowEnabled(apply));
}

}  // namespace
