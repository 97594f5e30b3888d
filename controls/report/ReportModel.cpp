// The shared parts of report forms: settings and column defaults, the sub-form title band and
// the colour functions of the two-colour mode.
#include "wexgrid/ReportModel.h"
#include "wexgrid/ZebraReport.h"

#include "../frame/GdiObjCache.h"
#include "TextMeasure.h"

// The defaults for every report-wide setting. ImportXml builds its settings from a fresh instance,
// so these are also the values that any attribute missing from a file takes.
REPORT_GLOBALINFO::REPORT_GLOBALINFO()
    : bHeaderVisible(1), clrReportBg(0xFFFFFF), clrHeaderBgLight(0xFFFFFF), clrHeaderBgNormal(0xF0F0F0),
      clrHeaderBgDark(0x7F7F7F), clrHeaderFont(0), clrCellFont(0), clrCellBg(0xFFFFFF), clrCellBgEx(0xFAF1EB),
      clrGridLine(0xC3C3C3), clrSubFormTitleFont(0xCD5D2D), clrSubFormTitleLine(0xDC9B70), nHeaderAlign(1),
      nCellAlign(1), bEnableDragColumnWidth(1), bEnableZebraStyle(1), nHeaderTextMode(1), nCellTextMode(1),
      bEnableSelectRow(1), bAutoClearSelected(1), bEnableCopy(1), nGridLineMode(0), bEnableSort(1),
      bExpandSelectedRow(1), bEnableSelectedFontColor(1), bEnableSelectedBgColor(1), clrSelectedFontColor(0xFFFFFF),
      clrSelectedBgColor(0x7C441F), b2ColorMode(0), clr2ColorModeFront(0), clr2COlorModeBg(0xFFFFFF) {}

// A new column is 100 wide and can't be dragged below 50. It sorts through _StringLessThan and
// shows no sort state.
GRID_COLUMN::GRID_COLUMN()
    : bEnableHeaderFontColor(0), clrHeaderFont(0), bEnableCellFontColor(0), clrCellFont(0), nHeaderAlign(0),
      nCellAlign(0), nLayoutType(0), nWidth(100), nScale(100), nMinWidth(50), pfnLessThan(&_StringLessThan),
      nSortState(SORT_NONE) {}

// The title height stays 0 until CalcFormSize measures it. With no host report, ReLayout does
// nothing, so a form can be set up before it is added.
CSubForm::CSubForm()
    : m_bTitleVisible(TRUE), m_bEnableTitleFontColor(FALSE), m_clrTitleFont(0), m_bEnableTitleLineColor(FALSE),
      m_clrTitleLine(0), m_pData(nullptr), m_pHostReport(nullptr), m_rcForm{0, 0, 0, 0}, m_nTitleHeight(0),
      m_bIn2ColorMode(FALSE), m_clrSavedTitleFont(0), m_clrSavedTitleLine(0) {}

void CSubForm::ReLayout() {
    if (m_pHostReport) m_pHostReport->ReLayoutGrid();
}

void CSubForm::SetTitle(const char* title) {
    m_strTitle = title;
    ReLayout();
}

void CSubForm::SetTitleFontColor(COLORREF color) {
    // The flag makes Draw use the form's own colour instead of the report-wide one. Clearing the
    // flag keeps the stored colour for a later enable.
    m_bEnableTitleFontColor = TRUE;
    m_clrTitleFont = color;
    ReLayout();
}

void CSubForm::ClearTitleFontColor() {
    m_bEnableTitleFontColor = FALSE;
    ReLayout();
}

void CSubForm::SetTitleLineColor(COLORREF color) {
    m_bEnableTitleLineColor = TRUE;
    m_clrTitleLine = color;
    ReLayout();
}

void CSubForm::ClearTitleLineColor() {
    m_bEnableTitleLineColor = FALSE;
    ReLayout();
}

void CSubForm::EnableTitleVisible(BOOL visible) {
    m_bTitleVisible = visible;
    // The title band's height depends on visibility, so the form is marked for CalcFormSize before
    // the relayout.
    SetRecalc(TRUE);
    ReLayout();
}

int CSubForm::GetColumnIndexByName(const char* name) {
    return m_pHostReport ? m_pHostReport->GetColumnIndexByName(name) : -1;
}

void CSubForm::CalcFormSize(HDC dc, const REPORT_GLOBALINFO& info, const GRID_COLUMNS& columns, SIZE view, POINT at,
                            int index, CZebraReport* report) {
    (void)info;
    (void)columns;
    (void)view;
    (void)at;
    (void)index;
    (void)report;
    // Reset first, so a hidden title or a call without a DC leaves no band at all.
    m_nTitleHeight = 0;
    if (m_bTitleVisible && dc) {
        // Measures one line in the same stock font that Draw uses, so the band fits the title as
        // drawn.
        HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
        RECT rect = {0, 0, 100, 0};
        ::DrawTextA(dc, "Title", -1, &rect, MakeTextFormat(0, 1, 1) | DT_CALCRECT);
        ::SelectObject(dc, old);
        // The band is two text lines plus 22 pixels: a 13-pixel line gives a 48-pixel band. Draw
        // puts the title line on the band's last two rows.
        m_nTitleHeight = 2 * (rect.bottom - rect.top) + 22;
    }
    SetRecalc(FALSE);
}

BOOL CSubForm::Draw(HDC dc, const REPORT_GLOBALINFO& info, const GRID_COLUMNS& columns, RECT* clip, int index) {
    (void)columns;
    (void)index;
    // Only vertical overlap with the clip is tested. TRUE is returned whenever the form is in the
    // clip, even with the title hidden.
    if (!clip || clip->top >= m_rcForm.bottom || m_rcForm.top >= clip->bottom) return FALSE;
    if (!m_bTitleVisible) return TRUE;
    int contentWidth = m_pHostReport ? m_pHostReport->GetContentWidth() : m_rcForm.right - m_rcForm.left;
    HPEN pen = g_GdiObjCache.GetPen(m_bEnableTitleLineColor ? m_clrTitleLine : info.clrSubFormTitleLine, PS_SOLID, 1);
    HGDIOBJ oldPen = ::SelectObject(dc, pen);
    // A two-pixel line on the band's last two rows: with top 100 and height 48, these are rows 146
    // and 147.
    for (int y : {m_rcForm.top + m_nTitleHeight - 2, m_rcForm.top + m_nTitleHeight - 1}) {
        ::MoveToEx(dc, m_rcForm.left, y, nullptr);
        ::LineTo(dc, m_rcForm.left + contentWidth, y);
    }
    ::SelectObject(dc, oldPen);
    HGDIOBJ oldFont = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    int oldMode = ::SetBkMode(dc, TRANSPARENT);
    COLORREF oldText = ::SetTextColor(dc, m_bEnableTitleFontColor ? m_clrTitleFont : info.clrSubFormTitleFont);
    // The text sits 30 pixels in from each side, from just below the band's middle to 7 pixels
    // above its end: top 100 and height 48 give rows 128 to 141.
    RECT text = {m_rcForm.left + 30, m_rcForm.top + (m_nTitleHeight - 2) / 2 + 5, m_rcForm.left + contentWidth - 30,
                 m_rcForm.top + m_nTitleHeight - 7};
    ::DrawTextA(dc, m_strTitle, m_strTitle.GetLength(), &text, MakeTextFormat(0, 1, 1));
    ::SetTextColor(dc, oldText);
    ::SetBkMode(dc, oldMode);
    ::SelectObject(dc, oldFont);
    return TRUE;
}

void CSubForm::Enter2ColorMode(COLORREF front, COLORREF bg) {
    // A second call is ignored, so the saved colours are never overwritten by the mode colour. The
    // enable flags are untouched, so Draw shows the front colour only where the form's own colours
    // are enabled.
    if (m_bIn2ColorMode) return;
    m_clrSavedTitleFont = m_clrTitleFont;
    m_clrSavedTitleLine = m_clrTitleLine;
    m_clrTitleFont = front;
    m_clrTitleLine = front;
    m_bIn2ColorMode = TRUE;
    Enter2ColorModeImp(front, bg);
}

void CSubForm::Leave2ColorMode() {
    if (!m_bIn2ColorMode) return;
    m_clrTitleFont = m_clrSavedTitleFont;
    m_clrTitleLine = m_clrSavedTitleLine;
    m_bIn2ColorMode = FALSE;
    Leave2ColorModeImp();
}

COLORREF BlendColorList(const COLORREF* colours, const int* weights, int count) {
    // Each channel is a weighted average. Null input or no entries give 0, and weights summing to
    // zero give the first colour. For example, red 200 at weight 1 and red 100 at weight 3 give
    // (200 + 300) / 4 = 125.
    if (!colours || !weights || count <= 0) return 0;
    long long total = 0;
    for (int i = 0; i < count; ++i) total += weights[i];
    if (total == 0) return colours[0];
    COLORREF result = 0;
    for (int shift : {0, 8, 16}) {
        long long sum = 0;
        for (int i = 0; i < count; ++i) sum += static_cast<long long>((colours[i] >> shift) & 0xFF) * weights[i];
        // Division truncates toward zero, and negative weights can push a channel outside 0..255.
        // The wrap keeps it a byte: -3 becomes 253 and 300 becomes 44.
        long long channel = (sum / total) % 256;
        if (channel < 0) channel += 256;
        result |= static_cast<COLORREF>(channel) << shift;
    }
    return result;
}

COLORREF BlendColors(COLORREF c1, int w1, COLORREF c2, int w2) {
    COLORREF colours[2] = {c1, c2};
    int weights[2] = {w1, w2};
    return BlendColorList(colours, weights, 2);
}

COLORREF MapGreyToColors(COLORREF c, COLORREF front, COLORREF bg) {
    // The colour's grey level (the mean of its channels) places each channel between bg at grey 0
    // and front at grey 255. For example, bg 255, front 0 and grey 51 give 255 - 51 = 204.
    int grey = (GetRValue(c) + GetGValue(c) + GetBValue(c)) / 3;
    COLORREF result = 0;
    for (int shift : {0, 8, 16}) {
        int b = static_cast<int>((bg >> shift) & 0xFF), f = static_cast<int>((front >> shift) & 0xFF);
        int channel = (b + (f - b) * grey / 255) % 256;
        if (channel < 0) channel += 256;
        result |= static_cast<COLORREF>(channel) << shift;
    }
    return result;
}
