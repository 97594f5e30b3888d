// The ordinary cell and the grid's default cells.
#include "gridkit/GridCell.h"

#include "InPlaceEdit.h"
#include "gridkit/GridCtrl.h"

#include <cstring>

// Gives CGridCell a runtime class that can create instances, which is the kind SetCellType and
// SetDefaultCellType take.
IMPLEMENT_DYNCREATE(CGridCell, CGridCellBase)
IMPLEMENT_DYNCREATE(CGridDefaultCell, CGridCell)

namespace {
// One font object serves every cell that has a font of its own: it is made again at each ask.
CFont& SharedCellFont() {
    // Only one object exists: GetFontObject deletes it and creates it again on each call, so a
    // CFont pointer returned for one cell stays valid only until the next such call for any cell.
    static CFont font;
    return font;
}
}  // namespace

// m_plfFont must be null before Reset runs, because Reset deletes it.
CGridCell::CGridCell() : m_plfFont(nullptr) { CGridCell::Reset(); }

CGridCell::~CGridCell() { delete m_plfFont; }

void CGridCell::operator=(const CGridCell& cell) {
    if (this != &cell) CGridCellBase::operator=(cell);
}

void CGridCell::Reset() {
    CGridCellBase::Reset();
    m_strText.Empty();
    m_nImage = -1;
    m_nImageEx = -1;
    m_lParam = 0;
    // After Reset the cell has no grid, and Edit refuses until SetGrid is called again.
    m_pGrid = nullptr;
    m_bEditing = FALSE;
    m_pEditWnd = nullptr;
    // -1 here and CLR_DEFAULT below mark values as unset, which GetFormat, GetMargin and the
    // colour lookups resolve through the default cell.
    m_nFormat = static_cast<DWORD>(-1);
    m_crBkClr = CLR_DEFAULT;
    m_crFgClr = CLR_DEFAULT;
    m_crSelectClr = CLR_DEFAULT;
    m_nMargin = static_cast<UINT>(-1);
    delete m_plfFont;
    m_plfFont = nullptr;
}

void CGridCell::SetFont(const LOGFONTA* font) {
    if (!font) {
        delete m_plfFont;
        m_plfFont = nullptr;
        return;
    }
    if (!m_plfFont) m_plfFont = new LOGFONTA;
    // The check stops a copy of the structure onto itself when the caller passes the pointer that
    // GetFont returned.
    if (m_plfFont != font) *m_plfFont = *font;
}

const LOGFONTA* CGridCell::GetFont() const {
    if (m_plfFont) return m_plfFont;
    const CGridDefaultCell* def = GetDefaultCell();
    return def ? def->GetFont() : nullptr;
}

CFont* CGridCell::GetFontObject() const {
    if (!m_plfFont) {
        const CGridDefaultCell* def = GetDefaultCell();
        return def ? def->GetFontObject() : nullptr;
    }
    CFont& font = SharedCellFont();
    font.DeleteObject();
    font.CreateFontIndirect(m_plfFont);
    return &font;
}

DWORD CGridCell::GetFormat() const {
    // A format of -1 yields the default cell's format; with no default cell it yields 0.
    if (m_nFormat != static_cast<DWORD>(-1)) return m_nFormat;
    const CGridDefaultCell* def = GetDefaultCell();
    return def ? def->GetFormat() : 0;
}

UINT CGridCell::GetMargin() const {
    if (m_nMargin != static_cast<UINT>(-1)) return m_nMargin;
    const CGridDefaultCell* def = GetDefaultCell();
    return def ? def->GetMargin() : 0;
}

BOOL CGridCell::Edit(int row, int col, CRect rect, CPoint point, UINT id, UINT ch) {
    (void)point;
    // A second call while editing returns TRUE and opens no second editor.
    if (m_bEditing) return TRUE;
    if (!m_pGrid) return FALSE;
    DWORD style = ES_LEFT;
    DWORD format = GetFormat();
    // DT_RIGHT wins over DT_CENTER: a format with both yields ES_RIGHT.
    if (format & DT_RIGHT)
        style = ES_RIGHT;
    else if (format & DT_CENTER)
        style = ES_CENTER;
    m_bEditing = TRUE;
    m_pEditWnd = new CInPlaceEdit(m_pGrid, rect, style, id, row, col, GetText(), ch);
    // When the editor window could not be made, all three fields are rolled back, so IsEditing
    // reports FALSE again.
    if (!m_pEditWnd->m_hWnd) {
        delete m_pEditWnd;
        m_pEditWnd = nullptr;
        m_bEditing = FALSE;
        return FALSE;
    }
    return TRUE;
}

// Asks the editor to close; m_bEditing and m_pEditWnd are cleared only in OnEndEdit, not here.
void CGridCell::EndEdit() {
    if (!m_pEditWnd) return;
    CWnd* editor = m_pEditWnd;
    if (CInPlaceEdit* edit = dynamic_cast<CInPlaceEdit*>(editor))
        edit->EndEdit();
    else if (CInPlaceList* list = dynamic_cast<CInPlaceList*>(editor))
        list->EndEdit();
    else
        editor->DestroyWindow();
}

// Only forgets the editor; the window object is not deleted here.
void CGridCell::OnEndEdit() {
    m_bEditing = FALSE;
    m_pEditWnd = nullptr;
}

// ---------------------------------------------------------------- default cells

CGridDefaultCell::CGridDefaultCell() : m_Size(40, 20), m_dwStyle(0) {
    m_nFormat = DT_END_ELLIPSIS | DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER;
    m_crFgClr = CLR_DEFAULT;
    m_crBkClr = CLR_DEFAULT;
    // The system's message font; the structure's size depends on the Windows version.
    NONCLIENTMETRICSA metrics;
    std::memset(&metrics, 0, sizeof metrics);
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof version;
    ::GetVersionExA(&version);
    metrics.cbSize = version.dwMajorVersion < 6 ? 340 : 344;
    // The clamp keeps cbSize from ever exceeding the structure actually declared.
    if (metrics.cbSize > sizeof metrics) metrics.cbSize = sizeof metrics;
    // When the call fails, no font is set: GetFont returns null, GetFontObject returns null and
    // m_Size stays 40 by 20.
    if (::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0))
        SetFont(&metrics.lfMessageFont);
}

CGridDefaultCell::~CGridDefaultCell() { m_Font.DeleteObject(); }

CFont* CGridDefaultCell::GetFontObject() const {
    return m_Font.m_hObject ? const_cast<CFont*>(&m_Font) : nullptr;
}

void CGridDefaultCell::SetFont(const LOGFONTA* font) {
    // Unlike CGridCell::SetFont, null is ignored rather than clearing the font.
    if (!font) return;
    CGridCell::SetFont(font);
    m_Font.DeleteObject();
    m_Font.CreateFontIndirect(font);
    HDC screen = ::GetDC(nullptr);
    // Without a screen context, fixed values are used: a margin of 3 and a size of 40 by 16.
    if (!screen) {
        m_nMargin = 3;
        m_Size = CSize(40, 16);
        return;
    }
    // The font is selected first so that both measurements use it.
    HGDIOBJ old = ::SelectObject(screen, m_Font.m_hObject);
    SIZE space = {0, 0};
    ::GetTextExtentPoint32A(screen, " ", 1, &space);
    // Half a space, rounded down: a space 7 pixels wide gives a margin of 3.
    m_nMargin = static_cast<UINT>(space.cx / 2);
    SIZE sample = {0, 0};
    ::GetTextExtentPoint32A(screen, " XXXXXXXXXXXX ", 14, &sample);
    // A sample 13 pixels high gives a row height of 19 (13 * 3 / 2 in integer division).
    m_Size = CSize(sample.cx, sample.cy * 3 / 2);
    ::SelectObject(screen, old);
    ::ReleaseDC(nullptr, screen);
}
