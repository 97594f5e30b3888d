/*
 * A report sub-form that keeps its chart as a cached bitmap. CalcFormSize lays out the form,
 * decides whether the picture is stale and, if so, repaints the bitmap through DrawCacheBmp; Draw
 * adds only a copy of that bitmap to the base form's drawing. m_bNeedRedraw is the shared flag:
 * relayout, copying and any change of report background or two-colour scheme set it, and a repaint
 * clears it. CalcFormSize must run with a device context before Draw has a chart to show.
 */
#include "wexgrid/SubChart.h"

#include "wexgrid/ZebraReport.h"
#include "GdiObjCache.h"

namespace {
// An initial cache colour that no RGB() value produces, so the first CalcFormSize sees a change
// for any RGB() background.
const COLORREF kNoColour = 0xFFFFFFFF;
}

CSubChart::CSubChart()
    : m_nChartWidth(550), m_nChartHeight(300), m_clrDefText(RGB(0, 0, 0)), m_clrDefTextSaved(RGB(0, 0, 0)),
      m_bNeedRedraw(TRUE), m_hCacheBmp(nullptr), m_bCacheIn2ColorMode(FALSE), m_clrCacheBg(kNoColour),
      m_clrCacheFront(kNoColour), m_clrCacheModeBg(kNoColour) {}

// A copy gets no bitmap of its own yet and is marked for redraw, so two objects do not share one
// bitmap handle.
CSubChart::CSubChart(const CSubChart& other)
    : CSubForm(other), m_nChartWidth(other.m_nChartWidth), m_nChartHeight(other.m_nChartHeight),
      m_clrDefText(other.m_clrDefText), m_clrDefTextSaved(other.m_clrDefTextSaved), m_bNeedRedraw(TRUE),
      m_hCacheBmp(nullptr), m_bCacheIn2ColorMode(FALSE), m_clrCacheBg(kNoColour), m_clrCacheFront(kNoColour),
      m_clrCacheModeBg(kNoColour) {}

CSubChart& CSubChart::operator=(const CSubChart& other) {
    if (this == &other) return *this;
    CSubForm::operator=(other);
    m_nChartWidth = other.m_nChartWidth;
    m_nChartHeight = other.m_nChartHeight;
    m_clrDefText = other.m_clrDefText;
    m_clrDefTextSaved = other.m_clrDefTextSaved;
    if (m_hCacheBmp) ::DeleteObject(m_hCacheBmp);
    m_hCacheBmp = nullptr;
    m_bNeedRedraw = TRUE;
    return *this;
}

CSubChart::~CSubChart() {
    if (m_hCacheBmp) ::DeleteObject(m_hCacheBmp);
}

void CSubChart::OffsetObject(int dy) {
    m_rcForm.top += dy;
    m_rcForm.bottom += dy;
}

void CSubChart::SetChartSize(int width, int height) {
    // Non-positive sizes are ignored, leaving the old size and asking for no redraw.
    if (width <= 0 || height <= 0) return;
    m_nChartWidth = width;
    m_nChartHeight = height;
    ReLayout();
}

void CSubChart::SetDefTextColor(COLORREF colour) {
    m_clrDefText = colour;
    ReLayout();
}

void CSubChart::ReLayout() {
    m_bNeedRedraw = TRUE;
    CSubForm::ReLayout();
}

void CSubChart::Enter2ColorModeImp(COLORREF front, COLORREF) {
    m_clrDefTextSaved = m_clrDefText;
    m_clrDefText = front;
}

void CSubChart::Leave2ColorModeImp() { m_clrDefText = m_clrDefTextSaved; }

void CSubChart::CalcFormSize(HDC dc, const REPORT_GLOBALINFO& info, const GRID_COLUMNS& columns, SIZE view, POINT at,
                             int index, CZebraReport* report) {
    CSubForm::CalcFormSize(dc, info, columns, view, at, index, report);
    ::SetRect(&m_rcForm, at.x, at.y, at.x + m_nChartWidth, at.y + m_nTitleHeight + m_nChartHeight);
    if (info.b2ColorMode != m_bCacheIn2ColorMode) {
        m_bCacheIn2ColorMode = info.b2ColorMode;
        m_bNeedRedraw = TRUE;
    }
    // A new background or two-colour scheme shows in the picture only when it is drawn again.
    if (info.clrReportBg != m_clrCacheBg ||
        (info.b2ColorMode && (info.clr2ColorModeFront != m_clrCacheFront || info.clr2COlorModeBg != m_clrCacheModeBg))) {
        m_clrCacheBg = info.clrReportBg;
        m_clrCacheFront = info.clr2ColorModeFront;
        m_clrCacheModeBg = info.clr2COlorModeBg;
        m_bNeedRedraw = TRUE;
    }
    // Without a context nothing is painted and the flag stays set, so the repaint is tried again
    // on the next call.
    if (!m_bNeedRedraw || !dc) return;
    m_bNeedRedraw = FALSE;

    // Two-colour mode is entered on the chart and the report just for this paint, and left again
    // afterwards in reverse order.
    if (info.b2ColorMode) {
        Enter2ColorMode(info.clr2ColorModeFront, info.clr2COlorModeBg);
        if (report) report->Enter2ColorMode();
    }
    BITMAP existing = {};
    // A bitmap that cannot be queried or whose size no longer matches the chart is replaced; a
    // matching one is reused and painted over.
    if (m_hCacheBmp && (!::GetObjectA(m_hCacheBmp, sizeof existing, &existing) || existing.bmWidth != m_nChartWidth ||
                        existing.bmHeight != m_nChartHeight)) {
        ::DeleteObject(m_hCacheBmp);
        m_hCacheBmp = nullptr;
    }
    if (!m_hCacheBmp) m_hCacheBmp = ::CreateCompatibleBitmap(dc, m_nChartWidth, m_nChartHeight);

    HDC memory = ::CreateCompatibleDC(dc);
    if (memory) {
        HGDIOBJ oldBitmap = ::SelectObject(memory, m_hCacheBmp);
        HGDIOBJ oldPen = ::SelectObject(memory, g_GdiObjCache.GetPen(info.clrReportBg, PS_SOLID, 1));
        // The pen has the background colour too, so the fill shows no border before DrawCacheBmp
        // paints on it.
        HGDIOBJ oldBrush = ::SelectObject(memory, g_GdiObjCache.GetBrush(info.clrReportBg));
        ::Rectangle(memory, 0, 0, m_nChartWidth, m_nChartHeight);
        ::SelectObject(memory, oldPen);
        ::SelectObject(memory, oldBrush);
        DrawCacheBmp(memory);
        ::SelectObject(memory, oldBitmap);
        ::DeleteDC(memory);
    }
    if (info.b2ColorMode) {
        if (report) report->Leave2ColorMode();
        Leave2ColorMode();
    }
}

BOOL CSubChart::Draw(HDC dc, const REPORT_GLOBALINFO& info, const GRID_COLUMNS& columns, RECT* clip, int index) {
    if (!CSubForm::Draw(dc, info, columns, clip, index)) return FALSE;
    // Before the first repaint there is no bitmap, and only the base form is drawn.
    if (!m_hCacheBmp) return TRUE;
    HDC memory = ::CreateCompatibleDC(dc);
    if (!memory) return TRUE;
    HGDIOBJ old = ::SelectObject(memory, m_hCacheBmp);
    ::BitBlt(dc, m_rcForm.left, m_rcForm.top + m_nTitleHeight, m_nChartWidth, m_nChartHeight, memory, 0, 0, SRCCOPY);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
    return TRUE;
}
