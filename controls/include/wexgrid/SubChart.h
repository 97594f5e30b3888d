// CSubChart: what the report's chart sub-forms share: a fixed chart size, a default text colour,
// and an off-screen picture of the chart body that the chart's own renderer (DrawCacheBmp) draws
// during the report's layout pass and the paint only copies. A chart is drawn again only when
// its data, settings or size, or the report's colours or two-colour mode, change.
#pragma once

#include "wexgrid/ReportModel.h"
#include "wexgrid/WexgridApi.h"

class WEXGRID_API CSubChart : public CSubForm {
public:
    CSubChart();
    // A copy has no picture of its own yet and draws one at its first layout pass.
    CSubChart(const CSubChart& other);
    CSubChart& operator=(const CSubChart& other);
    ~CSubChart() override;

    BOOL ShouldRecalc() const override { return TRUE; }
    void OffsetObject(int dy) override;

    // Ignored unless both are above 0.
    void SetChartSize(int width, int height);
    int GetChartWidth() const { return m_nChartWidth; }
    int GetChartHeight() const { return m_nChartHeight; }
    void SetDefTextColor(COLORREF colour);
    COLORREF GetDefTextColor() const { return m_clrDefText; }

protected:
    void ReLayout() override;
    void CalcFormSize(HDC dc, const REPORT_GLOBALINFO& info, const GRID_COLUMNS& columns, SIZE view, POINT at,
                      int index, CZebraReport* report) override;
    BOOL Draw(HDC dc, const REPORT_GLOBALINFO& info, const GRID_COLUMNS& columns, RECT* clip, int index) override;
    void Enter2ColorModeImp(COLORREF front, COLORREF bg) override;
    void Leave2ColorModeImp() override;
    // Draws the whole chart body into dc, whose origin is the picture's top-left corner.
    virtual void DrawCacheBmp(HDC dc) = 0;

    int m_nChartWidth;
    int m_nChartHeight;
    COLORREF m_clrDefText;
    COLORREF m_clrDefTextSaved;
    BOOL m_bNeedRedraw;
    HBITMAP m_hCacheBmp;
    BOOL m_bCacheIn2ColorMode;

private:
    // The colours the picture was drawn with: a change of any of them draws it again.
    COLORREF m_clrCacheBg;
    COLORREF m_clrCacheFront;
    COLORREF m_clrCacheModeBg;
};
