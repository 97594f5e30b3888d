// CMendrowDlg: the patch installer's one window, a picture with a progress bar and a status line.
// It runs the installation on a worker thread and ends once the worker has ended.
#pragma once

#include "fw/Dialog.h"
#include "fw/String.h"
#include "PatchInstaller.h"

class CMendrowDlg : public CDialog {
public:
    CMendrowDlg(CPatchInstaller* installer, bool show);
    ~CMendrowDlg() override;

    BOOL OnInitDialog() override;
    void OnSysCommand(UINT id, LPARAM lParam) override;
    void OnPaint() override;
    void OnClose() override;
    void OnTimer(UINT_PTR id) override;
    void OnWindowPosChanging(WINDOWPOS* pos) override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {}
    void OnCancel() override {}

private:
    static unsigned __stdcall Worker(void* self);
    LRESULT OnPatchNotify(WPARAM code, LPARAM argument);

    CPatchInstaller* m_installer;
    HANDLE m_worker;
    CString m_status;
    HBRUSH m_background;
    HICON m_icon;
    bool m_show;
};
