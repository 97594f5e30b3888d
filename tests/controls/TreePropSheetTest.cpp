// The tree property sheet: pages in a tree, Chinese button captions whatever the pages set, and
// the skin keys of the sheet, its page frame and its buttons.
#include <gtest/gtest.h>

#include <string>

#include "ControlsSupport.h"
#include "wexgrid/TreePropSheet.h"

namespace {

// A page that renames the sheet's buttons while it is made, as pages of other kits do.
class RenamingPage : public CPropertyPage {
public:
    RenamingPage() : CPropertyPage(7001, "General") {}
    BOOL OnInitDialog() override {
        CPropertyPage::OnInitDialog();
        ::SetDlgItemTextA(::GetParent(m_hWnd), IDOK, "Apply");
        ::SetDlgItemTextA(::GetParent(m_hWnd), IDCANCEL, "Close");
        return TRUE;
    }
};

std::string Binding(HWND window, const char* key) {
    return "bind\t" + std::to_string(reinterpret_cast<UINT_PTR>(window)) + "\t" + key + "\n";
}

TEST(TreePropSheet, ButtonsReadTheChineseCaptionsAndEverythingIsSkinned) {
    ASSERT_NE(nullptr, LoadSkinEngine());
    RenamingPage first, second;
    second.m_strCaption = "Advanced";
    CTreePropSheet sheet("Settings");
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    ASSERT_TRUE(sheet.Create());
    char text[32] = {};
    ::GetDlgItemTextA(sheet.m_hWnd, IDOK, text, sizeof text);
    EXPECT_STREQ("确定", text);
    ::GetDlgItemTextA(sheet.m_hWnd, IDCANCEL, text, sizeof text);
    EXPECT_STREQ("取消", text);

    std::string record = SkinEngineRecord();
    EXPECT_NE(std::string::npos, record.find(Binding(sheet.m_hWnd, "sysdlg")));
    EXPECT_NE(std::string::npos, record.find(Binding(::GetDlgItem(sheet.m_hWnd, 12445), "sysdlg")));
    EXPECT_NE(std::string::npos, record.find(Binding(::GetDlgItem(sheet.m_hWnd, IDOK), "button")));
    EXPECT_NE(std::string::npos, record.find(Binding(::GetDlgItem(sheet.m_hWnd, IDCANCEL), "button")));

    EXPECT_EQ(0, sheet.GetActiveIndex());
    EXPECT_TRUE(::IsWindowVisible(first.m_hWnd) || !::IsWindowVisible(sheet.m_hWnd));
    EXPECT_TRUE(sheet.SetActivePage(1));
    EXPECT_FALSE(::GetWindowLongPtrA(first.m_hWnd, GWL_STYLE) & WS_VISIBLE);
    EXPECT_TRUE(::GetWindowLongPtrA(second.m_hWnd, GWL_STYLE) & WS_VISIBLE);
    EXPECT_FALSE(sheet.SetActivePage(2));
}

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
    UINT_PTR timer = ::SetTimer(nullptr, 0, 30, PressOk);
    EXPECT_EQ(IDOK, sheet.DoModal());
    ::KillTimer(nullptr, timer);
    EXPECT_EQ(nullptr, sheet.m_hWnd);
}

}  // namespace
