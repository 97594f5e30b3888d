// What every form of a report shares: the recalculation flag, the sub-form base with its title
// band and two-colour mode, the report-wide settings, the column record, and the small
// enumerations and colour functions they use.
#pragma once

#include "wexgrid/WexgridApi.h"

#include "fw/String.h"

#include <windows.h>

#include <vector>

class CZebraReport;
class CDataGridRow;

// Alignment of report, column and cell: 0 keeps the level before.
enum eAlignStyle { ALIGN_KEEP = 0, ALIGN_LEFT = 1, ALIGN_CENTER = 2, ALIGN_RIGHT = 3 };
// Text modes: 0 keep, 1 single line with word ellipsis, 2 word-wrapped.
enum { TEXTMODE_KEEP = 0, TEXTMODE_SINGLELINE = 1, TEXTMODE_WRAP = 2 };
// Grid lines: 0 both, 1 horizontal, 2 vertical, others none.
enum { GRIDLINE_BOTH = 0, GRIDLINE_HORZ = 1, GRIDLINE_VERT = 2 };
enum eSortState { SORT_ASCENDING = 0, SORT_DESCENDING = 1, SORT_NONE = 2 };
// Sub-form types.
enum { SUBFORM_DATAGRID = 0, SUBFORM_BARCHART3D = 1, SUBFORM_CURVECHART = 2, SUBFORM_COMPLEXCURVECHART = 3 };

// Report-wide settings handed by reference to every sub-form's CalcFormSize and Draw, together
// with the column list.
struct WEXGRID_API REPORT_GLOBALINFO {
    REPORT_GLOBALINFO();
    BOOL bHeaderVisible;
    COLORREF clrReportBg;
    COLORREF clrHeaderBgLight;
    COLORREF clrHeaderBgNormal;
    COLORREF clrHeaderBgDark;
    COLORREF clrHeaderFont;
    COLORREF clrCellFont;
    COLORREF clrCellBg;
    COLORREF clrCellBgEx;
    COLORREF clrGridLine;
    COLORREF clrSubFormTitleFont;
    COLORREF clrSubFormTitleLine;
    int nHeaderAlign;
    int nCellAlign;
    BOOL bEnableDragColumnWidth;
    BOOL bEnableZebraStyle;
    int nHeaderTextMode;
    int nCellTextMode;
    BOOL bEnableSelectRow;
    BOOL bAutoClearSelected;
    BOOL bEnableCopy;
    int nGridLineMode;
    BOOL bEnableSort;
    BOOL bExpandSelectedRow;
    BOOL bEnableSelectedFontColor;
    BOOL bEnableSelectedBgColor;
    COLORREF clrSelectedFontColor;
    COLORREF clrSelectedBgColor;
    // The report's two-colour mode; the front and background colours here match the two colours
    // Enter2ColorMode takes.
    BOOL b2ColorMode;
    COLORREF clr2ColorModeFront;
    COLORREF clr2COlorModeBg;
};

// A row comparison that answers whether a sorts before b. GRID_COLUMN::pfnLessThan holds one, and
// _StringLessThan and _NumberLessThan are the two the library provides.
typedef bool (*PFN_ROWLESSTHAN)(CDataGridRow& a, CDataGridRow& b);
WEXGRID_API bool _StringLessThan(CDataGridRow& a, CDataGridRow& b);
WEXGRID_API bool _NumberLessThan(CDataGridRow& a, CDataGridRow& b);

struct WEXGRID_API GRID_COLUMN {
    GRID_COLUMN();
    CString strText;
    BOOL bEnableHeaderFontColor;
    COLORREF clrHeaderFont;
    BOOL bEnableCellFontColor;
    COLORREF clrCellFont;
    int nHeaderAlign;
    int nCellAlign;
    int nLayoutType;   // 0 fixed width, 1 share of what the fixed columns leave
    int nWidth;
    int nScale;
    int nMinWidth;
    PFN_ROWLESSTHAN pfnLessThan;
    int nSortState;
};

// The report's columns in display order, passed whole to each sub-form's layout and drawing.
typedef std::vector<GRID_COLUMN> GRID_COLUMNS;

// Starts with m_bRecalc TRUE, so a new object reports that it needs recalculating until SetRecalc
// clears it. Copies keep the flag. SetAllRecalc does nothing at this level, and every concrete
// class must say how it moves itself by dy in OffsetObject.
class WEXGRID_API CRecalculatable {
public:
    CRecalculatable() : m_bRecalc(TRUE) {}
    CRecalculatable(const CRecalculatable& other) = default;
    CRecalculatable& operator=(const CRecalculatable& other) = default;
    virtual ~CRecalculatable() {}
    virtual BOOL ShouldRecalc() const { return m_bRecalc; }
    virtual void SetRecalc(BOOL recalc) { m_bRecalc = recalc; }
    virtual void SetAllRecalc(BOOL recalc) { (void)recalc; }
    virtual void OffsetObject(int dy) = 0;

protected:
    BOOL m_bRecalc;
};

// GetSubType, Clone and OffsetObject are pure virtual, so only derived forms are made. The friend
// report and grid classes reach the protected layout and drawing members.
class WEXGRID_API CSubForm : public CRecalculatable {
    friend class CZebraReport;
    friend class CDataGrid;
    friend class CDataGridRow;
    friend class CDataGridCell;

public:
    CSubForm();
    CSubForm(const CSubForm& other) = default;
    CSubForm& operator=(const CSubForm& other) = default;
    ~CSubForm() override {}

    // One of the SUBFORM_ values declared above.
    virtual int GetSubType() const = 0;
    virtual CSubForm* Clone() const = 0;

    void SetTitle(const char* title);
    CString GetTitle() const { return m_strTitle; }
    void SetTitleFontColor(COLORREF color);
    void ClearTitleFontColor();
    void SetTitleLineColor(COLORREF color);
    void ClearTitleLineColor();
    void EnableTitleVisible(BOOL visible);
    // The form only stores this pointer and hands it back through GetData.
    void SetData(void* data) { m_pData = data; }
    void* GetData() const { return m_pData; }
    const RECT& GetFormRect() const { return m_rcForm; }
    int GetTitleHeight() const { return m_nTitleHeight; }

protected:
    // The base hooks are called by the report in two passes: CalcFormSize with the view size, the
    // form's top-left point and its index, then Draw with a clip rectangle and the same index.
    virtual void ReLayout();
    virtual void CalcFormSize(HDC dc, const REPORT_GLOBALINFO& info, const GRID_COLUMNS& columns, SIZE view,
                              POINT at, int index, CZebraReport* report);
    virtual BOOL Draw(HDC dc, const REPORT_GLOBALINFO& info, const GRID_COLUMNS& columns, RECT* clip, int index);
    // These hooks are empty at this level; a derived form overrides the ones it needs.
    virtual void ReHost() {}
    virtual void Enter2ColorModeImp(COLORREF front, COLORREF bg) { (void)front; (void)bg; }
    virtual void Leave2ColorModeImp() {}

    // The public-facing wrappers around the two Imp hooks, which a derived form overrides to
    // recolour itself.
    void Enter2ColorMode(COLORREF front, COLORREF bg);
    void Leave2ColorMode();
    int GetColumnIndexByName(const char* name);

public:
    CString m_strTitle;
    BOOL m_bTitleVisible;
    BOOL m_bEnableTitleFontColor;
    COLORREF m_clrTitleFont;
    BOOL m_bEnableTitleLineColor;
    COLORREF m_clrTitleLine;

protected:
    // An opaque caller pointer stored through SetData.
    void* m_pData;
    // The report that lays out this form.
    CZebraReport* m_pHostReport;
    RECT m_rcForm;
    int m_nTitleHeight;
    BOOL m_bIn2ColorMode;
    COLORREF m_clrSavedTitleFont;
    COLORREF m_clrSavedTitleLine;
};

// colours and weights are parallel arrays of count entries.
WEXGRID_API COLORREF BlendColorList(const COLORREF* colours, const int* weights, int count);
WEXGRID_API COLORREF BlendColors(COLORREF c1, int w1, COLORREF c2, int w2);
// Maps a grey colour c onto the front and background pair.
WEXGRID_API COLORREF MapGreyToColors(COLORREF c, COLORREF front, COLORREF bg);
