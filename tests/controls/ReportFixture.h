// A report in a dialog that records the report's notifications, with helpers to run the
// layout that changes request and to build columns and rows.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ControlsSupport.h"
#include "wexgrid/ZebraReport.h"

struct Notice {
    UINT message;
    WPARAM id;
    bool hasInfo;
    SELECTED_INFO info;
};

class ReportFixture : public ::testing::Test {
protected:
    void SetUp() override {
        dialog.reset(new CDialog(7002));
        ASSERT_TRUE(dialog->Create(7002));
        for (UINT message : {WM_ZEBRAREPORT_SELCHANGE, WM_ZEBRAREPORT_DBLCLK})
            dialog->HandleMessage(message, [this, message](WPARAM wParam, LPARAM lParam) -> LRESULT {
                Notice notice = {message, wParam, lParam != 0, {}};
                if (lParam) notice.info = *reinterpret_cast<const SELECTED_INFO*>(lParam);
                notices.push_back(notice);
                return 0;
            });
    }
    void TearDown() override {
        report.reset();
        if (dialog && dialog->m_hWnd) dialog->DestroyWindow();
    }
    void MakeReport(int width, int height, int columns = 3) {
        report.reset(new CZebraReport);
        RECT rect = {0, 0, width, height};
        ASSERT_TRUE(report->CreateControl(77, dialog.get(), &rect, TRUE));
        std::vector<GRID_COLUMN> set(static_cast<size_t>(columns));
        for (int i = 0; i < columns; ++i) set[static_cast<size_t>(i)].strText.Format("Col%d", i);
        report->InitColumns(set.data(), columns);
        Pump();
    }
    void AddRows(int count, int subIndex = -1) {
        for (int r = 0; r < count; ++r) {
            CDataGridRow row;
            for (int c = 0; c < report->GetColumnCount(); ++c) {
                CString text;
                text.Format("r%dc%d", r, c);
                row.InsertCell(c, text);
            }
            report->PushRow(row, subIndex);
        }
    }
    // Runs what is posted to the test thread (the layout requests).
    void Pump() {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    // A point in the view at the middle of a row's cell (content co-ordinates less the scroll).
    POINT ViewPoint(int row, int col, int subIndex = -1) {
        CDataGridRow* r = report->GetRow(row, subIndex);
        const RECT& cell = r->GetCell(col)->GetCellRect();
        return POINT{(cell.left + cell.right) / 2 - report->GetHScrollPos(),
                     (cell.top + cell.bottom) / 2 - report->GetVScrollPos()};
    }
    void ClickView(UINT message, POINT point) {
        ::SendMessageA(report->GetViewWindow(), message, message == WM_RBUTTONDOWN ? MK_RBUTTON : MK_LBUTTON,
                       MAKELPARAM(point.x, point.y));
        Pump();
    }

    std::unique_ptr<CDialog> dialog;
    std::unique_ptr<CZebraReport> report;
    std::vector<Notice> notices;
};
