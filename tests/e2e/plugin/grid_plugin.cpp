// A test plug-in the shell loads like an outside one: it answers the settings command's object
// "SettingDlg.SettingDlgObj". Asked to show its page, it puts a quote grid and a report of the
// controls library (Wexgrid.dll, found in the program folder through its import library) over
// the main window's page area, and writes what it made to the logging service it reaches
// through the host ("log\SettingDlg.log").
#include <windows.h>

#include <cstring>
#include <memory>

#include "HostBinding.h"
#include "LogClient.h"
#include "shell/IMainDlg.h"
#include "shell/ISettingDlgObj.h"
#include "wexgrid/QVGridCtrl.h"
#include "wexgrid/ZebraReport.h"

namespace {

// The module name passed to every log call.
const char kModule[] = "SettingDlg";
// Control ids that mark a child of the main window as part of the page area.
const int kPageIds[] = {1000, 1001, 1002, 1003, 1004, 1005, 3005};   // the page area's children
// Child ids given to the grid and the report when they are created.
const UINT kGridId = 4701;
const UINT kReportId = 4702;

struct PageSearch {
    HWND main;
    HWND page;
};

// EnumChildWindows visits every descendant, so only direct children of the main window count;
// hidden ones and Button-class ones are skipped. Returning FALSE once page is set stops the walk
// at the first match.
BOOL CALLBACK FindShownPage(HWND child, LPARAM param) {
    PageSearch* search = reinterpret_cast<PageSearch*>(param);
    char cls[32] = {};
    ::GetClassNameA(child, cls, sizeof cls);
    if (::GetParent(child) != search->main || !::IsWindowVisible(child) || _stricmp(cls, "Button") == 0) return TRUE;
    for (int id : kPageIds)
        if (::GetDlgCtrlID(child) == id) search->page = child;
    return search->page == nullptr;
}

class CGridPage final : public ISettingDlgObj {
public:
    // Exceptions from Show are caught and logged here so that none of them reach the host that
    // made the call.
    void ShowSettingDlg(int page) override {
        try {
            Show(page);
        } catch (...) {
            LogToService(LOG_ERROR, kModule, "failed\n");
        }
    }
    // Destroys the grid and then the report; both are rebuilt on the next Show.
    void Close() {
        m_grid.reset();
        m_report.reset();
    }

private:
    void Show(int page) {
        // With no main-window object or no handle, only an error line is written and nothing is
        // made.
        IMainDlg* main = static_cast<IMainDlg*>(HostGetObject("MainDlgObj", ""));
        HWND window = main ? main->GetHwnd() : nullptr;
        if (!window) {
            LogToService(LOG_ERROR, kModule, "no main window\n");
            return;
        }
        PageSearch search = {window, nullptr};
        ::EnumChildWindows(window, &FindShownPage, reinterpret_cast<LPARAM>(&search));
        // Without a visible page child, the whole client rectangle is used as the area.
        RECT area = {};
        if (search.page) {
            ::GetWindowRect(search.page, &area);
            ::MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&area), 2);
        } else {
            ::GetClientRect(window, &area);
        }
        // The area is split in half: top 100 and bottom 500 give 300, with the grid above that
        // line and the report below it.
        int middle = (area.top + area.bottom) / 2;
        CWnd* parent = CWnd::FromHandle(window);

        // The path of the Wexgrid.dll module that is already loaded; the log's ninth field carries
        // it so the reader can check which copy was bound.
        char library[MAX_PATH] = {};
        ::GetModuleFileNameA(::GetModuleHandleA("Wexgrid.dll"), library, MAX_PATH);
        // Tab-separated fields: "page", page, "area", left, top, right, bottom, "wexgrid", path,
        // which makes nine fields.
        LogToService(LOG_INFO, kModule, "page\t%d\tarea\t%ld\t%ld\t%ld\t%ld\twexgrid\t%s\n", page, area.left, area.top,
                     area.right, area.bottom, library);

        // Each control is made only on the first Show; later calls reuse it and only bring it to
        // the front again.
        if (!m_grid) {
            m_grid.reset(new CQVGridCtrl(4, 3, 1, 1));
            if (!m_grid->Create(CRect(area.left, area.top, area.right, middle), parent, kGridId)) {
                // Dropping the failed object leaves m_grid empty, so the next Show tries again.
                m_grid.reset();
                LogToService(LOG_ERROR, kModule, "grid not made\n");
                return;
            }
            m_grid->SetItemText(0, 1, "最新");
            m_grid->SetItemText(1, 0, "600000");
            m_grid->UpdateCellText(1, 1, 1234L, 1200L, 100L, 2, UCT_REDRAW, nullptr);
        }
        if (!m_report) {
            m_report.reset(new CZebraReport);
            RECT lower = {area.left, middle, area.right, area.bottom};
            if (!m_report->CreateControl(static_cast<unsigned short>(kReportId), parent, &lower, TRUE)) {
                m_report.reset();
                LogToService(LOG_ERROR, kModule, "report not made\n");
                return;
            }
            GRID_COLUMN columns[2];
            columns[0].strText = "代码";
            columns[1].strText = "名称";
            m_report->InitColumns(columns, 2);
            CDataGridRow row;
            row.InsertCell(0, "600000");
            row.InsertCell(1, "浦发银行");
            m_report->PushRow(row);
        }
        // Z-order top and shown, without moving or resizing, so the controls sit over the page
        // children found earlier.
        for (CWnd* made : {static_cast<CWnd*>(m_grid.get()), static_cast<CWnd*>(m_report.get())})
            made->SetWindowPos(HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);

        // Asked through the window map by handle, as code that holds only the window would ask.
        CWnd* grid = CWnd::FromHandlePermanent(m_grid->m_hWnd);
        CWnd* report = CWnd::FromHandlePermanent(m_report->m_hWnd);
        // Six fields: "grid", handle, runtime class name, kind-of CQVGridCtrl, kind-of
        // CZebraReport, text of cell (1,1).
        LogToService(LOG_INFO, kModule, "grid\t%p\t%s\t%d\t%d\t%s\n", static_cast<void*>(m_grid->m_hWnd),
                     grid ? grid->GetRuntimeClass()->m_lpszClassName : "-",
                     grid && grid->IsKindOf(RUNTIME_CLASS(CQVGridCtrl)) ? 1 : 0,
                     grid && grid->IsKindOf(RUNTIME_CLASS(CZebraReport)) ? 1 : 0, m_grid->GetItemText(1, 1).GetString());
        // Five fields: "report", handle, runtime class name, kind-of CZebraReport, row count.
        LogToService(LOG_INFO, kModule, "report\t%p\t%s\t%d\t%d\n", static_cast<void*>(m_report->m_hWnd),
                     report ? report->GetRuntimeClass()->m_lpszClassName : "-",
                     report && report->IsKindOf(RUNTIME_CLASS(CZebraReport)) ? 1 : 0, m_report->GetRowCount());
    }

    std::unique_ptr<CQVGridCtrl> m_grid;
    std::unique_ptr<CZebraReport> m_report;
};

// A single object for the whole module; GetServiceObject hands out its address, so it lives until
// the DLL unloads.
CGridPage g_page;

}  // namespace

extern "C" {

int __stdcall InitEntity() { return 1; }

// Destroys the controls before unload, swallows any exception, and reports 1 either way.
int __stdcall UninitEntity() {
    try {
        g_page.Close();
    } catch (...) {
    }
    return 1;
}

void* __stdcall GetServiceObject(const char* name, const char* param) {
    (void)param;
    // The name is matched case-insensitively and param is ignored; any other name, or null, gets
    // nullptr.
    if (name && _stricmp(name, "SettingDlgObj") == 0) return static_cast<ISettingDlgObj*>(&g_page);
    return nullptr;
}

}  // extern "C"
