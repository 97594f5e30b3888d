// CComplexCurveChart: the report's complex curve chart (sub-form type 3): several named series,
// each a line or bars in its own colour, with a legend, comments under the plot and an optional
// second vertical axis with its own range, labels, colour and curves.
#pragma once

#include "wexgrid/CurveChart.h"
#include "wexgrid/SubChart.h"
#include "wexgrid/WexgridApi.h"

#include "fw/String.h"

#include <vector>

struct WEXGRID_API SINGLE_CURVE {
    SINGLE_CURVE();
    int m_curvType;   // 0 line, 1 bars; other values are kept and not drawn
    CString m_strName;
    std::vector<CURVEITEM> m_vecItems;
};

class WEXGRID_API CComplexCurveChart : public CSubChart {
public:
    // A curve as the chart keeps it: with the colour of its line, bars and legend box.
    struct STORED_CURVE {
        int m_curvType;
        CString m_strName;
        COLORREF m_clrCurve;
        std::vector<CURVEITEM> m_vecItems;
    };

    CComplexCurveChart();
    CComplexCurveChart(const CComplexCurveChart& other) = default;
    CComplexCurveChart& operator=(const CComplexCurveChart& other) = default;
    ~CComplexCurveChart() override;

    int GetSubType() const override { return SUBFORM_COMPLEXCURVECHART; }
    CSubForm* Clone() const override;

    void Enable2CoorMode(BOOL enable);
    void SetAxisName(const char* v, const char* vEx, const char* h);
    void GetAxisName(CString& v, CString& vEx, CString& h) const;
    void SetAxisUnit(const char* v, const char* vEx, const char* h);
    void GetAxisUnit(CString& v, CString& vEx, CString& h) const;
    void SetVerticalAxisMinMaxValue(double maximum, double minimum);
    void SetExVerticalAxisMinMaxValue(double maximum, double minimum);
    void SetHorizontalAxisMinMaxValue(double maximum, double minimum);
    void SetGridSection(int h, int v);
    void SetPrecision(int h, int v, int vEx);
    void SetGridColor(COLORREF bg, COLORREF line);
    void Set2CoorColor(COLORREF coor, COLORREF coorEx);
    void AddCurve(const SINGLE_CURVE& curve, BOOL bEx, BOOL bUseColor, COLORREF colour);
    int UpdateCurve(const SINGLE_CURVE& curve, int index, BOOL bEx);
    int GetCurveCopy(SINGLE_CURVE& out, int index, BOOL bEx) const;
    int RemoveCurve(int index, BOOL bEx);
    int ClearCurves();
    int GetCurveCount() const { return static_cast<int>(m_vecCurves.size()); }
    int GetExCurveCount() const { return static_cast<int>(m_vecCurvesEx.size()); }
    COLORREF GetCurveColor(int index, BOOL bEx) const;
    void InsertComment(double x, const char* text);
    void ClearComment();

protected:
    COLORREF GetDefCurveColor();
    void Enter2ColorModeImp(COLORREF front, COLORREF bg) override;
    void Leave2ColorModeImp() override;
    void DrawCacheBmp(HDC dc) override;
    // A change of a second-axis curve shows only in 2-coordinate mode.
    void ReLayoutFor(BOOL bEx);

public:
    BOOL m_bEnable2Coor;
    CString m_strVAxisName;
    CString m_strVAxisUnit;
    CString m_strVAxisNameEx;
    CString m_strVAxisUnitEx;
    CString m_strHAxisName;
    CString m_strHAxisUnit;
    double m_lfVMaxValue;
    double m_lfVMinValue;
    double m_lfVMaxValueEx;
    double m_lfVMinValueEx;
    int m_nVGridSection;
    int m_nVPrecision;
    int m_nVPrecisionEx;
    double m_lfHMaxValue;
    double m_lfHMinValue;
    int m_nHGridSection;
    int m_nHPrecision;
    std::vector<CURVE_COMMENT> m_vecComments;
    COLORREF m_clrBg;
    COLORREF m_clrBgLine;
    COLORREF m_clrCoor;
    COLORREF m_clrCoorEx;
    std::vector<STORED_CURVE> m_vecCurves;
    std::vector<STORED_CURVE> m_vecCurvesEx;
    COLORREF m_clrDefCurve[6];
    int m_nDefColorIndex;

protected:
    COLORREF m_clrSaved[4];
    std::vector<COLORREF> m_vecSavedCurveColors;
    std::vector<COLORREF> m_vecSavedCurveColorsEx;
};
