// What an owner can plug into a CWebControl: an event sink that takes every browser event in
// place of the control's own handling, a host-UI handler asked first for each host-UI question,
// and a delegate for the browser's message boxes and help.
#pragma once

#include <windows.h>
#include <mshtmhst.h>

#include <vector>

// Each event arrives with narrow char strings. A handler that takes a BOOL* cancel lets the sink
// stop what the browser is about to do by storing TRUE there, and it must test the pointer for
// null first, as the dialog in this program does.
class IWebEvent {
public:
    virtual void OnNavigateComplete2(const char* url) = 0;
    // postedData holds the request body as raw bytes, and headers holds the extra request header
    // text. CWebPageDHTMLDialog overrides this handler to send pop-up, foreign and other-tab
    // addresses elsewhere and cancel them here.
    virtual void OnBeforeNavigate2(const char* url, DWORD flags, const char* targetFrame,
                                   const std::vector<BYTE>& postedData, const char* headers, BOOL* cancel) = 0;
    virtual void OnStatusTextChange(const char* text) = 0;
    virtual void OnProgressChange(long progress, long progressMax) = 0;
    virtual void OnCommandStateChange(long command, BOOL enable) = 0;
    virtual void OnDownloadBegin() = 0;
    virtual void OnDownloadComplete() = 0;
    virtual void OnTitleChange(const char* title) = 0;
    virtual void OnPropertyChange(const char* property) = 0;
    // dispatch is an out-parameter through which a sink may supply the object that receives the
    // new window; cancel blocks the window.
    virtual void OnNewWindow2(LPDISPATCH* dispatch, BOOL* cancel) = 0;
    virtual void OnDocumentComplete(const char* url) = 0;
    virtual void OnQuit() = 0;
    virtual void OnVisible(BOOL visible) = 0;
    virtual void OnToolBar(BOOL toolBar) = 0;
    virtual void OnMenuBar(BOOL menuBar) = 0;
    virtual void OnStatusBar(BOOL statusBar) = 0;
    virtual void OnFullScreen(BOOL fullScreen) = 0;
    virtual void OnTheaterMode(BOOL theaterMode) = 0;
    // frame names the frame whose load failed, and statusCode is the failure's status as the
    // browser reports it.
    virtual void OnNavigateError(const char* url, const char* frame, DWORD statusCode, BOOL* cancel) = 0;

protected:
    // The protected, non-virtual destructor means no one can delete a sink through an IWebEvent
    // pointer. The object that implements it keeps its own lifetime and must stay alive while a
    // control can call it.
    ~IWebEvent() {}
};

// A negative answer lets the control's own handling run.
class IWebUIHandler {
public:
    virtual HRESULT OnShowContextMenu(DWORD id, LPPOINT point, LPUNKNOWN commandTarget, LPDISPATCH object) = 0;
    virtual HRESULT OnGetExternal(LPDISPATCH* external) = 0;
    // The dialog in this program fills info itself and answers S_OK, or E_POINTER when info is
    // null.
    virtual HRESULT OnGetHostInfo(DOCHOSTUIINFO* info) = 0;
    virtual HRESULT OnShowUI(DWORD id, LPOLEINPLACEACTIVEOBJECT activeObject, LPOLECOMMANDTARGET commandTarget,
                             LPOLEINPLACEFRAME frame, LPOLEINPLACEUIWINDOW documentWindow) = 0;
    virtual HRESULT OnHideUI() = 0;
    virtual HRESULT OnUpdateUI() = 0;
    virtual HRESULT OnEnableModeless(BOOL enable) = 0;
    virtual HRESULT OnDocWindowActivate(BOOL activate) = 0;
    virtual HRESULT OnFrameWindowActivate(BOOL activate) = 0;
    virtual HRESULT OnResizeBorder(LPCRECT border, LPOLEINPLACEUIWINDOW uiWindow, BOOL frameWindow) = 0;
    virtual HRESULT OnTranslateAccelerator(LPMSG message, const GUID* commandGroup, DWORD commandId) = 0;
    virtual HRESULT OnGetOptionKeyPath(LPOLESTR* key, DWORD reserved) = 0;
    virtual HRESULT OnFilterDataObject(LPDATAOBJECT object, LPDATAOBJECT* replacement) = 0;
    virtual HRESULT OnTranslateUrl(DWORD translate, OLECHAR* urlIn, OLECHAR** urlOut) = 0;
    virtual HRESULT OnGetDropTarget(LPDROPTARGET dropTarget, LPDROPTARGET* replacement) = 0;

protected:
    ~IWebUIHandler() {}
};

class IWebShowUIHandler {
public:
    // result receives the message box's answer when the delegate shows the box itself.
    virtual HRESULT ShowMessage(HWND window, LPOLESTR text, LPOLESTR caption, DWORD type, LPOLESTR helpFile,
                                DWORD helpContext, LRESULT* result) = 0;
    virtual HRESULT ShowHelp(HWND window, LPOLESTR helpFile, UINT command, DWORD data, POINT mouse,
                             IDispatch* objectHit) = 0;

protected:
    ~IWebShowUIHandler() {}
};

// This is only a forward declaration: IWebSafeMon takes a CHtmlView pointer, so this header need
// not include the view's header.
class CHtmlView;

// The navigation-error hook "MivWebSafeMon": 0 when it handled the error (the caller skips its
// own handling), non-zero otherwise.
class IWebSafeMon {
public:
    // CWebSafeMon does not use status. view may be null, which that implementation answers with -1
    // without touching cancel.
    virtual int OnNavigateError(DWORD status, CHtmlView* view, BOOL* cancel) = 0;

protected:
    ~IWebSafeMon() {}
};

// CWebEvent: all nineteen events with empty handlers, for a class that wants only a few.
class CWebEvent : public IWebEvent {
public:
    // Every body is empty and every parameter unnamed, so a derived class overrides only the
    // events it needs. The rest are dropped, and any cancel pointer is left untouched.
    void OnNavigateComplete2(const char*) override {}
    void OnBeforeNavigate2(const char*, DWORD, const char*, const std::vector<BYTE>&, const char*, BOOL*) override {}
    void OnStatusTextChange(const char*) override {}
    void OnProgressChange(long, long) override {}
    void OnCommandStateChange(long, BOOL) override {}
    void OnDownloadBegin() override {}
    void OnDownloadComplete() override {}
    void OnTitleChange(const char*) override {}
    void OnPropertyChange(const char*) override {}
    void OnNewWindow2(LPDISPATCH*, BOOL*) override {}
    void OnDocumentComplete(const char*) override {}
    void OnQuit() override {}
    void OnVisible(BOOL) override {}
    void OnToolBar(BOOL) override {}
    void OnMenuBar(BOOL) override {}
    void OnStatusBar(BOOL) override {}
    void OnFullScreen(BOOL) override {}
    void OnTheaterMode(BOOL) override {}
    void OnNavigateError(const char*, const char*, DWORD, BOOL*) override {}

protected:
    // Protected like the interfaces' destructors, so CWebEvent can be used only as the base of
    // another class.
    ~CWebEvent() {}
};

// CWebUIHandler: every host-UI question answered S_FALSE.
class CWebUIHandler : public IWebUIHandler {
public:
    // Every method here ignores its arguments and writes nothing through its out-parameters, so a
    // derived class that answers a question must fill the out-parameter itself.
    HRESULT OnShowContextMenu(DWORD, LPPOINT, LPUNKNOWN, LPDISPATCH) override { return S_FALSE; }
    HRESULT OnGetExternal(LPDISPATCH*) override { return S_FALSE; }
    HRESULT OnGetHostInfo(DOCHOSTUIINFO*) override { return S_FALSE; }
    HRESULT OnShowUI(DWORD, LPOLEINPLACEACTIVEOBJECT, LPOLECOMMANDTARGET, LPOLEINPLACEFRAME,
                     LPOLEINPLACEUIWINDOW) override {
        return S_FALSE;
    }
    HRESULT OnHideUI() override { return S_FALSE; }
    HRESULT OnUpdateUI() override { return S_FALSE; }
    HRESULT OnEnableModeless(BOOL) override { return S_FALSE; }
    HRESULT OnDocWindowActivate(BOOL) override { return S_FALSE; }
    HRESULT OnFrameWindowActivate(BOOL) override { return S_FALSE; }
    HRESULT OnResizeBorder(LPCRECT, LPOLEINPLACEUIWINDOW, BOOL) override { return S_FALSE; }
    HRESULT OnTranslateAccelerator(LPMSG, const GUID*, DWORD) override { return S_FALSE; }
    HRESULT OnGetOptionKeyPath(LPOLESTR*, DWORD) override { return S_FALSE; }
    HRESULT OnFilterDataObject(LPDATAOBJECT, LPDATAOBJECT*) override { return S_FALSE; }
    HRESULT OnTranslateUrl(DWORD, OLECHAR*, OLECHAR**) override { return S_FALSE; }
    HRESULT OnGetDropTarget(LPDROPTARGET, LPDROPTARGET*) override { return S_FALSE; }

protected:
    ~CWebUIHandler() {}
};
