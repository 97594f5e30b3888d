// Check, combo, date-time, numeric and link cells.
#include "gridkit/GridCellTypes.h"

#include "InPlaceEdit.h"
#include "gridkit/GridCtrl.h"

#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Specialised cells that extend the plain grid cell. The check cell draws a box in the cell's
// top-left corner and remembers where it last drew, so it can hit-test clicks that arrive in cell
// coordinates. The combo, date-time and numeric cells change how editing starts or what text is
// stored. The link cell colours and opens http and https text through one replaceable opener
// shared by every link cell.
IMPLEMENT_DYNCREATE(CGridCellCheck, CGridCell)
IMPLEMENT_DYNCREATE(CGridCellCombo, CGridCell)
IMPLEMENT_DYNCREATE(CGridCellDateTime, CGridCell)
IMPLEMENT_DYNCREATE(CGridCellNumeric, CGridCell)
IMPLEMENT_DYNCREATE(CGridURLCell, CGridCell)

namespace {
const DWORD kCheckedState = 0x4000;   // the item-state bit that mirrors the check
}

// ---------------------------------------------------------------- check

CGridCellCheck::CGridCellCheck() : m_bChecked(FALSE) { ::SetRectEmpty(&m_Rect); }

// Returns the previous check value and repaints the last drawn rectangle, if the cell has been
// drawn and the grid has a window.
BOOL CGridCellCheck::SetCheck(BOOL checked) {
    BOOL previous = m_bChecked;
    m_bChecked = checked;
    if (!::IsRectEmpty(&m_Rect) && GetGrid() && GetGrid()->m_hWnd) GetGrid()->InvalidateRect(&m_Rect);
    return previous;
}

CRect CGridCellCheck::GetCheckPlacement(const CRect& cellRect) const {
    int size = ::GetSystemMetrics(SM_CXHSCROLL);
    int margin = static_cast<int>(GetMargin());
    CRect box(cellRect.left + margin, cellRect.top + margin, cellRect.left + margin + size,
              cellRect.top + margin + size);
    // A cell shorter than the box plus two margins gets the box centred vertically: with a size of
    // 17 and a height of 18, top becomes top + 0. Draw clips any overhang to the cell.
    if (cellRect.Height() < size + 2 * margin) {
        box.top = cellRect.top + (cellRect.Height() - size) / 2;
        box.bottom = box.top + size;
    }
    return box;
}

BOOL CGridCellCheck::Draw(CDC* dc, int row, int col, CRect rect, BOOL eraseBackground) {
    BOOL drawn = CGridCell::Draw(dc, row, col, rect, eraseBackground);
    // Remembered in grid coordinates so clicks, which arrive relative to the cell, can be offset
    // back for hit-testing.
    m_Rect = rect;
    CRect box = GetCheckPlacement(rect);
    if (drawn && dc) {
        CRect clipped;
        clipped.IntersectRect(box, rect);
        ::DrawFrameControl(dc->m_hDC, &clipped, DFC_BUTTON, DFCS_BUTTONCHECK | (m_bChecked ? DFCS_CHECKED : 0));
    }
    return drawn;
}

CSize CGridCellCheck::GetCellExtent(CDC* dc) {
    CSize size = CGridCell::GetCellExtent(dc);
    int box = ::GetSystemMetrics(SM_CXHSCROLL) + 2 * static_cast<int>(GetMargin());
    size.cx += box;
    if (size.cy < box) size.cy = box;
    return size;
}

BOOL CGridCellCheck::GetTextRect(LPRECT rect) {
    BOOL result = CGridCell::GetTextRect(rect);
    rect->left += ::GetSystemMetrics(SM_CXHSCROLL) + static_cast<int>(GetMargin());
    return result;
}

// Toggles whenever the box is hit, without checking whether the grid is editable, then copies the
// check into the kCheckedState bit, whether or not it changed.
void CGridCellCheck::OnClickDown(CPoint pointInCell) {
    CPoint point = pointInCell;
    point.Offset(m_Rect.left, m_Rect.top);
    if (!::IsRectEmpty(&m_Rect) && GetCheckPlacement(CRect(m_Rect)).PtInRect(point)) {
        m_bChecked = !m_bChecked;
        if (GetGrid() && GetGrid()->m_hWnd) GetGrid()->InvalidateRect(&m_Rect, TRUE);
    }
    DWORD state = GetState();
    SetState(m_bChecked ? (state | kCheckedState) : (state & ~kCheckedState));
}

void CGridCellCheck::OnClick(CPoint pointInCell) {
    CPoint point = pointInCell;
    point.Offset(m_Rect.left, m_Rect.top);
    CGridCtrl* grid = GetGrid();
    // Toggles only when the grid is editable, the cell is not read-only, and the cell has been
    // drawn at least once.
    if (!grid || !grid->IsEditable() || IsReadOnly() || ::IsRectEmpty(&m_Rect)) return;
    if (GetCheckPlacement(CRect(m_Rect)).PtInRect(point)) SetCheck(!m_bChecked);
}

// ---------------------------------------------------------------- combo

CGridCellCombo::CGridCellCombo() : m_dwStyle(CBS_DROPDOWN) {}

void CGridCellCombo::SetOptions(const CStringArray& options) {
    m_Strings.RemoveAll();
    for (INT_PTR i = 0; i < options.GetSize(); ++i) m_Strings.Add(options[i]);
}

BOOL CGridCellCombo::Edit(int row, int col, CRect rect, CPoint point, UINT id, UINT ch) {
    (void)point;
    (void)ch;
    // A second call while the list is open does nothing. The flag is set before creation and
    // cleared again if no window results.
    if (m_bEditing) return TRUE;
    if (!m_pGrid) return FALSE;
    m_bEditing = TRUE;
    m_pEditWnd = new CInPlaceList(m_pGrid, rect, m_dwStyle, id, row, col, m_Strings, GetText());
    if (!m_pEditWnd->m_hWnd) {
        delete m_pEditWnd;
        m_pEditWnd = nullptr;
        m_bEditing = FALSE;
        return FALSE;
    }
    return TRUE;
}

// ---------------------------------------------------------------- date and time

CGridCellDateTime::CGridCellDateTime() : m_dwStyle(DTS_SHORTDATEFORMAT) { ::GetLocalTime(&m_Time); }

void CGridCellDateTime::SetTime(const SYSTEMTIME& time) {
    m_Time = time;
    char text[32];
    // Only the DTS_TIMEFORMAT bit is checked: 9:05:00 becomes "09:05:00", and any other style
    // gives "2024-03-07"-style year-month-day text.
    if (m_dwStyle & DTS_TIMEFORMAT)
        std::snprintf(text, sizeof text, "%02u:%02u:%02u", time.wHour, time.wMinute, time.wSecond);
    else
        std::snprintf(text, sizeof text, "%04u-%02u-%02u", time.wYear, time.wMonth, time.wDay);
    SetText(text);
}

BOOL CGridCellDateTime::Edit(int row, int col, CRect rect, CPoint point, UINT id, UINT ch) {
    // The typed form of the date; the kit keeps the editor simple and takes it as text.
    return CGridCell::Edit(row, col, rect, point, id, ch);
}

// ---------------------------------------------------------------- numeric

BOOL CGridCellNumeric::ValidateEdit(const char* text) {
    // Accepts leading spaces, one sign, digits, and at most one point. "-12.5" passes, "1.2.3"
    // fails at the second point, "+" and "  " fail for lack of a digit, and "" passes.
    if (!text) return FALSE;
    const char* p = text;
    while (*p == ' ') ++p;
    if (*p == '+' || *p == '-') ++p;
    bool digits = false, point = false;
    for (; *p; ++p) {
        if (*p >= '0' && *p <= '9') {
            digits = true;
        } else if (*p == '.' && !point) {
            point = true;
        } else {
            return FALSE;
        }
    }
    return digits || *text == 0;
}

BOOL CGridCellNumeric::Edit(int row, int col, CRect rect, CPoint point, UINT id, UINT ch) {
    // A printable key other than a digit, sign or point refuses to start editing; control codes
    // below 0x20 pass through to the plain editor.
    if (ch >= 0x20 && ch != VK_LBUTTON && !(ch >= '0' && ch <= '9') && ch != '-' && ch != '+' && ch != '.')
        return FALSE;
    return CGridCell::Edit(row, col, rect, point, id, ch);
}

// Text that does not parse yields 0.
double CGridCellNumeric::GetNumber() const { return std::atof(GetText()); }

void CGridCellNumeric::SetNumber(double value) {
    char text[64];
    // %g keeps six significant digits, so 1234567 is stored as "1.23457e+06".
    std::snprintf(text, sizeof text, "%g", value);
    SetText(text);
}

// ---------------------------------------------------------------- link

namespace {
BOOL __cdecl ShellOpenUrl(const char* url) {
    // ShellExecute signals success with a value above 32.
    return reinterpret_cast<INT_PTR>(::ShellExecuteA(nullptr, "open", url, nullptr, nullptr, SW_SHOWNORMAL)) > 32;
}
// One opener is shared by every link cell in the process.
CGridURLCell::UrlOpener g_urlOpener = &ShellOpenUrl;
}  // namespace

CGridURLCell::CGridURLCell() : m_bLaunchUrl(TRUE), m_clrUrl(RGB(0, 0, 255)) {}

// A null opener restores the shell default; the previous opener is returned so a caller can put it
// back.
CGridURLCell::UrlOpener CGridURLCell::SetUrlOpener(UrlOpener opener) {
    UrlOpener previous = g_urlOpener;
    g_urlOpener = opener ? opener : &ShellOpenUrl;
    return previous;
}

BOOL CGridURLCell::IsOpenableUrl(const char* text) {
    if (!text) return FALSE;
    // Anything else (files, other schemes, commands) is not for a click on a grid cell to start.
    bool http = _strnicmp(text, "http://", 7) == 0 && text[7] != 0;
    bool https = _strnicmp(text, "https://", 8) == 0 && text[8] != 0;
    if (!http && !https) return FALSE;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
        if (*p <= 0x20 || *p == '"') return FALSE;
    return TRUE;
}

BOOL CGridURLCell::Draw(CDC* dc, int row, int col, CRect rect, BOOL eraseBackground) {
    COLORREF own = GetTextClr();
    BOOL openable = IsOpenableUrl(GetText());
    // The link colour is applied only for the duration of the draw and only when the cell has no
    // colour of its own, so the stored attribute stays CLR_DEFAULT.
    if (openable && own == CLR_DEFAULT) SetTextClr(m_clrUrl);
    BOOL drawn = CGridCell::Draw(dc, row, col, rect, eraseBackground);
    if (openable && own == CLR_DEFAULT) SetTextClr(own);
    return drawn;
}

void CGridURLCell::OnClick(CPoint pointInCell) {
    (void)pointInCell;
    if (m_bLaunchUrl && IsOpenableUrl(GetText())) g_urlOpener(GetText());
}

BOOL CGridURLCell::OnSetCursor() {
    // FALSE for non-links leaves the cursor to the caller.
    if (!IsOpenableUrl(GetText())) return FALSE;
    ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
    return TRUE;
}

BOOL CGridURLCell::Edit(int row, int col, CRect rect, CPoint point, UINT id, UINT ch) {
    // A link is opened by a click, not edited by it.
    if (ch == VK_LBUTTON) return FALSE;
    return CGridCell::Edit(row, col, rect, point, id, ch);
}
