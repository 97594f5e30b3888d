// The library's window classes as a plug-in sees them from outside the library: each names its
// class and its base, answers IsKindOf along its bases, and the creatable ones can be made from
// their runtime class alone.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "ControlsSupport.h"
#include "gridkit/GridCell.h"
#include "wexgrid/KeyboardDlg.h"
#include "wexgrid/QVGridTable.h"
#include "wexgrid/SecureEdit.h"
#include "wexgrid/SkinScrollBar.h"
#include "wexgrid/ZebraReport.h"

namespace {

// One row of the table: the class object reached through RUNTIME_CLASS, the class object the
// library exports (which must be the very same address), the name it must report and the class its
// base-class function must return.
struct ClassCase {
    const CRuntimeClass* cls;
    const CRuntimeClass* exported;   // the class object the library exports
    const char* name;
    const CRuntimeClass* base;
};

// Each row checks that the macro and the exported member are one object, so code comparing against
// either gets the same answer, and that every listed class derives from CWnd and therefore from
// CObject.
TEST(RuntimeClasses, ExportedWindowClassesNameThemselvesAndTheirBases) {
    const ClassCase cases[] = {
        {RUNTIME_CLASS(CQVGridCtrl), &CQVGridCtrl::classCQVGridCtrl, "CQVGridCtrl", RUNTIME_CLASS(CGridCtrl)},
        {RUNTIME_CLASS(CQVGridTable), &CQVGridTable::classCQVGridTable, "CQVGridTable", RUNTIME_CLASS(CQVGridCtrl)},
        {RUNTIME_CLASS(CZebraReport), &CZebraReport::classCZebraReport, "CZebraReport", RUNTIME_CLASS(CWnd)},
        {RUNTIME_CLASS(CSecureEdit), &CSecureEdit::classCSecureEdit, "CSecureEdit", RUNTIME_CLASS(CEdit)},
        {RUNTIME_CLASS(CSecretComBox), &CSecretComBox::classCSecretComBox, "CSecretComBox", RUNTIME_CLASS(CComboBox)},
        {RUNTIME_CLASS(CKeyboardDlg), &CKeyboardDlg::classCKeyboardDlg, "CKeyboardDlg", RUNTIME_CLASS(CDialog)},
        {RUNTIME_CLASS(CSkinScrollBar), &CSkinScrollBar::classCSkinScrollBar, "CSkinScrollBar",
         RUNTIME_CLASS(CScrollBar)},
        {RUNTIME_CLASS(CGridCtrl), &CGridCtrl::classCGridCtrl, "CGridCtrl", RUNTIME_CLASS(CWnd)},
    };
    for (const ClassCase& c : cases) {
        EXPECT_EQ(c.exported, c.cls) << c.name;
        EXPECT_STREQ(c.name, c.cls->m_lpszClassName);
        // ASSERT returns from the whole test rather than just this row, because the next line
        // would call through a null function pointer.
        ASSERT_NE(nullptr, c.cls->m_pfnGetBaseClass) << c.name;
        EXPECT_EQ(c.base, c.cls->m_pfnGetBaseClass()) << c.name;
        EXPECT_TRUE(c.cls->IsDerivedFrom(RUNTIME_CLASS(CWnd))) << c.name;
        EXPECT_TRUE(c.cls->IsDerivedFrom(RUNTIME_CLASS(CObject))) << c.name;
    }
}

// Makes a real table window, then reads it back through the permanent handle map, so the runtime
// class seen is that of the attached C++ object.
TEST(RuntimeClasses, ObjectsAnswerIsKindOfAlongTheirBasesOnly) {
    TestParent parent;
    CQVGridTable table(3, 3, 1, 1);
    ASSERT_TRUE(table.Create(CRect(0, 0, 200, 100), &parent, 1));
    // Asked through the window map, as code that holds only the handle asks.
    CWnd* found = CWnd::FromHandlePermanent(table.m_hWnd);
    // FromHandlePermanent gives null for a handle with no attached object, so this also proves
    // Create attached the table itself.
    ASSERT_EQ(&table, found);
    EXPECT_EQ(RUNTIME_CLASS(CQVGridTable), found->GetRuntimeClass());
    // IsKindOf walks the base-class chain, so the class itself and each ancestor up to CObject
    // answer true.
    for (const CRuntimeClass* base : {RUNTIME_CLASS(CQVGridTable), RUNTIME_CLASS(CQVGridCtrl), RUNTIME_CLASS(CGridCtrl),
                                      RUNTIME_CLASS(CWnd), RUNTIME_CLASS(CObject)})
        EXPECT_TRUE(found->IsKindOf(base)) << base->m_lpszClassName;
    // Classes outside that chain answer false, including sibling controls of the same library.
    for (const CRuntimeClass* other : {RUNTIME_CLASS(CZebraReport), RUNTIME_CLASS(CEdit), RUNTIME_CLASS(CDialog)})
        EXPECT_FALSE(found->IsKindOf(other)) << other->m_lpszClassName;

    // These objects have no windows; IsKindOf needs only the runtime class, not a handle.
    CSecureEdit edit;
    CSecretComBox combo;
    CSkinScrollBar bar;
    CZebraReport report;
    EXPECT_TRUE(edit.IsKindOf(RUNTIME_CLASS(CEdit)));
    EXPECT_FALSE(edit.IsKindOf(RUNTIME_CLASS(CComboBox)));
    EXPECT_TRUE(combo.IsKindOf(RUNTIME_CLASS(CComboBox)));
    EXPECT_TRUE(bar.IsKindOf(RUNTIME_CLASS(CScrollBar)));
    EXPECT_TRUE(report.IsKindOf(RUNTIME_CLASS(CWnd)));
    // The report's base is CWnd directly, so the grid classes are not in its chain.
    EXPECT_FALSE(report.IsKindOf(RUNTIME_CLASS(CGridCtrl)));
}

// CreateObject gives null for classes that are dynamic only, while the grid cell and the base grid
// control must be creatable from their runtime class.
TEST(RuntimeClasses, OnlyCreatableClassesAreMadeFromTheirRuntimeClass) {
    for (const CRuntimeClass* dynamicOnly : {RUNTIME_CLASS(CQVGridCtrl), RUNTIME_CLASS(CQVGridTable),
                                             RUNTIME_CLASS(CZebraReport), RUNTIME_CLASS(CSecureEdit)})
        EXPECT_EQ(nullptr, dynamicOnly->CreateObject()) << dynamicOnly->m_lpszClassName;

    // unique_ptr deletes through CObject's virtual destructor, so the made object is freed as its
    // real class.
    std::unique_ptr<CObject> cell(RUNTIME_CLASS(CGridCell)->CreateObject());
    ASSERT_NE(nullptr, cell);
    EXPECT_EQ(RUNTIME_CLASS(CGridCell), cell->GetRuntimeClass());
    std::unique_ptr<CObject> grid(RUNTIME_CLASS(CGridCtrl)->CreateObject());
    ASSERT_NE(nullptr, grid);
    EXPECT_TRUE(grid->IsKindOf(RUNTIME_CLASS(CWnd)));
    // A base grid made this way is only a CGridCtrl, not one of the classes derived from it.
    EXPECT_FALSE(grid->IsKindOf(RUNTIME_CLASS(CQVGridCtrl)));
}

}  // namespace
