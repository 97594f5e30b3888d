// A grid table in a shown window: one fixed row and one fixed column, every line 22 pixels high
// and 70 wide, data texts "r<row>c<col>".
#pragma once

#include <memory>

#include "ControlsSupport.h"
#include "wexgrid/QVGridTable.h"

class GridTableFixture : public ::testing::Test {
protected:
    void MakeTable(int rows, int cols) {
        table.reset(new CQVGridTable(rows, cols, 1, 1));
        table->Create(CRect(0, 0, 800, 600), &parent, 100);
        for (int r = 0; r < rows; ++r) table->SetRowHeight(r, 22);
        for (int c = 0; c < cols; ++c) table->SetColumnWidth(c, 70);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                CString text;
                text.Format("r%dc%d", r, c);
                table->SetItemText(r, c, text);
            }
    }
    POINT CellPoint(int row, int col, double fx = 0.5, double fy = 0.5) {
        CRect rect;
        table->GetCellRect(row, col, rect);
        return PointIn(rect, fx, fy);
    }
    void Click(UINT down, UINT up, POINT point) {
        table->SendMessage(down, down == WM_LBUTTONDOWN ? MK_LBUTTON : MK_RBUTTON, MAKELPARAM(point.x, point.y));
        table->SendMessage(up, 0, MAKELPARAM(point.x, point.y));
    }

    TestParent parent;
    std::unique_ptr<CQVGridTable> table;
};
