// CRegisterDlg: the firm's registration or forgotten-password page in a small modal dialog. The
// page ends it either with a new account, which is logged in at once as a hall login, or with a
// request for the ordinary login, which goes to the quote and trade client.
#pragma once

#include "WebControl.h"
#include "fw/Dialog.h"

class IMainDlg;

class CRegisterDHTMLDialog : public CWebControl {
public:
    CRegisterDHTMLDialog();
    HRESULT OnGetHostInfo(DOCHOSTUIINFO* info) override;

    // The page's calls.
    void RegisterSuccess(const char* account, const char* password);
    void RegisterLogin();

protected:
    void OnDestroy() override;
    void PostNcDestroy() override { delete this; }

private:
    void PostDone();
};

class CRegisterDlg : public CDialog {
public:
    CRegisterDlg(IMainDlg* mainDlg, CWnd* parent);

    void SetMode(int mode) { m_mode = mode; }
    int GetMode() const { return m_mode; }
    CRegisterDHTMLDialog* GetBrowserControl() const { return m_browser; }

    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {}
    void OnCancel() override;

protected:
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnDestroy() override;

private:
    CRegisterDHTMLDialog* m_browser;
    IMainDlg* m_mainDlg;
    int m_mode;
};

// The main window's MDC_REGISTER: waits 200 ms, then runs the window modally for mode.
void RunRegisterWindow(CWnd* mainWindow, int mode);
