// CCurveChart: the report's curve chart (sub-form type 2): one series of (x, y) points on numeric
// axes, drawn as a line, a line over an area split at zero, a line over its running-maximum area,
// or points coloured by sign; with an optional average line and comments under the plot.
#pragma once

#include "wexgrid/SubChart.h"
#include "wexgrid/WexgridApi.h"

#include "fw/String.h"

#include <vector>

struct WEXGRID_API CURVEITEM {
    double lfXVal;
    double lfYVal;
};

struct WEXGRID_API CURVE_COMMENT {
    double lfXVal;
    CString strComment;
};

enum eCurveMode { CM_LINE = 0, CM_SIGNED_AREA = 1, CM_HISTORY_MAX = 2, CM_SIGNED_POINT = 3 };

class WEXGRID_API CCurveChart : public CSubChart {
public:
    CCurveChart();
    CCurveChart(const CCurveChart& other) = default;
    CCurveChart& operator=(const CCurveChart& other) = default;
    ~CCurveChart() override;

    int GetSubType() const override { return SUBFORM_CURVECHART; }
    CSubForm* Clone() const override;

    void SetAxisName(const char* h, const char* v);
    void GetAxisName(CString& h, CString& v) const;
    void SetAxisUnit(const char* h, const char* v);
    void GetAxisUnit(CString& h, CString& v) const;
    // Stored only when hMax > hMin and vMax > vMin.
    void SetMaxMinValue(double hMax, double hMin, double vMax, double vMin);
    void SetGridSection(int h, int v);   // only when both are at least 1
    void SetPrecision(int h, int v);     // only when both are at least 0
    void SetCurveColor(COLORREF colour);
    void SetBgColor(COLORREF colour);
    void SetBgLineColor(COLORREF colour);
    // The colours below are stored always and drawn again only where the mode shows them.
    void SetAreaColor(COLORREF colour);
    void SetSignedAreaColor(COLORREF colour);
    void SetHistoryMaxColor(COLORREF colour);
    void SetPointColor(COLORREF pt, COLORREF ptBorder, COLORREF signedPt, COLORREF signedPtBorder);
    void SetAverageLineColor(COLORREF line, COLORREF text);
    void SetCurveMode(eCurveMode mode);
    void EnableAverageLine(BOOL enable);
    void InsertPoint(const CURVEITEM& item);
    void InsertPoint(double x, double y);
    void ClearPoints();
    void InsertComment(double x, const char* text);
    void ClearComment();

protected:
    void Enter2ColorModeImp(COLORREF front, COLORREF bg) override;
    void Leave2ColorModeImp() override;
    void DrawCacheBmp(HDC dc) override;

public:
    CString m_strVAxisName;
    CString m_strVAxisUnit;
    CString m_strHAxisName;
    CString m_strHAxisUnit;
    double m_lfVMaxValue;
    double m_lfVMinValue;
    int m_nVGridSection;
    int m_nVPrecision;
    double m_lfHMaxValue;
    double m_lfHMinValue;
    int m_nHGridSection;
    int m_nHPrecision;
    COLORREF m_clrCurv;
    COLORREF m_clrBg;
    COLORREF m_clrBgLine;
    eCurveMode m_nCurvMode;
    COLORREF m_clrCurvArea;
    COLORREF m_clrCurvSignedArea;
    COLORREF m_clrMaxCurvArea;
    COLORREF m_clrPt;
    COLORREF m_clrPtBorder;
    COLORREF m_clrSignedPt;
    COLORREF m_clrSignedPtBorder;
    BOOL m_bEnableAverage;
    COLORREF m_clrAverageLine;
    COLORREF m_clrAverageText;
    std::vector<CURVEITEM> m_vecItems;
    std::vector<CURVE_COMMENT> m_vecComments;

protected:
    COLORREF m_clrSaved[12];
};
