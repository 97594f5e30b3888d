// CBarChart3D: the report's bar chart (sub-form type 1), drawn in oblique projection: a grey box,
// a value axis with grid lines and labels on both sides, one 3-D bar per item and the item names
// under the bars; values of 0 or more in the green set, negative ones in the red set.
#pragma once

#include "wexgrid/SubChart.h"
#include "wexgrid/WexgridApi.h"

#include "fw/String.h"

#include <vector>

struct WEXGRID_API BARITEM_3D {
    BARITEM_3D();
    CString strName;
    double lfValue;
    BOOL bCustomColor;   // the four colours below instead of the chart's sets
    COLORREF clrLight;   // top face
    COLORREF clrNormal;  // front face
    COLORREF clrDark;    // side face
    COLORREF clrLine;    // outline
};

class WEXGRID_API CBarChart3D : public CSubChart {
public:
    CBarChart3D();
    CBarChart3D(const CBarChart3D& other) = default;
    CBarChart3D& operator=(const CBarChart3D& other) = default;
    ~CBarChart3D() override;

    int GetSubType() const override { return SUBFORM_BARCHART3D; }
    CSubForm* Clone() const override;

    void SetAxisName(const char* h, const char* v);
    void GetAxisName(CString& h, CString& v) const;
    void SetAxisUnit(const char* h, const char* v);
    void GetAxisUnit(CString& h, CString& v) const;
    void SetMaxMinValue(double maximum, double minimum);   // only when maximum > minimum
    void SetGridSection(int sections);                     // only above 0
    void SetPrecision(int decimals);                       // only 0 or more
    void SetViewDeep(int depth);                           // only 0 or more
    void SetGreenColor(COLORREF light, COLORREF normal, COLORREF dark, COLORREF line);
    void SetRedColor(COLORREF light, COLORREF normal, COLORREF dark, COLORREF line);
    void SetGrayColor(COLORREF light, COLORREF normal, COLORREF dark, COLORREF line);
    void PushBar(const BARITEM_3D& bar);
    void PushBar(const char* name, double value);
    void InsertBar(const BARITEM_3D& bar, int index);
    void InsertBar(const char* name, double value, int index);
    int PopBar();
    int RemoveBar(int index);
    int ClearBars();
    int GetBarCount() const { return static_cast<int>(m_vecBars.size()); }
    const BARITEM_3D* GetBar(int index) const;

protected:
    void Enter2ColorModeImp(COLORREF front, COLORREF bg) override;
    void Leave2ColorModeImp() override;
    void DrawCacheBmp(HDC dc) override;

public:
    CString m_strVAxisName;
    CString m_strVAxisUnit;
    CString m_strHAxisName;
    CString m_strHAxisUnit;
    double m_lfMaxValue;
    double m_lfMinValue;
    int m_nGridSection;
    int m_nPrecision;
    int m_nViewDeep;
    COLORREF m_clrGreenLight;
    COLORREF m_clrGreenNormal;
    COLORREF m_clrGreenDark;
    COLORREF m_clrGreenLine;
    COLORREF m_clrRedLight;
    COLORREF m_clrRedNormal;
    COLORREF m_clrRedDark;
    COLORREF m_clrRedLine;
    COLORREF m_clrGrayLight;
    COLORREF m_clrGrayNormal;
    COLORREF m_clrGrayDark;
    COLORREF m_clrGrayLine;
    std::vector<BARITEM_3D> m_vecBars;

protected:
    COLORREF m_clrSaved[12];
};
