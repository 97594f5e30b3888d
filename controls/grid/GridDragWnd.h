// The borderless floating window that shows the dragged cell of a grid table under the cursor
// while the cursor is held to the dragged line's band. Once Create succeeded, destroying the
// window deletes the object and frees the cursor; when Create fails the caller still owns it.
#pragma once

#include "fw/Wnd.h"

class CGridDragWnd : public CWnd {
    DECLARE_DYNAMIC(CGridDragWnd)

public:
    // Registers the window class "CGridDragWnd" once.
    CGridDragWnd();
    ~CGridDragWnd() override;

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
    BOOL m_bCreated;    // the window was made: its end deletes the object
    BOOL m_bConfined;   // this window holds the cursor in its band
};
