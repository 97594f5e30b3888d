// CKeyboardDlg: a modeless on-screen keyboard for entering passwords with the mouse. Its 47 keys
// show a fixed key string rotated by a random offset drawn each time the window is made; Shift
// and Caps Lock switch the captions, a filter disables keys, and every click is posted to the
// target window as WM_CHAR, exactly as if typed.
#pragma once

#include "wexgrid/WexgridApi.h"

#include "fw/Dialog.h"
#include "fw/String.h"

class WEXGRID_API CKeyboardDlg : public CDialog {
    DECLARE_DYNAMIC(CKeyboardDlg)

public:
    enum { IDD = 6013, IDC_FIRST_KEY = 6000, IDC_LAST_KEY = 6046, IDC_CAPSLOCK = 6092, IDC_SHIFT = 6093,
           IDC_BACKSPACE = 3002 };

    CKeyboardDlg();
    explicit CKeyboardDlg(CWnd* parent);
    ~CKeyboardDlg() override;

    using CDialog::Create;
    // Makes the hidden modeless window from the library's template 6013.
    virtual BOOL Create(CWnd* parent);
    void SetWnd(CWnd* target) { m_pWnd = target; }
    // 0 all keys, 1 digits only, 2 digits and letters only; applied at the next OnShow.
    void SetCharFilter(int filter) { m_nCharFilter = filter; }
    int IsPassFilter(char ch);
    // Sets the key captions and their enabled states.
    void OnShow();

    virtual void DoDataExchange(void* exchange);
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnBtnShiftClicked();
    void OnBtnCapsLockClicked();
    void OnBtnBack();
    void OnBtnKeyDown(UINT id);

protected:
    CWnd* m_pWnd;
    CString m_strKeys;
    int m_nStartPos;
    int m_bCapsLock;
    int m_bShift;
    int m_nCharFilter;
};
