/*
 * Shows one grid cell in a borderless topmost popup that follows a drag, and holds the cursor to a
 * band while the popup lives. The constructor registers the window class, Create records the grid
 * and cell before making the popup and clipping the cursor, painting draws the cell through a
 * memory context, and destroying the popup frees the cursor and deletes the object.
 */
#include "GridDragWnd.h"

#include "gridkit/MemDC.h"
#include "wexgrid/QVGridTable.h"

#include "fw/Module.h"

namespace {
const char kClassName[] = "CGridDragWnd";
}

IMPLEMENT_DYNAMIC(CGridDragWnd, CWnd)

CGridDragWnd::CGridDragWnd()
    : m_pGrid(nullptr), m_nRow(-1), m_nCol(-1), m_bRow(FALSE), m_nReserved(0), m_bCreated(FALSE), m_bConfined(FALSE) {
    WNDCLASSA windowClass = {};
    // An existing registration for this instance means an earlier object already registered the
    // class, so only the first construction fills and registers it.
    if (::GetClassInfoA(AfxGetInstanceHandle(), kClassName, &windowClass)) return;
    windowClass.style = CS_SAVEBITS;
    windowClass.lpfnWndProc = ::DefWindowProcA;
    windowClass.hInstance = AfxGetInstanceHandle();
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    windowClass.lpszClassName = kClassName;
    AfxRegisterClass(&windowClass);   // a failure shows when Create fails
}

CGridDragWnd::~CGridDragWnd() {
    if (m_bConfined) ::ClipCursor(nullptr);
}

BOOL CGridDragWnd::Create(int left, int top, int right, int bottom, int clipLeft, int clipTop, int clipRight,
                          int clipBottom, CWnd* pGrid, int nRow, int nCol, BOOL bRow, int nReserved) {
    m_pGrid = pGrid;
    m_nRow = nRow;
    m_nCol = nCol;
    m_bRow = bRow;
    m_nReserved = nReserved;
    // The cursor is held only by a window that exists: only its end can let the cursor go again.
    if (!CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kClassName, "", WS_POPUP | WS_DISABLED, left, top, right - left,
                  bottom - top, nullptr, nullptr))
        return FALSE;
    m_bCreated = TRUE;
    if (pGrid && pGrid->m_hWnd) {
        RECT grid;
        ::GetWindowRect(pGrid->m_hWnd, &grid);
        // The band spans the grid window along the drag direction, inset by half the cell at each
        // end, and only the cell's own extent across it: a row drag with a 40-pixel cell in a grid
        // window from y=50 to y=450 keeps the cursor between y=70 and y=430.
        int halfWidth = (clipRight - clipLeft) / 2;
        int halfHeight = (clipBottom - clipTop) / 2;
        RECT band = bRow ? RECT{clipLeft, grid.top + halfHeight, clipRight, grid.bottom - halfHeight}
                         : RECT{grid.left + halfWidth, clipTop, grid.right - halfWidth, clipBottom};
        // The result is kept so that only a clip that took effect is released later.
        m_bConfined = ::ClipCursor(&band);
    }
    return TRUE;
}

void CGridDragWnd::DrawDragImage(CDC* dc) {
    if (!m_pGrid || !m_pGrid->IsKindOf(RUNTIME_CLASS(CQVGridTable))) return;
    CQVGridTable* table = static_cast<CQVGridTable*>(m_pGrid);
    CGridCellBase* cell = table->GetCell(m_nRow, m_nCol);
    if (!cell) return;
    CRect client;
    ::GetClientRect(m_hWnd, &client);
    cell->Draw(dc, m_nRow, m_nCol, client, FALSE);
    // A thin frame tells the floating copy from the grid's own cells.
    HBRUSH frame = ::CreateSolidBrush(RGB(200, 0, 0));
    ::FrameRect(dc->m_hDC, &client, frame);
    ::DeleteObject(frame);
}

void CGridDragWnd::OnPaint() {
    CPaintDC paint(this);
    CMemDC memory(&paint);
    DrawDragImage(&memory);
}

BOOL CGridDragWnd::OnEraseBkgnd(CDC* dc) {
    (void)dc;
    return TRUE;
}

void CGridDragWnd::PostNcDestroy() {
    if (m_bConfined) ::ClipCursor(nullptr);
    m_bConfined = FALSE;
    CWnd::PostNcDestroy();
    // Deletion follows only a successful Create; after a failed one the caller deletes the object,
    // as the drag loop does.
    if (m_bCreated) delete this;
}
