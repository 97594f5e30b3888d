// The container side of a hosted browser. Host-UI questions go to the view; the frame the browser
// asks for in GetWindowContext is a small object of its own, since IOleInPlaceFrame and
// IDocHostUIHandler both have an EnableModeless that must answer differently.
#include <exception>

#include "fw/HtmlView.h"

namespace {

// Runs a call into the view so that nothing thrown there reaches the browser.
template <class Call>
HRESULT Guarded(HRESULT failure, Call call) {
    // An exception is reported and turned into the caller's chosen failure value, so it never
    // unwinds into the browser's COM call.
    try {
        return call();
    } catch (const std::exception& e) {
        FwReportException("browser site", e.what());
    } catch (...) {
        FwReportException("browser site", nullptr);
    }
    return failure;
}

}  // namespace

class COleControlSite::Frame final : public IOleInPlaceFrame {
public:
    // The frame keeps only a back pointer to its site and has no count of its own.
    explicit Frame(COleControlSite* site) : m_site(site) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IOleWindow || iid == IID_IOleInPlaceUIWindow ||
            iid == IID_IOleInPlaceFrame) {
            *object = static_cast<IOleInPlaceFrame*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // The frame lives and dies with its site.
    ULONG STDMETHODCALLTYPE AddRef() override { return m_site->AddRef(); }
    // A reference on the frame is a reference on the site, so a frame pointer the browser holds
    // keeps the whole site alive.
    ULONG STDMETHODCALLTYPE Release() override { return m_site->Release(); }
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override { return m_site->GetWindow(window); }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(WINBOOL) override { return E_NOTIMPL; }
    // No toolbar space is offered to the browser.
    HRESULT STDMETHODCALLTYPE GetBorder(LPRECT) override { return INPLACE_E_NOTOOLSPACE; }
    HRESULT STDMETHODCALLTYPE RequestBorderSpace(LPCBORDERWIDTHS) override { return INPLACE_E_NOTOOLSPACE; }
    HRESULT STDMETHODCALLTYPE SetBorderSpace(LPCBORDERWIDTHS) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE RemoveMenus(HMENU) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetStatusText(LPCOLESTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE EnableModeless(WINBOOL) override { return S_OK; }
    // The frame consumes no keys. The browser sees keystrokes through the view's
    // PreTranslateMessage instead.
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }

private:
    COleControlSite* m_site;
};

// The creator owns the first reference, and the site owns its frame outright.
COleControlSite::COleControlSite(CHtmlView* view) : m_references(1), m_view(view), m_frame(new Frame(this)) {}

// Frame references count on the site, so this runs only after the site and all frame pointers have
// been released.
COleControlSite::~COleControlSite() { delete m_frame; }

HRESULT COleControlSite::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    // Each interface is handed out through its own base class, so the pointer matches the vtable
    // asked for. IOleWindow comes through IOleInPlaceSite.
    if (iid == IID_IUnknown || iid == IID_IOleClientSite)
        *object = static_cast<IOleClientSite*>(this);
    else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceSite)
        *object = static_cast<IOleInPlaceSite*>(this);
    else if (iid == IID_IDocHostUIHandler)
        *object = static_cast<IDocHostUIHandler*>(this);
    else if (iid == __uuidof(IDocHostShowUI))
        *object = static_cast<IDocHostShowUI*>(this);
    else {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // One AddRef covers every interface, since they all share m_references.
    AddRef();
    return S_OK;
}

ULONG COleControlSite::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&m_references)); }

ULONG COleControlSite::Release() {
    LONG left = InterlockedDecrement(&m_references);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
}

// ---------------------------------------------------------------- client site

HRESULT COleControlSite::SaveObject() { return E_NOTIMPL; }

HRESULT COleControlSite::GetMoniker(DWORD, DWORD, IMoniker** moniker) {
    if (moniker) *moniker = nullptr;
    return E_NOTIMPL;
}

HRESULT COleControlSite::GetContainer(IOleContainer** container) {
    if (container) *container = nullptr;
    return E_NOINTERFACE;
}

HRESULT COleControlSite::ShowObject() { return S_OK; }
HRESULT COleControlSite::OnShowWindow(WINBOOL) { return S_OK; }
HRESULT COleControlSite::RequestNewObjectLayout() { return E_NOTIMPL; }

// ---------------------------------------------------------------- in-place site

HRESULT COleControlSite::GetWindow(HWND* window) {
    if (!window) return E_POINTER;
    *window = m_view ? m_view->GetSafeHwnd() : nullptr;
    // Fails when the view is gone or has no window yet.
    return *window ? S_OK : E_FAIL;
}

HRESULT COleControlSite::ContextSensitiveHelp(WINBOOL) { return E_NOTIMPL; }
// S_FALSE refuses in-place activation once there is no view.
HRESULT COleControlSite::CanInPlaceActivate() { return m_view ? S_OK : S_FALSE; }
HRESULT COleControlSite::OnInPlaceActivate() { return S_OK; }
HRESULT COleControlSite::OnUIActivate() { return S_OK; }

HRESULT COleControlSite::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, LPRECT position,
                                          LPRECT clip, LPOLEINPLACEFRAMEINFO info) {
    // All five out parameters are required.
    if (!frame || !document || !position || !clip || !info) return E_POINTER;
    *frame = m_frame;
    // The caller gets its own reference, which counts on the site.
    m_frame->AddRef();
    *document = nullptr;
    HWND window = m_view ? m_view->GetSafeHwnd() : nullptr;
    // No document window is offered. Position and clip are the whole client area, or empty when
    // there is no window.
    RECT client = {0, 0, 0, 0};
    if (window) ::GetClientRect(window, &client);
    *position = client;
    *clip = client;
    info->fMDIApp = FALSE;
    info->hwndFrame = window;
    // No accelerator table is shared; keys reach the browser through the view's
    // PreTranslateMessage.
    info->haccel = nullptr;
    info->cAccelEntries = 0;
    return S_OK;
}

HRESULT COleControlSite::Scroll(SIZE) { return S_FALSE; }
HRESULT COleControlSite::OnUIDeactivate(WINBOOL) { return S_OK; }
HRESULT COleControlSite::OnInPlaceDeactivate() { return S_OK; }
HRESULT COleControlSite::DiscardUndoState() { return S_OK; }
HRESULT COleControlSite::DeactivateAndUndo() { return S_OK; }

HRESULT COleControlSite::OnPosRectChange(LPCRECT position) {
    // A size the browser asks for is applied straight back to it through the view.
    if (m_view && position) m_view->SetBrowserRect(*position);
    return S_OK;
}

// ---------------------------------------------------------------- host UI: to the view

HRESULT COleControlSite::ShowContextMenu(DWORD id, POINT* point, IUnknown* commandTarget, IDispatch* object) {
    // Each host-UI call below checks for the view, then runs the view's virtual inside Guarded.
    // The failure value is used both when there is no view and when the virtual throws.
    if (!m_view) return E_FAIL;
    return Guarded(E_FAIL, [&] { return m_view->OnShowContextMenu(id, point, commandTarget, object); });
}

HRESULT COleControlSite::GetHostInfo(DOCHOSTUIINFO* info) {
    if (!m_view) return E_FAIL;
    // The view's flags reach the browser here, by default just the removal of the 3D border.
    return Guarded(E_FAIL, [&] { return m_view->OnGetHostInfo(info); });
}

HRESULT COleControlSite::ShowUI(DWORD id, IOleInPlaceActiveObject* activeObject, IOleCommandTarget* commandTarget,
                                IOleInPlaceFrame* frame, IOleInPlaceUIWindow* document) {
    if (!m_view) return E_FAIL;
    return Guarded(E_FAIL, [&] { return m_view->OnShowUI(id, activeObject, commandTarget, frame, document); });
}

HRESULT COleControlSite::HideUI() {
    if (!m_view) return E_FAIL;
    return Guarded(E_FAIL, [&] { return m_view->OnHideUI(); });
}

HRESULT COleControlSite::UpdateUI() {
    if (!m_view) return E_FAIL;
    return Guarded(E_FAIL, [&] { return m_view->OnUpdateUI(); });
}

HRESULT COleControlSite::EnableModeless(WINBOOL enable) {
    if (!m_view) return E_FAIL;
    return Guarded(E_FAIL, [&] { return m_view->OnEnableModeless(enable); });
}

HRESULT COleControlSite::OnDocWindowActivate(WINBOOL activate) {
    if (!m_view) return E_FAIL;
    return Guarded(E_FAIL, [&] { return m_view->OnDocWindowActivate(activate); });
}

HRESULT COleControlSite::OnFrameWindowActivate(WINBOOL activate) {
    if (!m_view) return E_FAIL;
    return Guarded(E_FAIL, [&] { return m_view->OnFrameWindowActivate(activate); });
}

HRESULT COleControlSite::ResizeBorder(LPCRECT border, IOleInPlaceUIWindow* uiWindow, WINBOOL frameWindow) {
    if (!m_view) return E_FAIL;
    return Guarded(E_FAIL, [&] { return m_view->OnResizeBorder(border, uiWindow, frameWindow); });
}

HRESULT COleControlSite::TranslateAccelerator(LPMSG message, const GUID* commandGroup, DWORD commandId) {
    if (!m_view) return E_FAIL;
    return Guarded(E_FAIL, [&] { return m_view->OnTranslateAccelerator(message, commandGroup, commandId); });
}

HRESULT COleControlSite::GetOptionKeyPath(LPOLESTR* key, DWORD reserved) {
    if (!m_view) return E_FAIL;
    return Guarded(E_FAIL, [&] { return m_view->OnGetOptionKeyPath(key, reserved); });
}

HRESULT COleControlSite::GetDropTarget(IDropTarget* dropTarget, IDropTarget** replacement) {
    if (!m_view) return E_FAIL;
    return Guarded(E_FAIL, [&] { return m_view->OnGetDropTarget(dropTarget, replacement); });
}

HRESULT COleControlSite::GetExternal(IDispatch** external) {
    if (!m_view) return E_FAIL;
    // The view decides what script sees as its external object, and the default gives none.
    return Guarded(E_FAIL, [&] { return m_view->OnGetExternal(external); });
}

HRESULT COleControlSite::TranslateUrl(DWORD translate, LPWSTR urlIn, LPWSTR* urlOut) {
    if (!m_view) return E_FAIL;
    // The view may rewrite a URL before the browser uses it, and the default leaves it unchanged.
    return Guarded(E_FAIL, [&] { return m_view->OnTranslateUrl(translate, urlIn, urlOut); });
}

HRESULT COleControlSite::FilterDataObject(IDataObject* object, IDataObject** replacement) {
    if (!m_view) return E_FAIL;
    return Guarded(E_FAIL, [&] { return m_view->OnFilterDataObject(object, replacement); });
}

HRESULT COleControlSite::ShowMessage(HWND window, LPOLESTR text, LPOLESTR caption, DWORD type, LPOLESTR helpFile,
                                     DWORD helpContext, LRESULT* result) {
    // ShowMessage and ShowHelp fall back to S_FALSE instead of E_FAIL, which lets the browser show
    // its own message box or help.
    if (!m_view) return S_FALSE;
    return Guarded(S_FALSE, [&] {
        return m_view->OnShowMessage(window, text, caption, type, helpFile, helpContext, result);
    });
}

HRESULT COleControlSite::ShowHelp(HWND window, LPOLESTR helpFile, UINT command, DWORD data, POINT mouse,
                                  IDispatch* objectHit) {
    if (!m_view) return S_FALSE;
    return Guarded(S_FALSE, [&] { return m_view->OnShowHelp(window, helpFile, command, data, mouse, objectHit); });
}
