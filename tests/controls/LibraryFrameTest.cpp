// The library inside a host: its dialog templates come from the resource module the host loads,
// and the controls reach the quote configuration only through the host.
#include <gtest/gtest.h>

#include "ControlsSupport.h"
#include "wexgrid/QVGridTable.h"

namespace {

TEST(LibraryFrame, TheHostLoadsTheResourceModuleForTheLibrary) {
    CQVGridCtrl grid(2, 2);   // the first use of a library class starts the library
    EXPECT_NE(nullptr, ::GetModuleHandleA(BesideTest("Lingvar.dll").c_str()));
}

TEST(LibraryFrame, SoftKeyboardTemplateIsFoundThroughTheLibrary) {
    CQVGridCtrl grid(2, 2);
    HMODULE lingvar = ::GetModuleHandleA(BesideTest("Lingvar.dll").c_str());
    ASSERT_NE(nullptr, lingvar);
    EXPECT_NE(nullptr, ::FindResourceA(lingvar, MAKEINTRESOURCEA(6013), MAKEINTRESOURCEA(5)));
    EXPECT_NE(nullptr, ::FindResourceA(lingvar, MAKEINTRESOURCEA(105), MAKEINTRESOURCEA(5)));
    // The keyboard's template makes its window with its keys.
    CResourceScope resources(lingvar);
    CDialog keyboard(6013);
    ASSERT_TRUE(keyboard.Create(6013));
    EXPECT_NE(nullptr, ::GetDlgItem(keyboard.m_hWnd, 6000));
    EXPECT_NE(nullptr, ::GetDlgItem(keyboard.m_hWnd, 6046));
    char text[16] = {};
    ::GetDlgItemTextA(keyboard.m_hWnd, 3002, text, sizeof text);
    EXPECT_STREQ("退格", text);
    keyboard.DestroyWindow();
}

}  // namespace
