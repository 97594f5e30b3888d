/*
 * Hosts a browser control inside an MFC window. Create makes the window and then the browser,
 * which is activated in place through a COleControlSite and wired to a CBrowserEventSink so
 * browser events reach the view's virtuals. The browser comes from a process-wide factory when one
 * is set, otherwise from the system's WebBrowser control. When no browser can be made, the view
 * keeps none and paints a quiet panel with the caption and address set through SetPanelCaption and
 * SetPanelUrl. ReleaseBrowser tears down the sink, then the browser, then the site, and it runs
 * both on window destruction and in the destructor. EnableAutomation creates a CDispatchMap that
 * GetIDispatch hands out.
 */
#include "fw/HtmlView.h"

#include <mshtml.h>

#include <mutex>

#include "BrowserEventSink.h"

namespace {

// The HTML engine's document class.
const CLSID kHtmlDocumentClass = {0x25336920, 0x03f9, 0x11cf, {0x8f, 0xd0, 0x00, 0xaa, 0x00, 0x68, 0x6f, 0x13}};

// Guards g_factory, which FwSetBrowserFactory may replace while a view is copying it.
std::mutex g_factoryLock;
FwBrowserFactory* g_factory = nullptr;   // NULL: the system's browser

// The WebBrowser control loads the HTML engine only when it first shows a document; asking for
// the engine up front tells a machine without one before any window of the browser exists.
HRESULT MakeSystemBrowser(IWebBrowser2** browser) {
    IUnknown* engine = nullptr;
    // The probe object is released at once; only whether it could be created matters.
    HRESULT probed = CoCreateInstance(kHtmlDocumentClass, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                      reinterpret_cast<void**>(&engine));
    if (FAILED(probed)) return probed;
    engine->Release();
    return CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IWebBrowser2,
                            reinterpret_cast<void**>(browser));
}

HRESULT MakeBrowser(IWebBrowser2** browser) {
    // The factory is copied under the lock and called outside it, so a factory that itself creates
    // a view or sets a factory does not block on the non-recursive g_factoryLock.
    FwBrowserFactory factory;
    {
        std::lock_guard<std::mutex> hold(g_factoryLock);
        if (g_factory) factory = *g_factory;
    }
    *browser = nullptr;
    HRESULT made = factory ? factory(browser) : MakeSystemBrowser(browser);
    // A factory that reports success but hands back no browser counts as a failure.
    if (SUCCEEDED(made) && !*browser) made = E_NOINTERFACE;
    return made;
}

template <class Interface>
Interface* Query(IUnknown* object, REFIID iid) {
    Interface* answer = nullptr;
    // A null object gives null without a call, and a failed query also gives null. The caller owns
    // any returned reference.
    if (object && FAILED(object->QueryInterface(iid, reinterpret_cast<void**>(&answer)))) answer = nullptr;
    return answer;
}

}  // namespace

void FwSetBrowserFactory(const FwBrowserFactory& factory) {
    std::lock_guard<std::mutex> hold(g_factoryLock);
    // The previous copy is deleted under the lock, and an empty factory restores the system
    // browser.
    delete g_factory;
    g_factory = factory ? new FwBrowserFactory(factory) : nullptr;
}

CHtmlView::CHtmlView()
    : m_browser(nullptr),
      m_browserError(S_OK),
      m_site(nullptr),
      m_sink(nullptr),
      m_sinkCookie(0),
      m_dispatch(nullptr),
      m_topLevelEvent(TRUE) {}

CHtmlView::~CHtmlView() {
    // ReleaseBrowser checks each member before touching it, so running it here after OnDestroy has
    // already done so does nothing more.
    ReleaseBrowser();
    if (m_dispatch) {
        // The map is disconnected first, so script still holding it gets DISP_E_MEMBERNOTFOUND
        // rather than reaching this view. Only then is the view's reference dropped.
        m_dispatch->Disconnect();
        m_dispatch->Release();
        m_dispatch = nullptr;
    }
}

BOOL CHtmlView::Create(const char* className, const char* windowName, DWORD style, const RECT& rect, CWnd* parent,
                       UINT id) {
    // Without a class name, a class with double-click messages and an arrow cursor is registered.
    if (!className) className = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
    // WS_CLIPCHILDREN keeps the view's own painting off the browser's child window.
    if (!CWnd::Create(className, windowName, style | WS_CLIPCHILDREN, rect, parent, id)) return FALSE;
    // A failure to make the browser does not fail Create; the window stays and shows the panel.
    CreateBrowserControl();
    return TRUE;
}

void CHtmlView::CreateBrowserControl() {
    IWebBrowser2* browser = nullptr;
    m_browserError = MakeBrowser(&browser);
    // On failure m_browser stays null, the reason stays in m_browserError, and the repaint draws
    // the panel.
    if (FAILED(m_browserError)) {
        OnBrowserUnavailable(m_browserError);
        Invalidate();
        return;
    }
    m_browser = browser;
    COleControlSite* site = nullptr;
    // A subclass may supply its own site. A failed or empty override falls back to the default
    // one.
    if (!CreateControlSite(&site) || !site) site = new COleControlSite(this);
    m_site = site;

    RECT client;
    GetClientRect(&client);
    // The client site is set before in-place activation, because activation asks that site for its
    // window and frame.
    if (IOleObject* object = Query<IOleObject>(m_browser, IID_IOleObject)) {
        object->SetClientSite(static_cast<IOleClientSite*>(m_site));
        object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, static_cast<IOleClientSite*>(m_site), 0, m_hWnd, &client);
        object->Release();
    }
    // The sink's starting reference belongs to the view and is dropped in ReleaseBrowser; the
    // connection point holds its own.
    m_sink = new CBrowserEventSink(this);
    if (IConnectionPointContainer* points = Query<IConnectionPointContainer>(m_browser, IID_IConnectionPointContainer)) {
        IConnectionPoint* point = nullptr;
        if (SUCCEEDED(points->FindConnectionPoint(DIID_DWebBrowserEvents2, &point)) && point) {
            // A zero cookie marks the sink as not advised, so ReleaseBrowser skips Unadvise.
            if (FAILED(point->Advise(static_cast<IDispatch*>(m_sink), &m_sinkCookie))) m_sinkCookie = 0;
            point->Release();
        }
        points->Release();
    }
    SetBrowserRect(client);
}

void CHtmlView::ReleaseBrowser() {
    if (m_sink) {
        // Detach comes first, so events raised while the browser closes are dropped instead of
        // reaching a view being torn down.
        m_sink->Detach();
        if (m_browser && m_sinkCookie) {
            if (IConnectionPointContainer* points =
                    Query<IConnectionPointContainer>(m_browser, IID_IConnectionPointContainer)) {
                IConnectionPoint* point = nullptr;
                if (SUCCEEDED(points->FindConnectionPoint(DIID_DWebBrowserEvents2, &point)) && point) {
                    point->Unadvise(m_sinkCookie);
                    point->Release();
                }
                points->Release();
            }
        }
        m_sinkCookie = 0;
        m_sink->Release();
        m_sink = nullptr;
    }
    if (m_browser) {
        IWebBrowser2* browser = m_browser;
        // m_browser is cleared before closing, so code reached during Close sees the view as
        // having no browser.
        m_browser = nullptr;
        if (IOleObject* object = Query<IOleObject>(browser, IID_IOleObject)) {
            // Close and then SetClientSite(nullptr) drop the browser's hold on the site before the
            // site itself is released.
            object->Close(OLECLOSE_NOSAVE);
            object->SetClientSite(nullptr);
            object->Release();
        }
        browser->Release();
    }
    if (m_site) {
        m_site->Detach();
        m_site->Release();
        m_site = nullptr;
    }
}

IOleClientSite* CHtmlView::GetClientSite() const { return m_site; }

IDispatch* CHtmlView::GetHtmlDocument() const {
    IDispatch* document = nullptr;
    // The caller owns the returned reference. The result is null when there is no browser or no
    // document.
    if (m_browser && FAILED(m_browser->get_Document(&document))) document = nullptr;
    return document;
}

CString CHtmlView::GetLocationURL() const {
    if (!m_browser) return CString();
    BSTR location = nullptr;
    CString url;
    // SysFreeString accepts null, so the string is freed whether or not the call produced one.
    if (SUCCEEDED(m_browser->get_LocationURL(&location)) && location) url = CString(location);
    SysFreeString(location);
    return url;
}

void CHtmlView::Navigate2(const char* url, DWORD flags, const char* targetFrame, const char* headers,
                          const void* postData, DWORD postLength) {
    // The URL is recorded first, so the panel shows it even when there is no browser.
    SetPanelUrl(url);
    if (!m_browser) return;
    VARIANT address, flagValue, target, post, headerText;
    VariantInit(&address);
    VariantInit(&flagValue);
    VariantInit(&target);
    VariantInit(&post);
    VariantInit(&headerText);
    address.vt = VT_BSTR;
    address.bstrVal = CString(url).AllocSysString();
    flagValue.vt = VT_I4;
    flagValue.lVal = static_cast<LONG>(flags);
    // A null target, headers or post data stays VT_EMPTY, which the browser reads as absent.
    if (targetFrame) {
        target.vt = VT_BSTR;
        target.bstrVal = CString(targetFrame).AllocSysString();
    }
    if (headers) {
        headerText.vt = VT_BSTR;
        headerText.bstrVal = CString(headers).AllocSysString();
    }
    if (postData && postLength) {
        // Post data becomes a zero-based byte array of postLength bytes. The array is passed even
        // if copying into it fails.
        if (SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, postLength)) {
            void* data = nullptr;
            if (SUCCEEDED(SafeArrayAccessData(array, &data))) {
                memcpy(data, postData, postLength);
                SafeArrayUnaccessData(array);
            }
            post.vt = VT_ARRAY | VT_UI1;
            post.parray = array;
        }
    }
    m_browser->Navigate2(&address, &flagValue, &target, &post, &headerText);
    // flagValue owns nothing and needs no clearing. Clearing post frees the array.
    VariantClear(&address);
    VariantClear(&target);
    VariantClear(&post);
    VariantClear(&headerText);
}

void CHtmlView::Stop() {
    if (m_browser) m_browser->Stop();
}

void CHtmlView::SetBrowserRect(const RECT& rect) {
    // Query on a null browser gives null, so without a browser this does nothing.
    if (IOleInPlaceObject* inPlace = Query<IOleInPlaceObject>(m_browser, IID_IOleInPlaceObject)) {
        inPlace->SetObjectRects(&rect, &rect);
        inPlace->Release();
    }
}

void CHtmlView::SetPanelCaption(const CString& caption) {
    m_panelCaption = caption;
    // Only the panel needs a repaint; with a browser present the text is kept but not shown.
    if (!m_browser && m_hWnd) Invalidate();
}

void CHtmlView::SetPanelUrl(const CString& url) {
    m_panelUrl = url;
    if (!m_browser && m_hWnd) Invalidate();
}

// ---------------------------------------------------------------- automation

void CHtmlView::EnableAutomation() {
    // The map is created once, and later calls keep the same map and its registered methods.
    if (!m_dispatch) m_dispatch = new CDispatchMap;
}

IDispatch* CHtmlView::GetIDispatch(BOOL addRef) const {
    // With addRef FALSE the caller borrows the view's reference and must not Release it.
    if (!m_dispatch) return nullptr;
    if (addRef) m_dispatch->AddRef();
    return m_dispatch;
}

// ---------------------------------------------------------------- host UI defaults

HRESULT CHtmlView::OnShowContextMenu(DWORD, LPPOINT, LPUNKNOWN, LPDISPATCH) { return S_FALSE; }

HRESULT CHtmlView::OnGetExternal(LPDISPATCH* external) {
    // S_FALSE with a null object tells the browser the host offers no external object.
    if (external) *external = nullptr;
    return S_FALSE;
}

HRESULT CHtmlView::OnGetHostInfo(DOCHOSTUIINFO* info) {
    if (!info) return E_POINTER;
    info->cbSize = sizeof(DOCHOSTUIINFO);
    // Only the 3D border is removed; double-click keeps the browser's default.
    info->dwFlags = DOCHOSTUIFLAG_NO3DBORDER;
    info->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
    return S_OK;
}

HRESULT CHtmlView::OnShowUI(DWORD, LPOLEINPLACEACTIVEOBJECT, LPOLECOMMANDTARGET, LPOLEINPLACEFRAME,
                            LPOLEINPLACEUIWINDOW) {
    return S_FALSE;
}

HRESULT CHtmlView::OnHideUI() { return S_OK; }
HRESULT CHtmlView::OnUpdateUI() { return S_OK; }
HRESULT CHtmlView::OnEnableModeless(BOOL) { return S_OK; }
HRESULT CHtmlView::OnDocWindowActivate(BOOL) { return S_OK; }
HRESULT CHtmlView::OnFrameWindowActivate(BOOL) { return S_OK; }
HRESULT CHtmlView::OnResizeBorder(LPCRECT, LPOLEINPLACEUIWINDOW, BOOL) { return S_OK; }
HRESULT CHtmlView::OnTranslateAccelerator(LPMSG, const GUID*, DWORD) { return S_FALSE; }

HRESULT CHtmlView::OnGetOptionKeyPath(LPOLESTR* key, DWORD) {
    if (key) *key = nullptr;
    return S_FALSE;
}

HRESULT CHtmlView::OnFilterDataObject(LPDATAOBJECT, LPDATAOBJECT* replacement) {
    if (replacement) *replacement = nullptr;
    return S_FALSE;
}

HRESULT CHtmlView::OnTranslateUrl(DWORD, OLECHAR*, OLECHAR** urlOut) {
    if (urlOut) *urlOut = nullptr;
    return S_FALSE;
}

HRESULT CHtmlView::OnGetDropTarget(LPDROPTARGET, LPDROPTARGET* replacement) {
    if (replacement) *replacement = nullptr;
    return S_FALSE;
}

HRESULT CHtmlView::OnShowMessage(HWND, LPOLESTR, LPOLESTR, DWORD, LPOLESTR, DWORD, LRESULT*) { return S_FALSE; }

HRESULT CHtmlView::OnShowHelp(HWND, LPOLESTR, UINT, DWORD, POINT, IDispatch*) { return S_FALSE; }

// ---------------------------------------------------------------- event defaults

void CHtmlView::OnNavigateComplete2(const char*) {}
void CHtmlView::OnBeforeNavigate2(const char*, DWORD, const char*, const std::vector<BYTE>&, const char*, BOOL*) {}
void CHtmlView::OnStatusTextChange(const char*) {}
void CHtmlView::OnProgressChange(long, long) {}
void CHtmlView::OnCommandStateChange(long, BOOL) {}
void CHtmlView::OnDownloadBegin() {}
void CHtmlView::OnDownloadComplete() {}
void CHtmlView::OnTitleChange(const char*) {}
void CHtmlView::OnPropertyChange(const char*) {}
void CHtmlView::OnNewWindow2(LPDISPATCH*, BOOL*) {}
void CHtmlView::OnDocumentComplete(const char*) {}
void CHtmlView::OnQuit() {}
void CHtmlView::OnVisible(BOOL) {}
void CHtmlView::OnToolBar(BOOL) {}
void CHtmlView::OnMenuBar(BOOL) {}
void CHtmlView::OnStatusBar(BOOL) {}
void CHtmlView::OnFullScreen(BOOL) {}
void CHtmlView::OnTheaterMode(BOOL) {}

void CHtmlView::OnNavigateError(const char*, const char*, DWORD, BOOL* cancel) {
    // The default clears cancel, so the browser goes on to its own error page.
    if (cancel) *cancel = FALSE;
}

// ---------------------------------------------------------------- window

BOOL CHtmlView::CreateControlSite(COleControlSite** site) {
    *site = new COleControlSite(this);
    // The new site arrives with its starting reference, which ReleaseBrowser later gives up.
    return TRUE;
}

void CHtmlView::OnBrowserUnavailable(HRESULT) {}

BOOL CHtmlView::PreTranslateMessage(MSG* msg) {
    // Keystrokes for the view or any window inside it go to the browser first, so its shortcuts
    // work. S_OK means the browser consumed the key.
    if (m_browser && msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST &&
        (msg->hwnd == m_hWnd || ::IsChild(m_hWnd, msg->hwnd))) {
        if (IOleInPlaceActiveObject* active = Query<IOleInPlaceActiveObject>(m_browser, IID_IOleInPlaceActiveObject)) {
            HRESULT translated = active->TranslateAccelerator(msg);
            active->Release();
            if (translated == S_OK) return TRUE;
        }
    }
    return CWnd::PreTranslateMessage(msg);
}

void CHtmlView::OnDestroy() {
    // The browser is released while the window still exists, before MFC destroys the window.
    ReleaseBrowser();
    CWnd::OnDestroy();
}

void CHtmlView::OnSize(UINT type, int width, int height) {
    CWnd::OnSize(type, width, height);
    RECT client = {0, 0, width, height};
    // The browser always fills the whole client area.
    SetBrowserRect(client);
}

void CHtmlView::OnPaint() {
    PAINTSTRUCT paint;
    HDC dc = ::BeginPaint(m_hWnd, &paint);
    // With a browser the control covers the window, so nothing is drawn here.
    if (!m_browser && dc) {
        // The quiet panel: the page's name and address on the window colour.
        RECT client;
        GetClientRect(&client);
        ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_WINDOW));
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, ::GetSysColor(COLOR_GRAYTEXT));
        HGDIOBJ oldFont = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
        CString text = m_panelCaption;
        if (!m_panelUrl.IsEmpty()) {
            if (!text.IsEmpty()) text += "\r\n";
            text += m_panelUrl;
        }
        // The text gets a 24-pixel margin on every side: a 400x300 client area gives a 352x252
        // text area.
        RECT area = client;
        ::InflateRect(&area, -24, -24);
        ::DrawTextA(dc, text, text.GetLength(), &area, DT_LEFT | DT_TOP | DT_WORDBREAK | DT_NOPREFIX);
        ::SelectObject(dc, oldFont);
    }
    ::EndPaint(m_hWnd, &paint);
}
