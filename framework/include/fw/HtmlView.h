// CHtmlView: a child window that hosts the system's WebBrowser control as an OLE object. The view
// is the container: its control site hands the browser's host-UI questions (IDocHostUIHandler,
// IDocHostShowUI) to the view's virtuals, and an event sink connected to the browser's
// DWebBrowserEvents2 point turns the browser's events into the view's event virtuals.
// Where no browser can be made (no HTML engine), the view stays a quiet panel that names its page
// and the last address asked for.
#pragma once

#include <windows.h>
#include <exdisp.h>
#include <mshtmhst.h>

#include <functional>
#include <vector>

#include "fw/DispatchMap.h"
#include "fw/Wnd.h"

class COleControlSite;
class CBrowserEventSink;

// Makes the browser object, with a reference for the caller. The default makes the system's
// WebBrowser control, and fails when the HTML engine itself cannot be made.
typedef std::function<HRESULT(IWebBrowser2** browser)> FwBrowserFactory;
// Sets the factory for browsers made from now on (empty: the default); tests inject theirs here.
void FwSetBrowserFactory(const FwBrowserFactory& factory);

class CHtmlView : public CWnd {
    DECLARE_DYNAMIC(CHtmlView)

public:
    CHtmlView();
    ~CHtmlView() override;

    // The view's window (a plain child) and in it the browser. TRUE when the window exists, even
    // when the browser could not be made (OnBrowserUnavailable has then been called).
    BOOL Create(const char* className, const char* windowName, DWORD style, const RECT& rect, CWnd* parent,
                UINT id) override;

    // ---- the browser
    IWebBrowser2* GetBrowser() const { return m_browser; }   // no reference added; NULL when none
    HRESULT GetBrowserError() const { return m_browserError; }
    // The site the browser was given (no reference added); NULL when there is no browser.
    IOleClientSite* GetClientSite() const;
    // The current document with a reference for the caller, or NULL.
    IDispatch* GetHtmlDocument() const;
    // The address of the top-level document, empty when none.
    CString GetLocationURL() const;
    // The browser's own navigation: no headers unless given.
    void Navigate2(const char* url, DWORD flags = 0, const char* targetFrame = nullptr, const char* headers = nullptr,
                   const void* postData = nullptr, DWORD postLength = 0);
    void Stop();
    // Places the browser's window at rect (client co-ordinates of the view).
    void SetBrowserRect(const RECT& rect);
    // TRUE while an event of the top-level document (not of a frame in it) is being handled.
    BOOL IsTopLevelEvent() const { return m_topLevelEvent; }

    // ---- the panel shown without a browser
    void SetPanelCaption(const CString& caption);
    const CString& GetPanelCaption() const { return m_panelCaption; }
    const CString& GetPanelUrl() const { return m_panelUrl; }
    // Remembers the address a navigation asked for, to be shown by the panel.
    void SetPanelUrl(const CString& url);

    // ---- automation: the dispatch map page script can be given as window.external
    void EnableAutomation();
    CDispatchMap* GetDispatchMap() const { return m_dispatch; }
    // The map's IDispatch (a reference added when asked); NULL when automation is off.
    IDispatch* GetIDispatch(BOOL addRef) const;

    // ---- host UI (IDocHostUIHandler), as the framework answers them
    virtual HRESULT OnShowContextMenu(DWORD id, LPPOINT point, LPUNKNOWN commandTarget, LPDISPATCH object);
    virtual HRESULT OnGetExternal(LPDISPATCH* external);
    virtual HRESULT OnGetHostInfo(DOCHOSTUIINFO* info);
    virtual HRESULT OnShowUI(DWORD id, LPOLEINPLACEACTIVEOBJECT activeObject, LPOLECOMMANDTARGET commandTarget,
                             LPOLEINPLACEFRAME frame, LPOLEINPLACEUIWINDOW documentWindow);
    virtual HRESULT OnHideUI();
    virtual HRESULT OnUpdateUI();
    virtual HRESULT OnEnableModeless(BOOL enable);
    virtual HRESULT OnDocWindowActivate(BOOL activate);
    virtual HRESULT OnFrameWindowActivate(BOOL activate);
    virtual HRESULT OnResizeBorder(LPCRECT border, LPOLEINPLACEUIWINDOW uiWindow, BOOL frameWindow);
    virtual HRESULT OnTranslateAccelerator(LPMSG message, const GUID* commandGroup, DWORD commandId);
    virtual HRESULT OnGetOptionKeyPath(LPOLESTR* key, DWORD reserved);
    virtual HRESULT OnFilterDataObject(LPDATAOBJECT object, LPDATAOBJECT* replacement);
    virtual HRESULT OnTranslateUrl(DWORD translate, OLECHAR* urlIn, OLECHAR** urlOut);
    virtual HRESULT OnGetDropTarget(LPDROPTARGET dropTarget, LPDROPTARGET* replacement);
    // ---- IDocHostShowUI: S_FALSE lets the browser show its own box or help
    virtual HRESULT OnShowMessage(HWND window, LPOLESTR text, LPOLESTR caption, DWORD type, LPOLESTR helpFile,
                                  DWORD helpContext, LRESULT* result);
    virtual HRESULT OnShowHelp(HWND window, LPOLESTR helpFile, UINT command, DWORD data, POINT mouse,
                               IDispatch* objectHit);

    // ---- browser events (DWebBrowserEvents2); the framework's handlers do nothing
    virtual void OnNavigateComplete2(const char* url);
    virtual void OnBeforeNavigate2(const char* url, DWORD flags, const char* targetFrame,
                                   const std::vector<BYTE>& postedData, const char* headers, BOOL* cancel);
    virtual void OnStatusTextChange(const char* text);
    virtual void OnProgressChange(long progress, long progressMax);
    virtual void OnCommandStateChange(long command, BOOL enable);
    virtual void OnDownloadBegin();
    virtual void OnDownloadComplete();
    virtual void OnTitleChange(const char* title);
    virtual void OnPropertyChange(const char* property);
    virtual void OnNewWindow2(LPDISPATCH* dispatch, BOOL* cancel);
    virtual void OnDocumentComplete(const char* url);
    virtual void OnQuit();
    virtual void OnVisible(BOOL visible);
    virtual void OnToolBar(BOOL toolBar);
    virtual void OnMenuBar(BOOL menuBar);
    virtual void OnStatusBar(BOOL statusBar);
    virtual void OnFullScreen(BOOL fullScreen);
    virtual void OnTheaterMode(BOOL theaterMode);
    virtual void OnNavigateError(const char* url, const char* frame, DWORD statusCode, BOOL* cancel);

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    // The site the browser is given; a subclass may hand out its own. Answers FALSE to fail.
    virtual BOOL CreateControlSite(COleControlSite** site);
    // Called once when the window exists but no browser could be made.
    virtual void OnBrowserUnavailable(HRESULT error);

    void OnDestroy() override;
    void OnSize(UINT type, int width, int height) override;
    void OnPaint() override;

private:
    friend class CBrowserEventSink;
    void CreateBrowserControl();
    void ReleaseBrowser();
    void SetTopLevelEvent(BOOL topLevel) { m_topLevelEvent = topLevel; }

    IWebBrowser2* m_browser;
    HRESULT m_browserError;
    COleControlSite* m_site;
    CBrowserEventSink* m_sink;
    DWORD m_sinkCookie;
    CDispatchMap* m_dispatch;
    BOOL m_topLevelEvent;
    CString m_panelCaption;
    CString m_panelUrl;
};

// COleControlSite: the container side of one hosted browser: client site, in-place site and frame,
// and the host-UI interfaces, each handing its question to the view (when the view is gone the
// host-UI calls answer E_FAIL, the show-UI calls S_FALSE).
class COleControlSite : public IOleClientSite,
                        public IOleInPlaceSite,
                        public IDocHostUIHandler,
                        public IDocHostShowUI {
public:
    explicit COleControlSite(CHtmlView* view);
    COleControlSite(const COleControlSite&) = delete;
    COleControlSite& operator=(const COleControlSite&) = delete;

    CHtmlView* GetView() const { return m_view; }
    void Detach() { m_view = nullptr; }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    // IOleClientSite
    HRESULT STDMETHODCALLTYPE SaveObject() override;
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD assign, DWORD which, IMoniker** moniker) override;
    HRESULT STDMETHODCALLTYPE GetContainer(IOleContainer** container) override;
    HRESULT STDMETHODCALLTYPE ShowObject() override;
    HRESULT STDMETHODCALLTYPE OnShowWindow(WINBOOL show) override;
    HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() override;
    // IOleWindow, IOleInPlaceSite
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override;
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(WINBOOL enterMode) override;
    HRESULT STDMETHODCALLTYPE CanInPlaceActivate() override;
    HRESULT STDMETHODCALLTYPE OnInPlaceActivate() override;
    HRESULT STDMETHODCALLTYPE OnUIActivate() override;
    HRESULT STDMETHODCALLTYPE GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                               LPRECT position, LPRECT clip, LPOLEINPLACEFRAMEINFO info) override;
    HRESULT STDMETHODCALLTYPE Scroll(SIZE extent) override;
    HRESULT STDMETHODCALLTYPE OnUIDeactivate(WINBOOL undoable) override;
    HRESULT STDMETHODCALLTYPE OnInPlaceDeactivate() override;
    HRESULT STDMETHODCALLTYPE DiscardUndoState() override;
    HRESULT STDMETHODCALLTYPE DeactivateAndUndo() override;
    HRESULT STDMETHODCALLTYPE OnPosRectChange(LPCRECT position) override;
    // IDocHostUIHandler
    HRESULT STDMETHODCALLTYPE ShowContextMenu(DWORD id, POINT* point, IUnknown* commandTarget,
                                              IDispatch* object) override;
    HRESULT STDMETHODCALLTYPE GetHostInfo(DOCHOSTUIINFO* info) override;
    HRESULT STDMETHODCALLTYPE ShowUI(DWORD id, IOleInPlaceActiveObject* activeObject,
                                     IOleCommandTarget* commandTarget, IOleInPlaceFrame* frame,
                                     IOleInPlaceUIWindow* document) override;
    HRESULT STDMETHODCALLTYPE HideUI() override;
    HRESULT STDMETHODCALLTYPE UpdateUI() override;
    HRESULT STDMETHODCALLTYPE EnableModeless(WINBOOL enable) override;
    HRESULT STDMETHODCALLTYPE OnDocWindowActivate(WINBOOL activate) override;
    HRESULT STDMETHODCALLTYPE OnFrameWindowActivate(WINBOOL activate) override;
    HRESULT STDMETHODCALLTYPE ResizeBorder(LPCRECT border, IOleInPlaceUIWindow* uiWindow, WINBOOL frameWindow) override;
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG message, const GUID* commandGroup, DWORD commandId) override;
    HRESULT STDMETHODCALLTYPE GetOptionKeyPath(LPOLESTR* key, DWORD reserved) override;
    HRESULT STDMETHODCALLTYPE GetDropTarget(IDropTarget* dropTarget, IDropTarget** replacement) override;
    HRESULT STDMETHODCALLTYPE GetExternal(IDispatch** external) override;
    HRESULT STDMETHODCALLTYPE TranslateUrl(DWORD translate, LPWSTR urlIn, LPWSTR* urlOut) override;
    HRESULT STDMETHODCALLTYPE FilterDataObject(IDataObject* object, IDataObject** replacement) override;
    // IDocHostShowUI
    HRESULT STDMETHODCALLTYPE ShowMessage(HWND window, LPOLESTR text, LPOLESTR caption, DWORD type,
                                          LPOLESTR helpFile, DWORD helpContext, LRESULT* result) override;
    HRESULT STDMETHODCALLTYPE ShowHelp(HWND window, LPOLESTR helpFile, UINT command, DWORD data, POINT mouse,
                                       IDispatch* objectHit) override;

protected:
    virtual ~COleControlSite();

private:
    class Frame;
    LONG m_references;
    CHtmlView* m_view;
    Frame* m_frame;
};
