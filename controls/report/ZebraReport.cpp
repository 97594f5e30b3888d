// The report control: creation, the column set and settings, sub-forms and rows by grid position.
#include "wexgrid/ZebraReport.h"

#include "ReportView.h"
#include "TextMeasure.h"
#include "../frame/WexgridApp.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CZebraReport, CWnd)

CZebraReport::CZebraReport()
    : m_nCtrlID(0), m_clrSaved{}, m_n2ColorDepth(0), m_nHeaderHeight(0),
      m_nVScrollWidth(::GetSystemMetrics(SM_CXVSCROLL)), m_nHScrollHeight(::GetSystemMetrics(SM_CYHSCROLL)),
      m_bVScrollVisible(FALSE), m_bHScrollVisible(FALSE), m_nContentWidth(0), m_nContentHeight(0), m_nViewWidth(0),
      m_nViewHeight(0), m_nVScrollPos(0), m_nHScrollPos(0), m_pView(new CReportView), m_nResizeColumn(-1),
      m_bDragging(FALSE), m_nDragStartWidth(0), m_bTrackingLeave(FALSE), m_nSortHoverColumn(-1), m_nSelSubForm(-1),
      m_nSelRow(-1), m_nSelCell(-1), m_bScrollToSelection(FALSE), m_nCopySubForm(-1), m_nCopyRow(-1),
      m_nCopyCell(-1), m_nPendingLayouts(0), m_nLayoutPasses(0), m_pTextCalcer(new CTextRangeCalcer) {
    WexgridStart();
    // The main grid has no title and points back to this control as its host.
    m_MainGrid.m_bTitleVisible = FALSE;
    m_MainGrid.m_pHostReport = this;
}

// Sub-forms and the text cache go first; the view object is freed only after DestroyWindow, so it
// still exists while the windows are torn down.
CZebraReport::~CZebraReport() {
    ClearSubForms();
    delete m_pTextCalcer;
    m_pTextCalcer = nullptr;
    if (m_hWnd) DestroyWindow();
    delete m_pView;
}

HWND CZebraReport::GetViewWindow() const { return m_pView ? m_pView->m_hWnd : nullptr; }

// Fails if the window already exists or CreateEx fails, and a null rect places the control at
// 0,0,100,100. Scroll bars and view start at placeholder rectangles with both bars hidden, and
// ReLayoutGrid runs last, once all children exist.
BOOL CZebraReport::CreateControl(unsigned short id, CWnd* parent, const RECT* rect, BOOL visible) {
    if (m_hWnd) return FALSE;
    RECT place = rect ? *rect : RECT{0, 0, 100, 100};
    const char* cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
    if (!CreateEx(0, cls, "Report Grid Control", 0x50010000, place, parent, 0)) return FALSE;
    RECT small = {0, 0, 10, 10};
    m_VScrollBar.Create(0x50000001, small, this, 0);
    m_HScrollBar.Create(0x50000000, small, this, 0);
    m_VScrollBar.ShowWindow(SW_HIDE);
    m_HScrollBar.ShowWindow(SW_HIDE);
    m_pView->CreateView(this, RECT{100, 100, 400, 200});
    // The copy menu items use command IDs 1 (row) and 2 (cell); if the popup cannot be created the
    // control still succeeds without it.
    if (m_menuCopy.CreatePopupMenu()) {
        m_menuCopy.AppendMenu(MF_STRING, 1, "复制整行(&R)");
        m_menuCopy.AppendMenu(MF_STRING, 2, "复制单元格(&C)");
    }
    if (!visible) ShowWindow(SW_HIDE);
    // The control ID is stored only once creation has succeeded.
    m_nCtrlID = id;
    ReLayoutGrid();
    return TRUE;
}

const GRID_COLUMN* CZebraReport::GetColumn(int index) const {
    // An out-of-range index, negative included, gives nullptr.
    return index >= 0 && index < GetColumnCount() ? &m_vecColumns[static_cast<size_t>(index)] : nullptr;
}

void CZebraReport::InitColumns(const GRID_COLUMN* columns, int count) {
    m_vecColumns.clear();
    // A null array or a count of zero or less leaves no columns.
    if (columns && count > 0) m_vecColumns.assign(columns, columns + count);
    for (GRID_COLUMN& column : m_vecColumns) column.nSortState = SORT_NONE;
    // One zeroed saved-colour pair per column, so the two vectors always have the same length.
    m_vecSavedColumnColors.assign(m_vecColumns.size(), std::make_pair(COLORREF(0), COLORREF(0)));
    SetRecalcForEveryGrid();
    ReLayoutGrid();
}

void CZebraReport::SetGlobalInfo(const REPORT_GLOBALINFO* info) {
    // A null info is ignored and changes nothing; otherwise the settings are copied by value.
    if (!info) return;
    m_GlobalInfo = *info;
    SetRecalcForEveryGrid();
    ReLayoutGrid();
}

int CZebraReport::GetColumnIndexByName(const char* name) const {
    if (!name) return -1;
    // First column whose strText equals name; -1 when none matches or name is null.
    for (size_t i = 0; i < m_vecColumns.size(); ++i)
        if (m_vecColumns[i].strText == name) return static_cast<int>(i);
    return -1;
}

// All heights go through the one shared cache, so widths and line lengths measured for one grid
// serve every other grid.
int CZebraReport::CalcTextHeight(HDC dc, const char* text, RECT* rect, UINT format) {
    return m_pTextCalcer->CalcTextHeight(dc, text, rect, format);
}

// ---------------------------------------------------------------- sub-forms

void CZebraReport::InsertSubForm(int index, const CSubForm& form) {
    // The report owns the clone, and a failed Clone returns silently.
    CSubForm* copy = form.Clone();
    if (!copy) return;
    copy->m_pHostReport = this;
    // Out-of-range indices are clamped: -5 becomes 0, and 99 with three forms appends at 3.
    index = std::max(0, std::min(index, GetSubFormCount()));
    // The selection of a sub-form at or after the new one moves with it.
    if (m_nSelRow >= 0 && m_nSelSubForm >= index) ++m_nSelSubForm;
    m_vecSubForms.insert(m_vecSubForms.begin() + index, copy);
    copy->ReHost();
    ClearSortState();
    if (m_GlobalInfo.bAutoClearSelected) ClearSelected();
    copy->SetAllRecalc(TRUE);
    ReLayoutGrid();
}

void CZebraReport::PushSubForm(const CSubForm& form) { InsertSubForm(GetSubFormCount(), form); }

// An out-of-range index returns FALSE and changes nothing.
BOOL CZebraReport::RemoveSubForm(int index, CSubForm* out) {
    if (index < 0 || index >= GetSubFormCount()) return FALSE;
    if (m_GlobalInfo.bAutoClearSelected) ClearSelected();
    CSubForm* form = m_vecSubForms[static_cast<size_t>(index)];
    if (out) {
        // Only the CSubForm part is assigned into out, which is then detached from this report
        // before the original is deleted.
        out->CSubForm::operator=(*form);
        out->m_pHostReport = nullptr;
    }
    delete form;
    m_vecSubForms.erase(m_vecSubForms.begin() + index);
    // A selection that was in the removed form is gone; one after it moves up.
    if (m_nSelRow >= 0 && m_nSelSubForm == index) m_nSelSubForm = m_nSelRow = m_nSelCell = -1;
    else if (m_nSelRow >= 0 && m_nSelSubForm > index) --m_nSelSubForm;
    ClearSortState();
    ReLayoutGrid();
    return TRUE;
}

// On an empty report the index is -1, so this returns FALSE.
BOOL CZebraReport::PopSubForm(CSubForm* out) { return RemoveSubForm(GetSubFormCount() - 1, out); }

int CZebraReport::ClearSubForms() {
    int count = GetSubFormCount();
    if (m_GlobalInfo.bAutoClearSelected) ClearSelected();
    for (CSubForm* form : m_vecSubForms) delete form;
    m_vecSubForms.clear();
    // Selection and copy positions are reset only when they pointed into a sub-form; those in the
    // main grid (sub-form -1) survive.
    if (m_nSelSubForm >= 0) m_nSelSubForm = m_nSelRow = m_nSelCell = -1;
    if (m_nCopySubForm >= 0) m_nCopySubForm = m_nCopyRow = m_nCopyCell = -1;
    ClearSortState();
    ReLayoutGrid();
    // The number of sub-forms removed.
    return count;
}

CSubForm* CZebraReport::GetSubForm(int index) {
    return index >= 0 && index < GetSubFormCount() ? m_vecSubForms[static_cast<size_t>(index)] : nullptr;
}

CSubForm* CZebraReport::GetSubForm(const char* title) {
    if (!title) return nullptr;
    for (CSubForm* form : m_vecSubForms)
        if (form->m_strTitle == title) return form;
    return nullptr;
}

void CZebraReport::ReHost() {
    // Points each sub-form back at this control, then lets the form rehost its own contents.
    for (CSubForm* form : m_vecSubForms) {
        form->m_pHostReport = this;
        form->ReHost();
    }
}

// ---------------------------------------------------------------- rows by grid position

CDataGrid* CZebraReport::GetSubGridByIndex(int subIndex) {
    // A negative index means the main grid. A sub-form is returned only when it is a
    // SUBFORM_DATAGRID, so the row calls below do nothing and return FALSE, nullptr or 0 for other
    // kinds or out-of-range indices.
    if (subIndex < 0) return &m_MainGrid;
    CSubForm* form = GetSubForm(subIndex);
    return form && form->GetSubType() == SUBFORM_DATAGRID ? static_cast<CDataGrid*>(form) : nullptr;
}

void CZebraReport::PushRow(const CDataGridRow& row, int subIndex) {
    if (CDataGrid* grid = GetSubGridByIndex(subIndex)) grid->PushRow(row);
}

void CZebraReport::PushRows(const char** texts, int rowCount, int columnCount, int subIndex) {
    if (CDataGrid* grid = GetSubGridByIndex(subIndex)) grid->PushRows(texts, rowCount, columnCount);
}

void CZebraReport::InsertRow(int rowIndex, const CDataGridRow& row, int subIndex) {
    if (CDataGrid* grid = GetSubGridByIndex(subIndex)) grid->InsertRow(rowIndex, row);
}

BOOL CZebraReport::PopRow(int subIndex, CDataGridRow* out) {
    CDataGrid* grid = GetSubGridByIndex(subIndex);
    return grid ? grid->PopRow(out) : FALSE;
}

BOOL CZebraReport::RemoveRow(int rowIndex, int subIndex, CDataGridRow* out) {
    CDataGrid* grid = GetSubGridByIndex(subIndex);
    return grid ? grid->RemoveRow(rowIndex, out) : FALSE;
}

CDataGridRow* CZebraReport::GetRow(int rowIndex, int subIndex) {
    CDataGrid* grid = GetSubGridByIndex(subIndex);
    return grid ? grid->GetRow(rowIndex) : nullptr;
}

int CZebraReport::GetRowCount(int subIndex) {
    CDataGrid* grid = GetSubGridByIndex(subIndex);
    return grid ? grid->GetRowCount() : 0;
}

int CZebraReport::ClearRows(int subIndex) {
    CDataGrid* grid = GetSubGridByIndex(subIndex);
    return grid ? grid->ClearRows() : 0;
}

void CZebraReport::SetRecalcForEveryGrid() {
    m_MainGrid.SetAllRecalc(TRUE);
    for (CSubForm* form : m_vecSubForms) form->SetAllRecalc(TRUE);
}

void CZebraReport::SetRowRecalc(int subIndex, int rowIndex) {
    // Only indices past the last sub-form return here; a negative index still reaches the main
    // grid.
    if (subIndex >= GetSubFormCount()) return;
    CDataGrid* grid = GetSubGridByIndex(subIndex);
    if (!grid) return;
    // The grid is marked even when rowIndex names no row.
    grid->SetRecalc(TRUE);
    if (CDataGridRow* row = grid->GetRow(rowIndex)) row->SetRecalc(TRUE);
}
