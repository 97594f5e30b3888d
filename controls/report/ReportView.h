// The report's view: the child window below the header band that shows the forms and passes
// the mouse over them to the report.
#pragma once

#include "fw/Wnd.h"

class CZebraReport;

class CReportView : public CWnd {
    DECLARE_DYNAMIC(CReportView)

public:
    CReportView() : m_pReport(nullptr), m_bShowDragLine(FALSE), m_nDragLineX(0) {}
    ~CReportView() override;

    BOOL CreateView(CZebraReport* report, const RECT& rect);
    void ShowDragLine(int x);
    void HideDragLine();

    CZebraReport* m_pReport;
    BOOL m_bShowDragLine;
    int m_nDragLineX;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
