// The editors a cell opens over itself: an edit box and a drop-down list. Each tells the grid
// the text and the key it ends with (GVN_ENDLABELEDIT; Escape cancels), then destroys itself.
#pragma once

#include "gridkit/GridCtrl.h"

#include "fw/Controls.h"

// What an editor reports with GVN_ENDLABELEDIT.
struct GV_ENDEDIT {
    NMHDR hdr;
    int row;
    int col;
    const char* text;
    UINT lastKey;
};

class CInPlaceEdit : public CEdit {
public:
    CInPlaceEdit(CWnd* grid, const CRect& rect, DWORD style, UINT id, int row, int col, const CString& text,
                 UINT firstChar);
    void EndEdit();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override { delete this; }

    int m_nRow;
    int m_nCol;
    UINT m_nLastKey;
    BOOL m_bExitOnArrows;
    BOOL m_bEnding;
};

class CInPlaceList : public CComboBox {
public:
    CInPlaceList(CWnd* grid, CRect rect, DWORD style, UINT id, int row, int col, const CStringArray& items,
                 const CString& text);
    void EndEdit();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override { delete this; }

    int m_nRow;
    int m_nCol;
    UINT m_nLastKey;
    BOOL m_bEnding;
};

// Sends the end of an edit to the grid (the editor's parent).
void NotifyEndEdit(CWnd* editor, int row, int col, const CString& text, UINT lastKey);
