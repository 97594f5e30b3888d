// The resource module: the program by default; a scope switches it to a plug-in's module, so
// that dialogs and texts come from the plug-in, and restores the one before.
#include "TestResources.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Loaded once on first use and kept for the program's life; null if the module cannot be loaded,
// which the tests assert against.
HINSTANCE ResourceModule() {
    static HINSTANCE module =
        ::LoadLibraryExA(ProgramFolder() + "framework_ui_test_resources.dll", nullptr, 0);
    return module;
}

}  // namespace

TEST(ResourceScope, ProgramIsTheResourceModuleByDefault) {
    HINSTANCE program = ::GetModuleHandleA(nullptr);
    EXPECT_EQ(program, FwThisModule());
    EXPECT_EQ(program, AfxGetInstanceHandle());
    EXPECT_EQ(program, AfxGetResourceHandle());
}

TEST(ResourceScope, ScopesSwitchTheModuleAndRestoreTheOneBefore) {
    HINSTANCE program = ::GetModuleHandleA(nullptr), plugin = ResourceModule();
    ASSERT_NE(nullptr, plugin);
    {
        // Nested scopes are undone in reverse order: the inner one restores the plug-in, the outer
        // one the program.
        CResourceScope outer(plugin);
        EXPECT_EQ(plugin, AfxGetResourceHandle());
        {
            CResourceScope inner(program);
            EXPECT_EQ(program, AfxGetResourceHandle());
        }
        EXPECT_EQ(plugin, AfxGetResourceHandle());
    }
    EXPECT_EQ(program, AfxGetResourceHandle());
}

TEST(ResourceScope, DialogsAndTextsComeFromTheCurrentResourceModule) {
    struct Case {
        HINSTANCE module;
        const char* caption;
        const char* prompt;
    };
    ASSERT_NE(nullptr, ResourceModule());
    // The same template and string ids give different texts depending on which module is current.
    const Case cases[] = {
        {::GetModuleHandleA(nullptr), "行情中心", "确定要退出吗？"},
        {ResourceModule(), "插件对话框", "来自插件的文字"},
    };
    for (const Case& c : cases) {
        CResourceScope scope(c.module);
        // Created inside the scope, so its template is looked up in that scope's module.
        CDialog dialog;
        ASSERT_TRUE(dialog.Create(IDD_FW_HIDDEN));
        EXPECT_EQ(CString(c.caption), dialog.GetWindowText());
        CString prompt;
        EXPECT_TRUE(prompt.LoadString(IDS_FW_PROMPT));
        EXPECT_EQ(CString(c.prompt), prompt);
    }
}
