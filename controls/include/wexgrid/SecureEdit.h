// CSecureEdit: a password edit that keeps the text the user typed (the real text) apart from
// what it shows: while masking is on every character but the last few shows as '*'. It filters
// the characters that may be typed. CSecretComBox: a combo box of "prefix-account" entries that
// can list them with the account masked and shows the selected account through a CSecureEdit.
#pragma once

#include "wexgrid/WexgridApi.h"

#include "fw/Collections.h"
#include "fw/Controls.h"
#include "fw/String.h"

class WEXGRID_API CSecureEdit : public CEdit {
    DECLARE_DYNAMIC(CSecureEdit)

public:
    CSecureEdit();
    ~CSecureEdit() override;

    // 1 digits; 2 digits and letters without Control; 3 anything without Control; else nothing.
    void SetCharFilter(int filter) { m_nCharFilter = filter; }
    int GetCharFilter() const { return m_nCharFilter; }
    void SetShowCount(int count) { m_nShowCount = count; }
    void SetUsed(int used) { m_bUsed = used; }   // masking on
    int GetUsed() const { return m_bUsed; }
    CString GetRealText() const { return m_strRealText; }
    // Replaces the real text; what is shown changes at the next OnShow.
    void SetRealText(const char* text);
    int IsPassed(unsigned char ch);
    // Shows the real text, masked or not, with the caret at its end.
    void OnShow();

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    virtual void OnChar(UINT ch, UINT repeat, UINT flags);
    void OnRButtonDown(UINT flags, CPoint point) override;
    // The edit's update notification, handed back by its parent.
    virtual void OnEnUpdate();
    void OnDestroy() override;

protected:
    void ShowText(const CString& text, int caret);

    int m_nCharFilter;
    int m_nShowCount;
    int m_bUsed;
    CString m_strRealText;

private:
    // Where the change being made began (the selection start before the message that makes
    // it), -1 when no such message is running; so typed '*' are told apart from the mask.
    int m_nEditStart;
    int m_nEditDepth;
    BOOL m_bSettingText;
    BOOL m_bReflecting;
};

class WEXGRID_API CSecretComBox : public CComboBox {
    DECLARE_DYNAMIC(CSecretComBox)

public:
    CSecretComBox();
    ~CSecretComBox() override;

    int AddString(const char* text);
    void SetHide(int hide);
    int SetCurSel(int index);
    int GetNextSel(int delta);
    int RecalcText();
    void ShowText();
    CString GetEditText() const;
    void ResetContent();
    void RemoveAllItem();

    BOOL PreTranslateMessage(MSG* msg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind) override;
    virtual HBRUSH OnCtlColorListBox(WPARAM wParam, HWND list);
    virtual void OnDropDown();
    void OnDestroy() override;

    // The combo box whose drop-down was opened last, and its list's own procedure.
    static CSecretComBox* s_pDropDownCombo;
    static WNDPROC s_pfnListProc;

protected:
    void SelectByStep(int delta);
    static LRESULT CALLBACK ListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam);

    int m_bListClicked;
    int m_bTextReady;
    int m_nCurSel;
    HWND m_hListBox;
    CStringArray m_arrRealText;
    CStringArray m_arrShowText;
    CSecureEdit m_edit;
    CString m_strAccount;

private:
    BOOL m_bReflecting;
};
