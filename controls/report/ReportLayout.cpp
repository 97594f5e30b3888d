// The report's coalesced layout pass, scrolling and painting of the header band and the view.
#include "wexgrid/ZebraReport.h"

#include "../frame/GdiObjCache.h"
#include "ReportView.h"
#include "TextMeasure.h"

#include <algorithm>

namespace {
// Scroll bars count in units of this many pixels, and a line step scrolls one unit.
const int kScrollStep = 16;

// Rounds up; zero or negative values give 0. Example: 100 px in 16 px steps gives 7.
int CeilDiv(int value, int step) { return value <= 0 ? 0 : (value + step - 1) / step; }

// Shows or hides one scroll bar; a shown one keeps position within the content and counts in steps.
void PlaceScrollBar(CScrollBar& bar, BOOL visible, int& position, int content, int view) {
    // A hidden bar leaves position untouched.
    if (!visible) {
        bar.ShowWindow(SW_HIDE);
        return;
    }
    bar.ShowWindow(SW_SHOW);
    // Clamps to the range from 0 to content minus view, or to 0 when the content fits. Example:
    // content 1000, view 300 and position 800 give position 700, nMax 62, nPage 19 and nPos 43.
    position = std::max(0, std::min(position, content - view));
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    info.nMax = CeilDiv(content, kScrollStep) - 1;
    info.nPage = static_cast<UINT>(CeilDiv(view, kScrollStep));
    info.nPos = position / kScrollStep;
    bar.SetScrollInfo(&info, TRUE);
}

// A memory context with a bitmap compatible with dc, for one off-screen paint.
struct OffScreen {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    // Sizes below 1 are raised to 1, so an empty view still gets a bitmap.
    OffScreen(HDC target, int width, int height) {
        dc = ::CreateCompatibleDC(target);
        bitmap = ::CreateCompatibleBitmap(target, std::max(width, 1), std::max(height, 1));
        // The bitmap is selected only when both objects exist; ok() reports the same condition.
        if (dc && bitmap) old = ::SelectObject(dc, bitmap);
    }
    // The original bitmap is put back before the one created here is deleted.
    ~OffScreen() {
        if (old) ::SelectObject(dc, old);
        if (bitmap) ::DeleteObject(bitmap);
        if (dc) ::DeleteDC(dc);
    }
    bool ok() const { return dc && bitmap; }
};
}  // namespace

// Scroll messages are acted on only when they come from the report's own bars. BeginPaint sends
// WM_ERASEBKGND for areas invalidated with erasing, as InvalidateHeader does, so the header is
// painted by OnEraseBkgnd and WM_PAINT only validates.
LRESULT CZebraReport::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ZEBRAREPORT_RELAYOUT: OnReLayoutRequest(); return 0;
    case WM_VSCROLL:
        if (reinterpret_cast<HWND>(lParam) == m_VScrollBar.m_hWnd) OnScroll(SB_VERT, LOWORD(wParam));
        return 0;
    case WM_HSCROLL:
        if (reinterpret_cast<HWND>(lParam) == m_HScrollBar.m_hWnd) OnScroll(SB_HORZ, LOWORD(wParam));
        return 0;
    case WM_SETCURSOR:
        // Only the report window itself gets the custom cursor; child windows fall through to the
        // default handling.
        if (reinterpret_cast<HWND>(wParam) == m_hWnd) return OnSetCursor();
        break;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        ::BeginPaint(m_hWnd, &paint);
        ::EndPaint(m_hWnd, &paint);
        return 0;
    }
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// Coalesces layout requests: each call counts and posts a message, and only the message that
// brings the count back to zero runs the pass. Example: three calls raise the count to 3, the
// first two messages lower it to 2 and 1, and the third lays out. Without a window, nothing is
// queued.
void CZebraReport::ReLayoutGrid() {
    if (!m_hWnd) return;
    ++m_nPendingLayouts;
    PostMessage(WM_ZEBRAREPORT_RELAYOUT, 0, 0);
}

void CZebraReport::OnReLayoutRequest() {
    // A message that arrives when the count is already zero is ignored.
    if (m_nPendingLayouts > 0 && --m_nPendingLayouts == 0) ReLayoutGridImp();
}

// A new size invalidates the measured text and every grid's layout, then queues one pass.
void CZebraReport::OnSize(UINT type, int width, int height) {
    (void)type;
    (void)width;
    (void)height;
    m_pTextCalcer->Reset();
    SetRecalcForEveryGrid();
    ReLayoutGrid();
}

void CZebraReport::OnSetFocus(CWnd* previous) {
    (void)previous;
    if (m_pView && m_pView->m_hWnd) m_pView->SetFocus();
}

void CZebraReport::InvalidateHeader() {
    if (!m_hWnd) return;
    RECT header = {0, 0, m_nViewWidth, m_nHeaderHeight};
    InvalidateRect(&header, TRUE);
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    RECT corner = {client.right - m_nVScrollWidth, client.bottom - m_nHScrollHeight, client.right, client.bottom};
    InvalidateRect(&corner, TRUE);
}

// Columns of layout type 0 keep their width. Type 1 columns take nScale percent of the remaining
// view width, but no less than nMinWidth. Example: view 600, fixed 200 and scale 50 give 200. The
// header height is the tallest title measured in the column width minus 12, plus 12, and it is 0
// when the header is hidden or there are no columns.
void CZebraReport::CalcHeader(HDC dc) {
    int fixed = 0;
    for (const GRID_COLUMN& column : m_vecColumns)
        if (column.nLayoutType == 0) fixed += column.nWidth;
    for (GRID_COLUMN& column : m_vecColumns)
        if (column.nLayoutType == 1) column.nWidth = std::max(column.nMinWidth, (m_nViewWidth - fixed) * column.nScale / 100);
    // Adds back the previous header height before subtracting the new one. The layout pass zeroes
    // m_nHeaderHeight first, so within a pass this adds nothing.
    m_nViewHeight += m_nHeaderHeight;
    int height = 0;
    if (m_GlobalInfo.bHeaderVisible && !m_vecColumns.empty()) {
        HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
        int tallest = 0;
        for (const GRID_COLUMN& column : m_vecColumns) {
            UINT format = MakeTextFormat(MakeTextFormat(0, m_GlobalInfo.nHeaderAlign, m_GlobalInfo.nHeaderTextMode),
                                         column.nHeaderAlign, 0);
            RECT rect = {0, 0, column.nWidth - 12, 0};
            ::DrawTextA(dc, column.strText, column.strText.GetLength(), &rect, format | DT_CALCRECT);
            tallest = std::max(tallest, static_cast<int>(rect.bottom - rect.top));
        }
        ::SelectObject(dc, old);
        height = tallest + 12;
        m_nViewHeight -= height;
    }
    m_nHeaderHeight = height;
}

void CZebraReport::ReLayoutGridImp() {
    // Before the report, both bars and the view exist, no layout is done, though the object cache
    // is still trimmed.
    if (!m_hWnd || !m_VScrollBar.m_hWnd || !m_HScrollBar.m_hWnd || !m_pView->m_hWnd) {
        g_GdiObjCache.Trim();
        return;
    }
    ++m_nLayoutPasses;
    HDC dc = ::GetDC(m_hWnd);
    RECT client;
    // A pass that shows or hides the vertical bar starts again with the new view width; it can
    // do so at most twice, as each bar changes its state once per direction.
    for (int attempt = 0; attempt < 4; ++attempt) {
        // Host pointers are refreshed before measuring, so cells can reach the report through
        // GetHostReport during CalcCellSize.
        m_MainGrid.ReHostImpl();
        for (CSubForm* form : m_vecSubForms)
            if (form->GetSubType() == SUBFORM_DATAGRID) static_cast<CDataGrid*>(form)->ReHostImpl();
        m_nHeaderHeight = 0;
        ::GetClientRect(m_hWnd, &client);
        // The view is the client area minus whichever bars are currently shown.
        m_nViewWidth = client.right - (m_bVScrollVisible ? m_nVScrollWidth : 0);
        m_nViewHeight = client.bottom - (m_bHScrollVisible ? m_nHScrollHeight : 0);
        CalcHeader(dc);
        SIZE view = {m_nViewWidth, m_nViewHeight};
        // The main grid is laid out at the top, and only when it is marked for recalculation.
        if (m_MainGrid.ShouldRecalc()) m_MainGrid.CalcFormSize(dc, m_GlobalInfo, m_vecColumns, view, POINT{0, 0}, -1, this);
        int y = m_MainGrid.m_rcForm.bottom - m_MainGrid.m_rcForm.top;
        bool restart = false;
        // When the content is taller than the view and the vertical bar is hidden, shows the bar,
        // narrows the view, resets the position and marks every grid. The caller then restarts,
        // because all widths change.
        auto needVertical = [&]() {
            if (m_nViewHeight < y && !m_bVScrollVisible) {
                m_nViewWidth -= m_nVScrollWidth;
                m_bVScrollVisible = TRUE;
                m_nVScrollPos = 0;
                SetRecalcForEveryGrid();
                return true;
            }
            return false;
        };
        if (needVertical()) continue;
        int w = m_MainGrid.m_rcForm.right - m_MainGrid.m_rcForm.left;
        // Sub-forms are stacked under the main grid. Each is first moved to the running y, then
        // measured only if marked. The vertical check runs after each one, so an overflow found
        // partway restarts at once.
        for (size_t i = 0; i < m_vecSubForms.size() && !restart; ++i) {
            CSubForm* form = m_vecSubForms[i];
            form->OffsetObject(y - form->m_rcForm.top);
            if (form->ShouldRecalc()) form->CalcFormSize(dc, m_GlobalInfo, m_vecColumns, view, POINT{0, y}, static_cast<int>(i), this);
            y += form->m_rcForm.bottom - form->m_rcForm.top;
            restart = needVertical();
            w = std::max(w, static_cast<int>(form->m_rcForm.right - form->m_rcForm.left));
        }
        if (restart) continue;
        // The horizontal bar depends on the widest form. Showing or hiding it only changes the
        // view height and resets its position; no restart follows.
        if (m_nViewWidth < w) {
            if (!m_bHScrollVisible) {
                m_nViewHeight -= m_nHScrollHeight;
                m_bHScrollVisible = TRUE;
                m_nHScrollPos = 0;
            }
        } else if (m_bHScrollVisible) {
            m_nViewHeight += m_nHScrollHeight;
            m_bHScrollVisible = FALSE;
            m_nHScrollPos = 0;
        }
        // When the content fits and the vertical bar is shown, the bar is removed and the pass
        // restarts at the wider width. Otherwise the content height is raised to at least one full
        // view.
        if (m_nViewHeight >= y) {
            if (m_bVScrollVisible) {
                m_bVScrollVisible = FALSE;
                m_nVScrollPos = 0;
                m_nViewWidth += m_nVScrollWidth;
                SetRecalcForEveryGrid();
                continue;
            }
            y = std::max(y, m_nViewHeight);
        }
        // Content is at least as wide as the view, so the horizontal clamp never goes negative.
        m_nContentWidth = std::max(w, m_nViewWidth);
        m_nContentHeight = y;
        break;
    }

    PlaceScrollBar(m_HScrollBar, m_bHScrollVisible, m_nHScrollPos, m_nContentWidth, m_nViewWidth);
    PlaceScrollBar(m_VScrollBar, m_bVScrollVisible, m_nVScrollPos, m_nContentHeight, m_nViewHeight);
    // Runs after both positions are clamped to the final content sizes.
    if (m_bScrollToSelection) AdjustSelectedRow();

    // When both bars show, each is shortened by the other's thickness, leaving the corner square
    // that OnEraseBkgnd fills. The view sits below the header and is moved without repainting,
    // then invalidated as a whole.
    int W = client.right, H = client.bottom;
    if (m_bHScrollVisible && m_bVScrollVisible) {
        m_HScrollBar.MoveWindow(0, H - m_nHScrollHeight, W - m_nVScrollWidth, m_nHScrollHeight);
        m_VScrollBar.MoveWindow(W - m_nVScrollWidth, 0, m_nVScrollWidth, H - m_nHScrollHeight);
    } else if (m_bHScrollVisible) {
        m_HScrollBar.MoveWindow(0, H - m_nHScrollHeight, W, m_nHScrollHeight);
    } else if (m_bVScrollVisible) {
        m_VScrollBar.MoveWindow(W - m_nVScrollWidth, 0, m_nVScrollWidth, H);
    }
    m_pView->MoveWindow(0, m_nHeaderHeight, m_nViewWidth, m_nViewHeight, FALSE);
    m_pView->InvalidateRect(nullptr, TRUE);
    ::ReleaseDC(m_hWnd, dc);
    InvalidateHeader();
    g_GdiObjCache.Trim();
}

// The bar position rounds up here. Example: offset 40 gives step 3.
void CZebraReport::SetVScrollTo(int offset) {
    m_nVScrollPos = std::max(0, std::min(offset, m_nContentHeight - m_nViewHeight));
    if (m_VScrollBar.m_hWnd) m_VScrollBar.SetScrollPos(CeilDiv(m_nVScrollPos, kScrollStep), TRUE);
    if (m_pView->m_hWnd) m_pView->InvalidateRect(nullptr, TRUE);
}

// A line is 16 px, a page is the view size, and thumb tracking maps the track step back to pixels.
// Other codes change nothing. The header is invalidated because its drawing is offset by the
// horizontal position. Focus goes back to the view.
void CZebraReport::OnScroll(int bar, UINT code) {
    bool vertical = bar == SB_VERT;
    int& offset = vertical ? m_nVScrollPos : m_nHScrollPos;
    int page = vertical ? m_nViewHeight : m_nViewWidth;
    int content = vertical ? m_nContentHeight : m_nContentWidth;
    CScrollBar& scroll = vertical ? m_VScrollBar : m_HScrollBar;
    int next = offset;
    switch (code) {
    case SB_LINEUP: next -= kScrollStep; break;
    case SB_LINEDOWN: next += kScrollStep; break;
    case SB_PAGEUP: next -= page; break;
    case SB_PAGEDOWN: next += page; break;
    case SB_THUMBTRACK: {
        SCROLLINFO info = {};
        info.cbSize = sizeof info;
        info.fMask = SIF_TRACKPOS;
        scroll.GetScrollInfo(&info);
        next = info.nTrackPos * kScrollStep;
        break;
    }
    default: return;
    }
    offset = std::max(0, std::min(next, content - page));
    // The vertical bar rounds its step up and the horizontal bar rounds down, both from the
    // clamped pixel offset.
    scroll.SetScrollPos(vertical ? CeilDiv(offset, kScrollStep) : offset / kScrollStep, TRUE);
    InvalidateHeader();
    m_pView->InvalidateRect(nullptr, TRUE);
    m_pView->SetFocus();
}

// Scrolls by half the wheel delta in pixels. One 120-unit notch forward moves the view up 60 px.
void CZebraReport::OnMouseWheelView(short delta) { SetVScrollTo(m_nVScrollPos - delta / 2); }

// ---------------------------------------------------------------- two-colour mode

void CZebraReport::Enter2ColorMode() {
    if (m_n2ColorDepth++ > 0) return;   // only the outermost call saves and replaces
    REPORT_GLOBALINFO& g = m_GlobalInfo;
    // The thirteen colour fields are saved in this fixed order, and Leave2ColorMode restores them
    // through an identical list.
    COLORREF* colours[13] = {&g.clrReportBg, &g.clrHeaderBgLight, &g.clrHeaderBgNormal, &g.clrHeaderBgDark,
                             &g.clrHeaderFont, &g.clrCellFont, &g.clrCellBg, &g.clrCellBgEx, &g.clrGridLine,
                             &g.clrSubFormTitleFont, &g.clrSubFormTitleLine, &g.clrSelectedFontColor,
                             &g.clrSelectedBgColor};
    for (int i = 0; i < 13; ++i) m_clrSaved[i] = *colours[i];
    m_vecSavedColumnColors.resize(m_vecColumns.size());
    for (size_t i = 0; i < m_vecColumns.size(); ++i)
        m_vecSavedColumnColors[i] = std::make_pair(m_vecColumns[i].clrHeaderFont, m_vecColumns[i].clrCellFont);
    COLORREF front = g.clr2ColorModeFront, bg = g.clr2COlorModeBg;
    // The fields that take the background colour. The selected font colour is among them, while
    // the selected background below takes the front colour.
    for (COLORREF* c : {&g.clrReportBg, &g.clrHeaderBgLight, &g.clrHeaderBgNormal, &g.clrCellBg, &g.clrCellBgEx,
                        &g.clrSelectedFontColor})
        *c = bg;
    for (COLORREF* c : {&g.clrHeaderBgDark, &g.clrHeaderFont, &g.clrCellFont, &g.clrGridLine, &g.clrSubFormTitleFont,
                        &g.clrSubFormTitleLine, &g.clrSelectedBgColor})
        *c = front;
    for (GRID_COLUMN& column : m_vecColumns) column.clrHeaderFont = column.clrCellFont = front;
}

void CZebraReport::Leave2ColorMode() {
    // An unmatched Leave at depth zero is ignored, and inner Leaves only lower the depth.
    if (m_n2ColorDepth <= 0 || --m_n2ColorDepth > 0) return;
    REPORT_GLOBALINFO& g = m_GlobalInfo;
    COLORREF* colours[13] = {&g.clrReportBg, &g.clrHeaderBgLight, &g.clrHeaderBgNormal, &g.clrHeaderBgDark,
                             &g.clrHeaderFont, &g.clrCellFont, &g.clrCellBg, &g.clrCellBgEx, &g.clrGridLine,
                             &g.clrSubFormTitleFont, &g.clrSubFormTitleLine, &g.clrSelectedFontColor,
                             &g.clrSelectedBgColor};
    for (int i = 0; i < 13; ++i) *colours[i] = m_clrSaved[i];
    // Only columns that have a saved pair are restored; any columns past the saved count keep
    // their current colours.
    for (size_t i = 0; i < m_vecColumns.size() && i < m_vecSavedColumnColors.size(); ++i) {
        m_vecColumns[i].clrHeaderFont = m_vecSavedColumnColors[i].first;
        m_vecColumns[i].clrCellFont = m_vecSavedColumnColors[i].second;
    }
}

// ---------------------------------------------------------------- painting

void CZebraReport::DrawView(HDC dc) {
    // Inside PaintView, the Enter2ColorMode here only raises the depth. The view is filled with
    // the report background, then the viewport origin is shifted by the scroll offsets so forms
    // draw in content coordinates. The clip rectangle is the visible part of the content.
    bool twoColours = m_GlobalInfo.b2ColorMode != 0;
    if (twoColours) Enter2ColorMode();
    HGDIOBJ oldPen = ::SelectObject(dc, g_GdiObjCache.GetPen(m_GlobalInfo.clrReportBg, PS_SOLID, 1));
    HGDIOBJ oldBrush = ::SelectObject(dc, g_GdiObjCache.GetBrush(m_GlobalInfo.clrReportBg));
    ::Rectangle(dc, 0, 0, m_nViewWidth, m_nViewHeight);
    ::SelectObject(dc, oldPen);
    ::SelectObject(dc, oldBrush);
    POINT oldOrigin;
    ::SetViewportOrgEx(dc, -m_nHScrollPos, -m_nVScrollPos, &oldOrigin);
    RECT clip = {m_nHScrollPos, m_nVScrollPos, m_nHScrollPos + m_nViewWidth, m_nVScrollPos + m_nViewHeight};
    auto drawForm = [&](CSubForm* form, int index) {
        // Each form gets its own two-colour switch around its drawing, and the main grid is drawn
        // with index -1.
        if (twoColours) form->Enter2ColorMode(m_GlobalInfo.clr2ColorModeFront, m_GlobalInfo.clr2COlorModeBg);
        form->Draw(dc, m_GlobalInfo, m_vecColumns, &clip, index);
        if (twoColours) form->Leave2ColorMode();
    };
    drawForm(&m_MainGrid, -1);
    for (size_t i = 0; i < m_vecSubForms.size(); ++i) drawForm(m_vecSubForms[i], static_cast<int>(i));
    ::SetViewportOrgEx(dc, oldOrigin.x, oldOrigin.y, nullptr);
    if (twoColours) Leave2ColorMode();
}

// Draws into a memory bitmap and copies it to dc in one BitBlt. If the bitmap cannot be made,
// nothing is drawn, but TRUE is still returned.
BOOL CZebraReport::PaintView(HDC dc) {
    bool twoColours = m_GlobalInfo.b2ColorMode != 0;
    if (twoColours) Enter2ColorMode();
    OffScreen screen(dc, m_nViewWidth, m_nViewHeight);
    if (screen.ok()) {
        DrawView(screen.dc);
        // Frames the left, bottom and right edges in the grid-line colour; the top edge is drawn
        // only when the header is hidden.
        HGDIOBJ oldPen = ::SelectObject(screen.dc, g_GdiObjCache.GetPen(m_GlobalInfo.clrGridLine, PS_SOLID, 1));
        ::MoveToEx(screen.dc, 0, 0, nullptr);
        ::LineTo(screen.dc, 0, m_nViewHeight);
        ::MoveToEx(screen.dc, 0, m_nViewHeight - 1, nullptr);
        ::LineTo(screen.dc, m_nViewWidth, m_nViewHeight - 1);
        ::MoveToEx(screen.dc, m_nViewWidth - 1, 0, nullptr);
        ::LineTo(screen.dc, m_nViewWidth - 1, m_nViewHeight - 1);
        if (!m_GlobalInfo.bHeaderVisible) {
            ::MoveToEx(screen.dc, 0, 0, nullptr);
            ::LineTo(screen.dc, m_nViewWidth, 0);
        }
        // The drag line is three 1-px black lines centred on m_nDragLineX.
        if (m_pView->m_bShowDragLine) {
            RECT client;
            ::GetClientRect(m_pView->m_hWnd, &client);
            ::SelectObject(screen.dc, ::GetStockObject(BLACK_PEN));
            for (int x = m_pView->m_nDragLineX - 1; x <= m_pView->m_nDragLineX + 1; ++x) {
                ::MoveToEx(screen.dc, x, 0, nullptr);
                ::LineTo(screen.dc, x, client.bottom - 1);
            }
        }
        ::SelectObject(screen.dc, oldPen);
    }
    if (twoColours) Leave2ColorMode();
    if (screen.ok()) ::BitBlt(dc, 0, 0, m_nViewWidth, m_nViewHeight, screen.dc, 0, 0, SRCCOPY);
    g_GdiObjCache.Trim();
    return TRUE;
}

// Fills the corner square between the bars, then draws the whole header into a bitmap as wide as
// the content. The bitmap is copied from m_nHScrollPos, so the header follows horizontal
// scrolling. Returns TRUE so the background counts as erased.
BOOL CZebraReport::OnEraseBkgnd(CDC* target) {
    HDC dc = target->m_hDC;
    bool twoColours = m_GlobalInfo.b2ColorMode != 0;
    if (twoColours) Enter2ColorMode();
    const REPORT_GLOBALINFO& g = m_GlobalInfo;
    int h = m_nHeaderHeight;
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    HGDIOBJ oldPen = ::SelectObject(dc, g_GdiObjCache.GetPen(g.clrHeaderBgLight, PS_SOLID, 1));
    ::Rectangle(dc, client.right - m_nVScrollWidth, client.bottom - m_nHScrollHeight, client.right, client.bottom);
    ::SelectObject(dc, oldPen);
    if (h > 0) {
        OffScreen header(dc, m_nContentWidth, h);
        if (header.ok()) {
            HDC b = header.dc;
            HGDIOBJ pen0 = ::SelectObject(b, g_GdiObjCache.GetPen(g.clrHeaderBgLight, PS_SOLID, 1));
            HGDIOBJ brush0 = ::SelectObject(b, g_GdiObjCache.GetBrush(g.clrHeaderBgLight));
            ::Rectangle(b, 0, 0, std::max(m_nContentWidth, 1), h);
            HGDIOBJ font0 = ::SelectObject(b, ::GetStockObject(DEFAULT_GUI_FONT));
            ::SetBkMode(b, TRANSPARENT);
            ::SelectObject(b, g_GdiObjCache.GetBrush(g.clrHeaderBgNormal));
            HPEN normal = g_GdiObjCache.GetPen(g.clrHeaderBgNormal, PS_SOLID, 1);
            HPEN dark = g_GdiObjCache.GetPen(g.clrHeaderBgDark, PS_SOLID, 1);
            int x = 0;
            for (const GRID_COLUMN& column : m_vecColumns) {
                // Each column is a box filled in the normal colour, with dark bottom and right
                // edges.
                int w = column.nWidth;
                ::SelectObject(b, normal);
                ::Rectangle(b, x + 1, 1, x + w - 1, h - 1);
                ::SelectObject(b, dark);
                ::MoveToEx(b, x + 1, h - 1, nullptr);
                ::LineTo(b, x + w, h - 1);
                ::MoveToEx(b, x + w - 1, h - 1, nullptr);
                ::LineTo(b, x + w - 1, 0);
                if (column.nSortState == SORT_DESCENDING || column.nSortState == SORT_ASCENDING) {
                    // The sort mark is two lines near the bottom. For h 30, descending draws rows
                    // 26 and 27 and ascending draws rows 26 and 28.
                    int second = column.nSortState == SORT_DESCENDING ? h - 3 : h - 2;
                    for (int y : {h - 4, second}) {
                        ::MoveToEx(b, x + 1, y, nullptr);
                        ::LineTo(b, x + w, y);
                    }
                }
                ::SetTextColor(b, column.bEnableHeaderFontColor ? column.clrHeaderFont : g.clrHeaderFont);
                RECT text = {x + 6, 6, x + w - 6, h - 6};
                UINT format = MakeTextFormat(MakeTextFormat(0, g.nHeaderAlign, g.nHeaderTextMode), column.nHeaderAlign, 0);
                ::DrawTextA(b, column.strText, column.strText.GetLength(), &text, format);
                x += w;
            }
            // The area right of the last column is filled in the same style, without a right edge.
            if (x < m_nContentWidth - 1) {
                ::SelectObject(b, normal);
                ::Rectangle(b, x + 1, 1, m_nContentWidth, h - 1);
                ::SelectObject(b, dark);
                ::MoveToEx(b, x + 1, h - 1, nullptr);
                ::LineTo(b, m_nContentWidth, h - 1);
            }
            ::BitBlt(dc, 0, 0, m_nViewWidth, h, b, m_nHScrollPos, 0, SRCCOPY);
            ::SelectObject(b, font0);
            ::SelectObject(b, brush0);
            ::SelectObject(b, pen0);
        }
    }
    if (twoColours) Leave2ColorMode();
    return TRUE;
}
