// The framework's window classes are CObjects: each names its class and base, so code holding a
// window can ask what kind it is.
#include <gtest/gtest.h>

#include "fw/Controls.h"
#include "fw/Dialog.h"
#include "fw/HtmlView.h"
#include "fw/ImageButton.h"

namespace {

TEST(WindowClasses, EachNamesItsClassAndAnswersIsKindOfAlongItsBases) {
    // One row per class: the name it reports and the class its base-class function returns.
    struct Case {
        const CRuntimeClass* cls;
        const char* name;
        const CRuntimeClass* base;
    } cases[] = {
        {RUNTIME_CLASS(CWnd), "CWnd", RUNTIME_CLASS(CObject)},
        {RUNTIME_CLASS(CButton), "CButton", RUNTIME_CLASS(CWnd)},
        {RUNTIME_CLASS(CStatic), "CStatic", RUNTIME_CLASS(CWnd)},
        {RUNTIME_CLASS(CEdit), "CEdit", RUNTIME_CLASS(CWnd)},
        {RUNTIME_CLASS(CComboBox), "CComboBox", RUNTIME_CLASS(CWnd)},
        {RUNTIME_CLASS(CScrollBar), "CScrollBar", RUNTIME_CLASS(CWnd)},
        {RUNTIME_CLASS(CDialog), "CDialog", RUNTIME_CLASS(CWnd)},
        {RUNTIME_CLASS(CImageButton), "CImageButton", RUNTIME_CLASS(CButton)},
        {RUNTIME_CLASS(CHtmlView), "CHtmlView", RUNTIME_CLASS(CWnd)},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.name, c.cls->m_lpszClassName);
        EXPECT_EQ(c.base, c.cls->m_pfnGetBaseClass()) << c.name;
        // None of these classes can be made through CreateObject; it returns null for each.
        EXPECT_EQ(nullptr, c.cls->CreateObject()) << c.name;
    }

    CImageButton button;
    CWnd* window = &button;
    // Asked through a CWnd pointer, GetRuntimeClass still gives the most derived class, and
    // IsKindOf walks its bases up to CObject but never sideways to CEdit.
    EXPECT_EQ(RUNTIME_CLASS(CImageButton), window->GetRuntimeClass());
    EXPECT_TRUE(window->IsKindOf(RUNTIME_CLASS(CButton)));
    EXPECT_TRUE(window->IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(window->IsKindOf(RUNTIME_CLASS(CEdit)));
    // The dialog never gets a window; only its class is checked.
    CDialog dialog;
    EXPECT_TRUE(dialog.IsKindOf(RUNTIME_CLASS(CWnd)));
    EXPECT_FALSE(dialog.IsKindOf(RUNTIME_CLASS(CButton)));
}

}  // namespace
