// CTreePropSheet: a settings window whose pages are listed in a tree on the left and shown one
// at a time in a frame on the right, with the buttons 1 (OK) and 2 (Cancel) below. The library
// skins it (LoadSkin) and gives the buttons their Chinese captions when it initialises.
#pragma once

#include "wexgrid/WexgridApi.h"

#include "fw/Collections.h"
#include "fw/Dialog.h"
#include "fw/String.h"

// A page: a child dialog made from a template of the resource module.
class WEXGRID_API CPropertyPage : public CDialog {
public:
    explicit CPropertyPage(UINT templateId, const char* caption = nullptr);
    CString m_strCaption;   // the page's name in the tree
};

class WEXGRID_API CTreePropSheet : public CWnd {
public:
    enum { IDC_PAGE_FRAME = 12445, IDC_PAGE_TREE = 12446 };

    explicit CTreePropSheet(const char* caption = nullptr, CWnd* parent = nullptr);
    ~CTreePropSheet() override;

    // Pages stay owned by the caller and must outlive the sheet's window.
    void AddPage(CPropertyPage* page);
    int GetPageCount() const { return static_cast<int>(m_pages.GetSize()); }
    CPropertyPage* GetPage(int index) const;
    BOOL SetActivePage(int index);
    int GetActiveIndex() const { return m_nActive; }

    // Modeless: the window exists (hidden) with its pages when this returns TRUE.
    virtual BOOL Create(CWnd* parent = nullptr);
    // Modal: IDOK or IDCANCEL as the buttons end it; -1 when the window could not be made.
    virtual INT_PTR DoModal();
    void EndDialog(int result);

    // After the pages, tree and buttons are made: the buttons read "确定" and "取消", the page
    // frame is skinned "sysdlg", then LoadSkin.
    virtual BOOL OnInitDialog();
    // Skins the sheet "sysdlg" and the buttons 1 and 2 "button".
    void LoadSkin();

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnClose() override;
    BOOL PreTranslateMessage(MSG* msg) override;

    BOOL MakeWindow(CWnd* parent, DWORD style);

    CString m_strCaption;
    CWnd* m_pParentWnd;
    CArray<CPropertyPage*, CPropertyPage*> m_pages;
    int m_nActive;
    bool m_modal;
    int m_result;
};
