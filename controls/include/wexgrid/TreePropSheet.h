// CTreePropSheet: a settings window whose pages are listed in a tree on the left and shown one
// at a time in a frame on the right, with the buttons 1 (OK) and 2 (Cancel) below, and Apply
// when the caller asks for it. The library skins it (LoadSkin) and gives the buttons their
// Chinese captions when it initialises. OK and Apply have every page commit its data; Cancel
// lets every page drop what it did not commit.
#pragma once

#include "wexgrid/WexgridApi.h"

#include "fw/Collections.h"
#include "fw/Dialog.h"
#include "fw/String.h"

// A page: a child dialog made from a template of the resource module. Its OK and Cancel are the
// sheet's: they never end the page itself.
class WEXGRID_API CPropertyPage : public CDialog {
public:
    explicit CPropertyPage(UINT templateId, const char* caption = nullptr);
    CString m_strCaption;   // the page's name in the tree

    // The sheet's OK or Apply: the page commits its data. FALSE refuses (the sheet stays open and
    // shows this page). The default runs OnOK and accepts.
    virtual BOOL OnApply();
    // Where a page commits its data; the default does nothing.
    void OnOK() override;
    // The sheet's Cancel: the page drops what it did not commit; the default does nothing.
    void OnCancel() override;
    // The page's data differs from what was committed (or no longer does): the sheet enables its
    // Apply button while any page is modified.
    void SetModified(BOOL changed = TRUE);
    BOOL IsModified() const { return m_bModified; }

private:
    BOOL m_bModified;
};

class WEXGRID_API CTreePropSheet : public CWnd {
public:
    enum { IDC_PAGE_FRAME = 12445, IDC_PAGE_TREE = 12446, ID_APPLY_NOW = 0x3021 };

    explicit CTreePropSheet(const char* caption = nullptr, CWnd* parent = nullptr);
    ~CTreePropSheet() override;

    // Pages stay owned by the caller and must outlive the sheet's window.
    void AddPage(CPropertyPage* page);
    int GetPageCount() const { return static_cast<int>(m_pages.GetSize()); }
    CPropertyPage* GetPage(int index) const;
    BOOL SetActivePage(int index);
    int GetActiveIndex() const { return m_nActive; }
    // Before Create or DoModal: the sheet gets an Apply button ("应用"), enabled while a page is
    // modified.
    void ShowApplyButton(BOOL show = TRUE) { m_bApplyButton = show; }

    // Modeless: the window exists (hidden) with its pages when this returns TRUE.
    virtual BOOL Create(CWnd* parent = nullptr);
    // Modal: IDOK or IDCANCEL as the buttons end it; -1 when the window could not be made.
    virtual INT_PTR DoModal();
    void EndDialog(int result);

    // After the pages, tree and buttons are made: the buttons read "确定" and "取消", the page
    // frame is skinned "sysdlg", then LoadSkin.
    virtual BOOL OnInitDialog();
    // Skins the sheet "sysdlg" and its buttons (1, 2 and Apply) "button".
    void LoadSkin();

    // What the buttons do: every created page commits (FALSE when one refused, which is then
    // shown), or every created page drops its changes.
    BOOL ApplyPages();
    void CancelPages();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnClose() override;
    BOOL PreTranslateMessage(MSG* msg) override;

    BOOL MakeWindow(CWnd* parent, DWORD style);
    // Highlights the page's item in the tree, for a page shown without a click there.
    void SelectTreeItem(int index);

    CString m_strCaption;
    CWnd* m_pParentWnd;
    CArray<CPropertyPage*, CPropertyPage*> m_pages;
    int m_nActive;
    bool m_modal;
    int m_result;
    BOOL m_bApplyButton;
};
