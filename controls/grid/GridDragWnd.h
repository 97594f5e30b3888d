// The borderless floating window that shows the dragged cell of a grid table under the cursor
// while the cursor is held to the dragged line's band. Destroying the window deletes the object.
#pragma once

#include "fw/Wnd.h"

class CGridDragWnd : public CWnd {
public:
    // Registers the window class "CGridDragWnd" once.
    CGridDragWnd();

    using CWnd::Create;
    // left..bottom: the window's screen rectangle; clip*: the dragged cell's, which bounds the cursor.
    virtual BOOL Create(int left, int top, int right, int bottom, int clipLeft, int clipTop, int clipRight,
                        int clipBottom, CWnd* pGrid, int nRow, int nCol, BOOL bRow, int nReserved);
    // The dragged cell drawn by itself over the whole window.
    virtual void DrawDragImage(CDC* dc);

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void PostNcDestroy() override;

    CWnd* m_pGrid;
    int m_nRow;
    int m_nCol;
    BOOL m_bRow;
    int m_nReserved;
};
