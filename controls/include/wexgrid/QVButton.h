// CQVButton: a push button drawn by the library: a curved outline, a face filled with a vertical
// gradient tinted by hover and focus, a coloured inner border while hovered or focused, and a
// centred caption in the caller's colour. CQVStatic: a label drawn in its own colours and font.
#pragma once

#include "wexgrid/WexgridApi.h"

#include "fw/Controls.h"
#include "fw/GdiObject.h"
#include "fw/String.h"

class WEXGRID_API CQVButton : public CButton {
public:
    CQVButton();
    ~CQVButton() override;

    // The caption colour of the next drawing (no repaint is asked for).
    void SetForeColor(COLORREF colour);

    // Makes the button owner-drawn and has its parent hand it the drawing; run once, on the
    // button's first message after it was subclassed or created.
    virtual void PreSubclassWindow();
    virtual void DrawItem(LPDRAWITEMSTRUCT item);
    // The face gradient and the inner border of DrawItem; a derived class may draw its own.
    virtual void DoGradientFill(CDC* dc, CRect* face);
    virtual void DrawInsideBorder(CDC* dc, CRect* face);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnMouseLeave() override;
    void OnMouseHover(UINT flags, CPoint point) override;

protected:
    CPen m_penBorder;
    CPen m_penHoverLeft;
    CPen m_penHoverRight;
    CPen m_penHoverTop;
    CPen m_penHoverBottom;
    CPen m_penFocusLeft;
    CPen m_penFocusRight;
    CPen m_penFocusTop;
    CPen m_penFocusBottom;
    CBrush m_brushHover;
    CBrush m_brushNormal;
    int m_bHover;       // the pointer is over the button
    int m_bTracking;    // leave and hover tracking is armed
    int m_bFocus;       // the button had the focus when last drawn
    int m_bHighlight;   // focused, pressed or default when last drawn
    COLORREF m_clrFore;
};

class WEXGRID_API CQVStatic : public CStatic {
public:
    CQVStatic();
    ~CQVStatic() override;

    // Stored for the next paint; without opaque the text is drawn transparently.
    void SetBackColor(COLORREF colour, int opaque);
    // pointSize in tenths of a point; the font is used only while useOwnFont is set.
    void SetFontStyle(int pointSize, const char* faceName, int useOwnFont);
    void SetTextColor(COLORREF colour);
    // Replaces the caption (window-text changes are not shown once a caption was taken).
    void SetTextCaption(const char* caption);

    void OnPaint() override;

protected:
    int m_bOwnFont;
    CString m_strCaption;
    COLORREF m_clrText;
    COLORREF m_clrBack;
    int m_bOpaque;
    CFont m_font;
};
