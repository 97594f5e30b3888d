// CDialog: a window made from a dialog template of the resource module, run modally (DoModal)
// or modeless (Create); its controls are its children by id (GetDlgItem).
#pragma once

#include "fw/Wnd.h"

#include <windows.h>

#include <atomic>

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)

public:
    // The template is looked up in the resource module (AfxGetResourceHandle) when the window is made.
    explicit CDialog(UINT templateId = 0, CWnd* parent = nullptr);

    // Modeless: the window exists (visible when its template says so) when this returns TRUE.
    // FALSE when it could not be made (no template, a control that cannot be made, an
    // initialisation that destroyed it): PostNcDestroy has then run, whether or not the window
    // ever existed, so a dialog that deletes itself there is gone and its caller must not touch
    // it again. FALSE also, without PostNcDestroy, when this object already has a window.
    virtual BOOL Create(UINT templateId, CWnd* parent = nullptr);
    // Modal: disables the owner, shows the dialog once its queue first goes idle, runs its message
    // loop and returns the code given to EndDialog. -1 when the window could not be made, or when
    // the loop took the quit message (which is posted again for the loop further out).
    virtual INT_PTR DoModal();
    // Ends a modal run with the result, or hides a modeless dialog (which stays until destroyed).
    // Call it on the dialog's own thread.
    void EndDialog(int result);
    // EndDialog(result) from any thread: posted to the dialog's window, whose own thread runs it
    // when it next handles its messages. FALSE when there is no window to post to.
    BOOL PostEndDialog(int result);

    virtual BOOL OnInitDialog();   // TRUE: the system puts the focus on the first control
    virtual void OnOK();           // IDOK: EndDialog(IDOK)
    virtual void OnCancel();       // IDCANCEL (also Escape and the close box): EndDialog(IDCANCEL)

    // Keyboard and mouse messages of the dialog and its controls go through IsDialogMessage.
    BOOL PreTranslateMessage(MSG* msg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;

protected:
    // The modal run of DoModal. Without showWhenIdle the dialog stays as its template and its
    // handlers make it (hidden until someone shows it): for a main window that starts hidden.
    INT_PTR RunModal(bool showWhenIdle);

private:
    // Whether the window was taken over (its PostNcDestroy then runs when it goes), whether the
    // system answered a handle, and whether that window still stood: taken but not standing, this
    // object may be gone.
    struct Creation {
        bool taken;
        bool answered;
        bool standing;
    };
    Creation CreateFromTemplate(HWND owner);
    // Runs an end posted by PostEndDialog; a message that no PostEndDialog sent does nothing.
    LRESULT OnPostedEnd();
    void RunModalLoop(HWND owner, bool showWhenIdle);

    bool m_inModalRun;
    bool m_continueModal;
    int m_modalResult;
    std::atomic<bool> m_endPosted;
    std::atomic<int> m_postedResult;
};

// ---------------------------------------------------------------- routing
// Inline for the same reason as CWnd::WindowProc: the routing to a dialog's handlers is compiled
// into the module of the dialog class.

inline LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) return OnInitDialog();
    return CWnd::WindowProc(message, wParam, lParam);
}

inline BOOL CDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {   // also menus and accelerators
        switch (LOWORD(wParam)) {
        case IDOK: OnOK(); return TRUE;
        case IDCANCEL: OnCancel(); return TRUE;
        }
    }
    return CWnd::OnCommand(wParam, lParam);
}
