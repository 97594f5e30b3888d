// Dragging rows (by their fixed-column cells) and columns (by their header cells) of the grid
// table to a new place, and moving them.
#include "wexgrid/QVGridTable.h"

#include "GridDragWnd.h"

#include <algorithm>
#include <map>

// A line drag starts only without Shift or Ctrl, away from any divider, with line drag mode and
// drag-and-drop both on, and on a data column's header cell or a data row's fixed-column cell;
// other presses go to the base handler, and a press on no cell goes nowhere.
void CQVGridTable::OnLButtonDown(UINT flags, CPoint point) {
    SetFocus();
    m_LeftClickDownPoint = point;
    m_nCurrentColumn = -1;
    m_bLMouseButtonDown = TRUE;
    m_LeftClickDownCell = GetCellFromPt(point);
    if (!IsValid(m_LeftClickDownCell)) return;
    m_nCurrentRow = m_LeftClickDownCell.row;

    CCellID cell = m_LeftClickDownCell;
    bool header = cell.row < GetFixedRowCount() && cell.col >= GetFixedColumnCount();
    bool rowHandle = cell.row >= GetFixedRowCount() && cell.col < GetFixedColumnCount();
    if (!(flags & (MK_SHIFT | MK_CONTROL)) && m_MouseMode != MOUSE_OVER_COL_DIVIDE &&
        m_MouseMode != MOUSE_OVER_ROW_DIVIDE && m_bLineDragMode && GetDragAndDrop() && (header || rowHandle)) {
        m_MouseMode = MOUSE_PREPARE_DRAG;
        OnPrepareDragging(flags, point);
        return;
    }
    CQVGridCtrl::OnLButtonDown(flags, point);
}

int CQVGridTable::OnPrepareDragging(UINT nFlags, CPoint point) {
    (void)nFlags;
    (void)point;
    if (m_MouseMode != MOUSE_PREPARE_DRAG) return 0;
    CCellID pressed = m_LeftClickDownCell;
    // A data row's fixed-column cell drags its row, a data column's header cell its column.
    if (pressed.col < GetFixedColumnCount() && pressed.row >= GetFixedRowCount())
        m_MouseMode = MOUSE_DRAGGING_ROW;
    else if (pressed.row < GetFixedRowCount() && pressed.col >= GetFixedColumnCount())
        m_MouseMode = MOUSE_DRAGGING_COL;
    bool rowDrag = m_MouseMode == MOUSE_DRAGGING_ROW;
    CRect cellRect;
    if (!GetCellRect(pressed, cellRect)) {
        m_MouseMode = MOUSE_NOTHING;
        return 0;
    }
    ClientToScreen(cellRect);
    ::SetCapture(m_hWnd);

    // last is the position whose mark is on screen.
    int last = -1;
    bool moved = false;
    CGridDragWnd* dragWindow = nullptr;
    bool finished = false;
    CPoint finishPoint;
    bool cancelled = false;
    MSG msg;
    // The loop handles mouse and keyboard itself and dispatches the rest, ending on release, a
    // right press, Escape, lost capture or WM_QUIT.
    while (!finished) {
        if (::GetCapture() != m_hWnd) {   // another window took the mouse: no move, no click
            cancelled = true;
            break;
        }
        // A WM_QUIT is posted again so the outer loop still ends; it and an error both cancel the
        // drag.
        BOOL got = ::GetMessageA(&msg, nullptr, 0, 0);
        if (got <= 0) {
            if (got == 0) ::PostQuitMessage(static_cast<int>(msg.wParam));
            cancelled = true;
            break;
        }
        switch (msg.message) {
        case WM_MOUSEMOVE: {
            CPoint client(static_cast<DWORD>(msg.lParam));
            if (msg.hwnd != m_hWnd) ::MapWindowPoints(msg.hwnd, m_hWnd, &client, 1);
            // The floating window appears only on the first move, so a plain click makes none; a
            // failed Create leaves deleting it to this code.
            if (!dragWindow) {
                dragWindow = new CGridDragWnd;
                if (dragWindow->Create(cellRect.left, cellRect.top, cellRect.right, cellRect.bottom, cellRect.left,
                                       cellRect.top, cellRect.right, cellRect.bottom, this, pressed.row, pressed.col,
                                       rowDrag, 0)) {
                    dragWindow->SetWindowPos(nullptr, 0, 0, 0, 0,
                                             SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
                } else {
                    delete dragWindow;
                    dragWindow = nullptr;
                }
            }
            if (dragWindow) {
                CPoint screen = client;
                ClientToScreen(&screen);
                // The copy is centred on the cursor: an 80 by 20 cell with the cursor at (300,
                // 200) goes to (260, 190).
                dragWindow->SetWindowPos(nullptr, screen.x - cellRect.Width() / 2, screen.y - cellRect.Height() / 2,
                                         cellRect.Width(), cellRect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
            }
            // The first move only draws a mark (-1); later ones erase and redraw only when the
            // position changes (0).
            last = CalcDraggingPoint(last, client, moved ? 0 : -1);
            moved = true;
            break;
        }
        case WM_LBUTTONUP:
        case WM_RBUTTONDOWN:
            finishPoint = CPoint(static_cast<DWORD>(msg.lParam));
            if (msg.hwnd != m_hWnd) ::MapWindowPoints(msg.hwnd, m_hWnd, &finishPoint, 1);
            finished = true;
            break;
        case WM_KEYDOWN:
            // Escape gives the drag up: the mark goes, nothing moves and nothing counts as a click.
            if (msg.wParam == VK_ESCAPE) {
                if (moved) CalcDraggingPoint(last, m_LeftClickDownPoint, 1);
                cancelled = true;
                finished = true;
            }
            break;
        default:
            ::DispatchMessageA(&msg);
            break;
        }
    }

    if (!cancelled) {
        int pressedLine = rowDrag ? pressed.row : pressed.col;
        // No move, or a drop on the pressed line, is a click on the pressed fixed cell; a drop in
        // the lower half of that line gives the next position, which leaves the order as it was.
        if (!moved || last == pressedLine) {
            if (moved) CalcDraggingPoint(last, finishPoint, 1);
            m_MouseMode = MOUSE_NOTHING;
            if (rowDrag)
                OnFixedColumnClick(pressed);
            else
                OnFixedRowClick(pressed);
        } else {
            bool wasRowDrag = rowDrag;
            // This last call erases the mark and measures the release point; -1 there means after
            // the last line.
            int position = CalcDraggingPoint(last, finishPoint, 1);
            m_MouseMode = MOUSE_NOTHING;
            if (wasRowDrag && position != pressed.row) MoveRowTo(pressed.row, position);
            if (!wasRowDrag && position != pressed.col) MoveColTo(pressed.col, position);
        }
    }
    // Every ending resets the mouse state and capture and destroys the floating window, which
    // deletes itself and frees the cursor.
    m_MouseMode = MOUSE_NOTHING;
    m_bLMouseButtonDown = FALSE;
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    if (dragWindow) dragWindow->DestroyWindow();
    return 1;
}

// The position is the line under the point, or the next one past its middle, -1 past the last line
// or over none, and never a fixed line: with one fixed and five columns, past the middle of column
// 3 gives 4, of column 4 gives -1, and column 0 gives 1.
int CQVGridTable::CalcDraggingPoint(int nLast, CPoint point, int nErase) {
    CRect client;
    GetClientRect(client);
    CCellID cell = GetCellFromPt(point);
    HDC dc = ::GetDC(m_hWnd);
    if (!dc) return 0;
    // Marks are erased with the background of the cell under the point, or inverted without one.
    bool haveErase = false;
    COLORREF erase = 0;
    if (CGridCellBase* under = GetCell(cell.row, cell.col)) {
        if (CGridDefaultCell* def = under->GetDefaultCell()) {
            erase = def->GetBackClr();
            if (erase == CLR_DEFAULT) erase = ::GetSysColor(under->IsFixed() ? COLOR_BTNFACE : COLOR_WINDOW);
            haveErase = true;
        }
    }

    bool columns = m_MouseMode == MOUSE_DRAGGING_COL;
    if (!columns && m_MouseMode != MOUSE_DRAGGING_ROW) {
        ::ReleaseDC(m_hWnd, dc);
        return -1;
    }
    int count = columns ? GetColumnCount() : GetRowCount();
    int fixed = columns ? GetFixedColumnCount() : GetFixedRowCount();
    int line = columns ? cell.col : cell.row;
    int position = -1;
    if (line >= 0) {
        position = line;
        CRect rect;
        if (columns ? GetCellRect(0, line, rect) : GetCellRect(line, 0, rect)) {
            int middle = columns ? (rect.left + rect.right) / 2 : (rect.top + rect.bottom) / 2;
            if ((columns ? point.x : point.y) >= middle) position = line + 1 >= count ? -1 : line + 1;
        }
        if (position >= 0 && position <= fixed) position = fixed;
    }

    // A mark is a one-pixel line across the client area at line p's leading edge, or just past the
    // last line for -1.
    auto markOf = [&](int p, RECT* mark) -> bool {
        CRect rect;
        if (columns) {
            if (p >= 0) {
                if (!GetCellRect(0, p, rect)) return false;
                ::SetRect(mark, rect.left, client.top, rect.left + 1, client.bottom);
            } else {
                if (count < 1 || !GetCellRect(0, count - 1, rect)) return false;
                ::SetRect(mark, rect.right + 1, client.top, rect.right + 2, client.bottom);
            }
        } else {
            if (p >= 0) {
                if (!GetCellRect(p, 0, rect)) return false;
                ::SetRect(mark, client.left, rect.top, client.right, rect.top + 1);
            } else {
                if (count < 1 || !GetCellRect(count - 1, 0, rect)) return false;
                ::SetRect(mark, client.left, rect.bottom + 1, client.right, rect.bottom + 2);
            }
        }
        return true;
    };

    // nErase 0 erases and redraws only on a change, -1 only draws, 1 only erases; drawn marks are
    // inverted.
    if (!(nErase == 0 && position == nLast)) {
        RECT mark;
        if (nErase >= 0 && markOf(nLast, &mark)) {
            if (haveErase) {
                HBRUSH brush = ::CreateSolidBrush(erase);
                ::FillRect(dc, &mark, brush);
                ::DeleteObject(brush);
            } else {
                ::InvertRect(dc, &mark);
            }
        }
        if (nErase <= 0 && position != nLast && markOf(position, &mark)) ::InvertRect(dc, &mark);
    }
    ::ReleaseDC(m_hWnd, dc);
    return position;
}

int CQVGridTable::MoveRowTo(int nFrom, int nTo) {
    // Both ends are checked: a source outside the rows or a target that is not a data row (or -1)
    // is refused rather than corrupting the row list.
    if (nFrom < 0 || nFrom >= GetRowCount() || nFrom >= m_RowData.GetSize()) return 0;
    if (nTo != -1 && (nTo < GetFixedRowCount() || nTo > GetRowCount())) return 0;
    GRID_ROW* row = m_RowData[nFrom];
    if (!row) return 0;

    int target = nTo == -1 ? GetRowCount() : nTo;
    bool down = nFrom < target;
    int low = std::min(nFrom, target), high = std::max(nFrom, target);
    // With nFrom 2 and target 5, rows 3 and 4 become 2 and 3 and row 2 becomes 4; moving up from 5
    // to 2, rows 2 to 4 become 3 to 5 and row 5 becomes 2. The selection and current cell follow.
    auto movedRow = [&](int r) {
        if (r < low || r > high || (down && r == target)) return r;
        if (r == nFrom) return down ? target - 1 : target;
        return down ? r - 1 : r + 1;
    };
    std::map<DWORD, CCellID> selection;
    for (const auto& entry : m_SelectedCellMap) {
        CCellID id(movedRow(entry.second.row), entry.second.col);
        selection[CellKey(id.row, id.col)] = id;
    }
    m_SelectedCellMap.swap(selection);
    if (IsValid(m_idCurrentCell)) m_idCurrentCell.row = movedRow(m_idCurrentCell.row);

    // Inserting at or before the source shifts it on by one: from 5 to 2 inserts at 2 and removes
    // at 6.
    int removeAt = nFrom;
    if (nTo == -1) {
        m_RowData.Add(row);
    } else {
        m_RowData.InsertAt(nTo, row);
        if (nFrom >= nTo) removeAt = nFrom + 1;
    }
    m_RowData.RemoveAt(removeAt);
    if (m_hWnd) Invalidate(FALSE);
    return 1;
}

int CQVGridTable::MoveColTo(int nFrom, int nTo) {
    int count = GetColumnCount();
    // A target equal to the column or the next one would leave it in place.
    if (nFrom < GetFixedColumnCount() || nFrom >= count) return 0;
    if (nTo >= 0 && nTo < GetFixedColumnCount()) return 0;
    if (nTo > count) return 0;
    if (nTo == nFrom || nTo == nFrom + 1) return 0;
    // The copying InsertColumn adds the column and its total cell, then the original is deleted,
    // one further on if the copy went before it: from 4 to 2 inserts at 2 and deletes 5.
    if (InsertColumn(static_cast<UINT>(nFrom), nTo, FALSE) < 0) return 0;
    DeleteColumn(nTo >= 0 && nTo < nFrom ? nFrom + 1 : nFrom);
    if (m_hWnd) Invalidate(FALSE);
    return 1;
}
