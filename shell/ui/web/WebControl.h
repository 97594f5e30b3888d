// CWebControl: the one browser window class of the shell. It adds to the framework's HTML view
// the debug switches of config\debug.ini (context menu, F1, F5, message boxes, script errors),
// silencing of script errors, the local error page on navigation errors, navigations that carry
// the run's header and cookies to the firm's hosts, optional delegates for the host-UI questions
// and the events, and a script bridge (window.external) given only to pages the shell trusts.
#pragma once

#include <windows.h>

#include "WebInterfaces.h"
#include "fw/HtmlView.h"

enum {
    WCF_INJECT_ONERROR = 1,      // run the error-silencing script after every completed navigation
    WCF_EXTERNAL_DISPATCH = 8,   // page script's window.external is this control's dispatch map
};

class CWebControl : public CHtmlView {
public:
    CWebControl();
    ~CWebControl() override;

    // Makes the view's window (no class name, no title) and its browser; silences the browser's
    // script-error boxes when the debug switch says so. The window-creation result.
    BOOL CreateBrowser(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    void ModifyControlFlags(DWORD add, DWORD remove) { m_flags = add | (m_flags & ~remove); }
    DWORD GetControlFlags() const { return m_flags; }
    void SetWebEvent(IWebEvent* sink) { m_eventSink = sink; }
    void SetUIHandler(IWebUIHandler* handler) { m_uiHandler = handler; }
    void SetShowUIHandler(IWebShowUIHandler* handler) { m_showUIHandler = handler; }

    // TRUE when the document now shown may use the script bridge (and receive login records).
    BOOL IsBridgeTrusted() const;
    // A method of the script bridge; every call first checks that the page shown is trusted.
    void AddBridgeMethod(FwDispatchMethod method);

    // ---- host UI: the handler first, then the framework
    HRESULT OnShowContextMenu(DWORD id, LPPOINT point, LPUNKNOWN commandTarget, LPDISPATCH object) override;
    HRESULT OnGetExternal(LPDISPATCH* external) override;
    HRESULT OnGetHostInfo(DOCHOSTUIINFO* info) override;
    HRESULT OnShowUI(DWORD id, LPOLEINPLACEACTIVEOBJECT activeObject, LPOLECOMMANDTARGET commandTarget,
                     LPOLEINPLACEFRAME frame, LPOLEINPLACEUIWINDOW documentWindow) override;
    HRESULT OnHideUI() override;
    HRESULT OnUpdateUI() override;
    HRESULT OnEnableModeless(BOOL enable) override;
    HRESULT OnDocWindowActivate(BOOL activate) override;
    HRESULT OnFrameWindowActivate(BOOL activate) override;
    HRESULT OnResizeBorder(LPCRECT border, LPOLEINPLACEUIWINDOW uiWindow, BOOL frameWindow) override;
    HRESULT OnTranslateAccelerator(LPMSG message, const GUID* commandGroup, DWORD commandId) override;
    HRESULT OnGetOptionKeyPath(LPOLESTR* key, DWORD reserved) override;
    HRESULT OnFilterDataObject(LPDATAOBJECT object, LPDATAOBJECT* replacement) override;
    HRESULT OnTranslateUrl(DWORD translate, OLECHAR* urlIn, OLECHAR** urlOut) override;
    HRESULT OnGetDropTarget(LPDROPTARGET dropTarget, LPDROPTARGET* replacement) override;

    // ---- events: the sink when one is installed, else the framework
    void OnNavigateComplete2(const char* url) override;
    void OnBeforeNavigate2(const char* url, DWORD flags, const char* targetFrame, const std::vector<BYTE>& postedData,
                           const char* headers, BOOL* cancel) override;
    void OnStatusTextChange(const char* text) override;
    void OnProgressChange(long progress, long progressMax) override;
    void OnCommandStateChange(long command, BOOL enable) override;
    void OnDownloadBegin() override;
    void OnDownloadComplete() override;
    void OnTitleChange(const char* title) override;
    void OnPropertyChange(const char* property) override;
    void OnNewWindow2(LPDISPATCH* dispatch, BOOL* cancel) override;
    void OnDocumentComplete(const char* url) override;
    void OnQuit() override;
    void OnVisible(BOOL visible) override;
    void OnToolBar(BOOL toolBar) override;
    void OnMenuBar(BOOL menuBar) override;
    void OnStatusBar(BOOL statusBar) override;
    void OnFullScreen(BOOL fullScreen) override;
    void OnTheaterMode(BOOL theaterMode) override;
    void OnNavigateError(const char* url, const char* frame, DWORD statusCode, BOOL* cancel) override;

    // ---- added operations
    HRESULT OnShowMessage(HWND window, LPOLESTR text, LPOLESTR caption, DWORD type, LPOLESTR helpFile,
                          DWORD helpContext, LRESULT* result) override;
    HRESULT OnShowHelp(HWND window, LPOLESTR helpFile, UINT command, DWORD data, POINT mouse,
                       IDispatch* objectHit) override;
    // The command-target hook for script errors (for a host that routes IOleCommandTarget::Exec).
    virtual HRESULT OnExec(const GUID* group, DWORD command, DWORD option, VARIANT* input, VARIANT* output);
    // Opens url with the run's header and cookies when it is one of the firm's addresses.
    virtual void Navigate(const char* url, DWORD flags = 0, const char* targetFrame = nullptr,
                          const void* postData = nullptr, DWORD postLength = 0);

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void OnBrowserUnavailable(HRESULT error) override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnSize(UINT type, int width, int height) override;
    // Runs the error-silencing script in the current document.
    void InjectOnErrorScript();

private:
    DWORD m_flags;
    IWebEvent* m_eventSink;
    IWebShowUIHandler* m_showUIHandler;
    IWebUIHandler* m_uiHandler;
};
