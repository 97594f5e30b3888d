// A cell's place in a grid (row, column) and a rectangular range of cells.
#pragma once

#include "gridkit/GridKitApi.h"

#include <windows.h>

// The default cell (-1, -1) is invalid. A cell is valid only when both its row and its column are
// non-negative.
class GRIDKIT_API CCellID {
public:
    int row;
    int col;

    explicit CCellID(int nRow = -1, int nCol = -1) : row(nRow), col(nCol) {}
    BOOL IsValid() const { return row >= 0 && col >= 0; }
    bool operator==(const CCellID& other) const { return row == other.row && col == other.col; }
    bool operator!=(const CCellID& other) const { return !(*this == other); }
};

class GRIDKIT_API CCellRange {
public:
    CCellRange(int minRow = -1, int minCol = -1, int maxRow = -1, int maxCol = -1) {
        Set(minRow, minCol, maxRow, maxCol);
    }
    // The bounds are stored as given, without swapping, so a minimum above its maximum makes the
    // range invalid.
    void Set(int minRow = -1, int minCol = -1, int maxRow = -1, int maxCol = -1) {
        m_nMinRow = minRow;
        m_nMinCol = minCol;
        m_nMaxRow = maxRow;
        m_nMaxCol = maxCol;
    }
    BOOL IsValid() const {
        return m_nMinRow >= 0 && m_nMinCol >= 0 && m_nMaxRow >= 0 && m_nMaxCol >= 0 && m_nMinRow <= m_nMaxRow &&
               m_nMinCol <= m_nMaxCol;
    }
    // The bounds are compared without checking validity, so the default range contains exactly the
    // cell (-1, -1).
    BOOL InRange(int row, int col) const {
        return row >= m_nMinRow && row <= m_nMaxRow && col >= m_nMinCol && col <= m_nMaxCol;
    }
    BOOL InRange(const CCellID& cell) const { return InRange(cell.row, cell.col); }
    int GetMinRow() const { return m_nMinRow; }
    int GetMinCol() const { return m_nMinCol; }
    int GetMaxRow() const { return m_nMaxRow; }
    int GetMaxCol() const { return m_nMaxCol; }
    // Bounds are inclusive. Rows 2 to 4 and columns 1 to 3 give 3 * 3 = 9 cells, and an invalid
    // range counts 0.
    int Count() const { return IsValid() ? (m_nMaxRow - m_nMinRow + 1) * (m_nMaxCol - m_nMinCol + 1) : 0; }

protected:
    int m_nMinRow;
    int m_nMinCol;
    int m_nMaxRow;
    int m_nMaxCol;
};
