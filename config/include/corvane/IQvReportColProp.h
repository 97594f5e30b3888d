// The quote report's columns (IQVInterfaceMng::GetReportColProp): every column's caption, cell
// flags and width, the shipped column groups and the user's display groups. Slot order fixed.
#pragma once

#include <windows.h>

#include "corvane/ICfgBase.h"
#include "fw/Collections.h"
#include "fw/String.h"

class CFont;

// Cell flags of TableColProperty::cellMask; the report control interprets them.
enum {
    CELL_BORDER_LEFT = 0x0001,
    CELL_BORDER_RIGHT = 0x0002,
    CELL_BORDER_TOP = 0x0004,
    CELL_BORDER_BOTTOM = 0x0008,
    CELL_BORDER_ENY = 0x000F,
    CELL_RESIZABLEWE = 0x0010,
    CELL_MOVABLE_COL = 0x0020,
    CELL_MOVABLE_ROW = 0x0040,
    CELL_BK_HIGHLIGHT = 0x0080,
    CELL_TIP = 0x0100,
    CELL_BORDER_STYLE_SOLID = 0x0000,
    CELL_BORDER_STYLE_DOT = 0x1000,
};

struct TableColProperty {
    char name[32];  // terminated, at most 31 bytes
    int cellMask;
    int id;
    int width;      // pixels
};

// How a highlighted cell paints; a background of 0xFF000000 means none of its own.
struct ReportHighlightStyle {
    COLORREF textColor;
    COLORREF background;
    CFont* font;
};

// Records, arrays and fonts handed out stay the object's.
class IQvReportColProp : public INotify, public ICfgBase {
public:
    // 0 Save (ICfgBase): both user files; FALSE when either could not be written.
    virtual TableColProperty* GetColumn(int id) = 0;                                 // 1: NULL when none
    virtual CString GetDefaultDispGroup() = 0;                                       // 2
    virtual CString GetDefaultColumnGroup() = 0;                                     // 3
    virtual int GetColumnGroupNames(CStringArray* out) = 0;                          // 4: -1 without document
    virtual CArray<TableColProperty*>* GetColumnGroup(const CString& name) = 0;     // 5: NULL when none
    virtual BOOL GetColumnGroupMap(CMapWordToPtr* out, const CString& name) = 0;     // 6
    virtual CString GetFinanceGroupName() = 0;                                       // 7: "财务"
    virtual int GetDispGroupNames(CStringArray* out) = 0;                            // 8: -1 without document
    virtual int GetShippedDispGroupNames(CStringArray* out) = 0;                     // 9
    virtual ReportHighlightStyle* GetHighlightStyle() = 0;                           // 10
    virtual CString GetColumnName(int id) = 0;                                       // 11: empty when none
    virtual int GetColumnCellMask(int id) = 0;                                       // 12: -1 when none
    virtual int GetColumnWidth(int id) = 0;                                          // 13: -1 when none
    virtual void SetDefaultDispGroup(const CString& name) = 0;                       // 14
    // 15: pairs of column id and width; -1 when the group is nowhere.
    virtual int GetDispGroupColumns(const CString& name, CUIntArray** out) = 0;
    virtual BOOL SetDispGroupColumns(const CString& name, CUIntArray* values) = 0;  // 16
    virtual BOOL AddDispGroup(const CString& name, CUIntArray* values) = 0;         // 17
    virtual BOOL DeleteDispGroup(const CString& name) = 0;                           // 18

protected:
    ~IQvReportColProp() {}
};
