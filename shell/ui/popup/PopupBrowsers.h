// The shell's browsers outside its tabs: the shared top-level window of "method=popup" links
// (CPopupBrowser) and the modal pop-up page of the pop-up page table (CModelPopupBrowser), both
// hosting a CModelessPopupBrowser.
#pragma once

#include <windows.h>

#include "FunctionalBrowser.h"
#include "WebInterfaces.h"
#include "fw/Dialog.h"

#include "shell/MainDlgMessages.h"

class IPopupBrowser {
public:
    virtual void Release() = 0;
    virtual int SetUrl(const char* url) = 0;
    virtual INT_PTR Open(DWORD style, UINT id, const RECT& rect, CWnd* parent, CWnd* owner) = 0;

protected:
    ~IPopupBrowser() {}
};

class CModelessPopupBrowser : public CFunctionalBrowser, public IPopupBrowser {
public:
    // hostFlags 0: dialog, no 3-D border, no scroll bars, themed.
    explicit CModelessPopupBrowser(DWORD hostFlags = 0);

    HRESULT OnGetHostInfo(DOCHOSTUIINFO* info) override;
    // 1001 reports the page's result to the owner window; other ids answer -100.
    CString OnCustomFunction(int id, const char* json) override;
    int ReportResult(const char* json);
    void SendResultToOwner(WPARAM kind, LPARAM value);

    void Release() override {}
    int SetUrl(const char* url) override;
    INT_PTR Open(DWORD style, UINT id, const RECT& rect, CWnd* parent, CWnd* owner) override;
    const CString& GetUrl() const { return m_url; }

protected:
    // A browser window that goes takes its object with it.
    void PostNcDestroy() override;

private:
    DWORD m_hostFlags;
    CWnd* m_owner;
    CString m_url;
};

// The top-level window of "method=popup" links: one per process, reused; closing only hides it.
class CPopupBrowser : public CWnd, public CWebEvent {
public:
    // The process's window, made and bound on first use; NULL when it cannot be made.
    static CPopupBrowser* GetShared();
    // Ends the process's window (at shut-down, while the browser engine is still loaded).
    static void DestroyShared();

    CPopupBrowser();
    // 1 when the window and its browser exist, 0 otherwise.
    int Create(CWnd* ownerPage);
    void Navigate(const char* url);
    CModelessPopupBrowser* GetBrowserControl() const { return m_browser; }

    void OnTitleChange(const char* title) override;

protected:
    void OnClose() override;
    void OnDestroy() override;
    void PostNcDestroy() override;

private:
    CModelessPopupBrowser* m_browser;
    HICON m_icon;
};

// The modal pop-up page: its page can size and title it and end it with a result.
class CModelPopupBrowser : public CDialog, public IPopupBrowser {
public:
    CModelPopupBrowser(bool disableParent, CWnd* parent);
    ~CModelPopupBrowser() override;

    void Release() override;
    int SetUrl(const char* url) override;
    INT_PTR Open(DWORD style, UINT id, const RECT& rect, CWnd* parent, CWnd* owner) override;
    CModelessPopupBrowser* GetBrowserControl() const { return m_browser; }
    int GetTickCount() const { return m_ticks; }

    BOOL OnInitDialog() override;
    void OnOK() override {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void OnDestroy() override;
    void OnSize(UINT type, int width, int height) override;
    void OnTimer(UINT_PTR id) override;

private:
    bool m_disableParent;
    int m_ticks;
    CModelessPopupBrowser* m_browser;
    HWND m_skinnedWindow;   // the skin binding, released when the dialog goes
    CWnd* m_owner;
    CString m_url;
    bool m_running;
};

// The pop-up page table of config\WebPagecfg.xml: 0 when filled, -1 when the file cannot be
// loaded or has no root element, -2 without "config" or without records.
int LoadPopupPageConfig();
// Forgets the table (tests).
void ResetPopupPageConfig();
// The address of a type, empty when the table has none.
CString PopupPageUrl(int type);
// The pop-up of a type (1 only), or NULL; the caller runs Open and then Release.
IPopupBrowser* CreatePopupBrowser(int type);
