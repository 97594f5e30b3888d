/*
 * A child window whose procedure hands erasing, presses, double clicks and the wheel to the
 * CZebraReport given to CreateView. All drawing happens in the report's PaintView during erase.
 * Every other message, and every message before the report is attached, takes the default path. It
 * also holds the drag line state the report sets while a column is resized.
 */
#include "ReportView.h"

#include "wexgrid/ZebraReport.h"

IMPLEMENT_DYNAMIC(CReportView, CWnd)

CReportView::~CReportView() {
    if (m_hWnd) DestroyWindow();
}

BOOL CReportView::CreateView(CZebraReport* report, const RECT& rect) {
    // Creates the window only once. m_pReport is set only after creation succeeds, so messages
    // during creation take the default path.
    if (m_hWnd) return FALSE;
    const char* cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
    if (!CreateEx(0, cls, "Inner Grid", 0x50010000, rect, report, 0)) return FALSE;
    m_pReport = report;
    return TRUE;
}

void CReportView::ShowDragLine(int x) {
    m_bShowDragLine = TRUE;
    m_nDragLineX = x;
    // Repaints the whole view with erase, since drawing happens in the erase step.
    if (m_hWnd) InvalidateRect(nullptr, TRUE);
}

void CReportView::HideDragLine() {
    m_bShowDragLine = FALSE;
    if (m_hWnd) InvalidateRect(nullptr, TRUE);
}

LRESULT CReportView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_pReport) {
        // Coordinates are signed 16-bit values, so a point left of or above the window arrives
        // negative.
        int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
        switch (message) {
        case WM_ERASEBKGND: return m_pReport->PaintView(reinterpret_cast<HDC>(wParam));
        case WM_PAINT: {
            // Everything is drawn while erasing: the paint only validates.
            PAINTSTRUCT paint;
            ::BeginPaint(m_hWnd, &paint);
            ::EndPaint(m_hWnd, &paint);
            return 0;
        }
        case WM_LBUTTONDOWN:
            SetFocus();
            m_pReport->OnLButtonDownView(x, y);
            return 0;
        case WM_RBUTTONDOWN:
            SetFocus();
            m_pReport->OnRButtonDownView(x, y);
            return 0;
        case WM_LBUTTONDBLCLK: m_pReport->OnLButtonDbClkView(x, y); return 0;
        case WM_MOUSEWHEEL: m_pReport->OnMouseWheelView(static_cast<short>(HIWORD(wParam))); return 0;
        }
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
