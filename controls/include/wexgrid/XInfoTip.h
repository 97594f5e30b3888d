// CXInfoTip: a pop-up that shows a title line and a body text above the mouse pointer after a
// short delay, and hides when the pointer moves away unless pinned. It has a pin and a close
// button, can be dragged, and offers a menu to select and copy the body. Its colours and fonts
// come from the quote configuration, fetched once when the window is made.
#pragma once

#include "wexgrid/WexgridApi.h"

#include "fw/ImageButton.h"
#include "fw/Menu.h"
#include "fw/String.h"
#include "fw/Wnd.h"

class IQvFont;
class IQvColor;

class WEXGRID_API CXInfoTip : public CWnd {
public:
    enum { IDC_TOPMOST = 100, IDC_CLOSE = 101, ID_UNDO_SELECT = 200, ID_SELECT_ALL = 201, ID_COPY = 202,
           TIMER_SHOW = 100, TIMER_WATCH = 101 };

    CXInfoTip();
    ~CXInfoTip() override;

    // Makes the hidden tip window, owned by parent's window (none when NULL).
    virtual int Create(CWnd* parent);
    // Asks for the tip at the pointer's position; ignored while the pointer has not moved since
    // the last request.
    void Show(const char* title, const char* text);
    void Hide();
    void SetShowDelay(int milliseconds) { m_nShowDelay = milliseconds; }

    int GetWindowSize(CDC* dc, CSize* size);
    void SetPosition(CSize size);
    void SetButtonInfo(int pinned);

    int OnCreate(LPCREATESTRUCTA create) override;
    void OnPaint() override;
    void OnTimer(UINT_PTR id) override;
    void OnDestroy() override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnRButtonDown(UINT flags, CPoint point) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnBtnTopMostClicked();
    void OnBtnCloseClicked();
    LRESULT OnNcHitTest(CPoint point);
    void OnCallBack();
    void OnCopy();
    void OnSelect();

protected:
    // Hidden, unpinned, and the pin showing its not-pinned picture.
    void HideAndUnpin();

    char m_szClassName[32];
    int m_nShowDelay;
    CPoint m_ptLast;
    CString m_strTitle;
    CString m_strText;
    int m_nTimerID;
    CRect m_rcTitle;
    CRect m_rcText;
    CImageButton m_btnClose;
    CImageButton m_btnTopMost;
    int m_bTopMost;
    int m_bButtonsCreated;
    CMenu m_menu;
    int m_bSelected;
    IQvFont* m_pFontCfg;
    IQvColor* m_pColorCfg;
};
