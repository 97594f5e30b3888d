/*
 * Builds the shell's browser view on the framework's CHtmlView. Host-UI calls go first to an
 * installed IWebUIHandler and fall back to the framework depending on that handler's HRESULT.
 * Browser events go to an installed IWebEvent instead of the framework. Debug switches are fetched
 * from the MIVDebugConfig host object on every call. Trust comes from CWebTrust: bridge methods
 * and window.external check the current location on every use, and Navigate adds the run's header
 * and cookies only for firm addresses.
 */
#include "WebControl.h"

#include <docobj.h>
#include <mshtmhst.h>

#include "HostBinding.h"
#include "LogClient.h"
#include "ScriptErrors.h"
#include "WebAddress.h"
#include "WebRequestHeaders.h"
#include "WebSafeMon.h"
#include "shell/IMIVDebugConfig.h"

namespace {

// Nothing is cached: each call looks the object up by name, so changes are picked up at once.
IMIVDebugConfig* DebugConfig() { return static_cast<IMIVDebugConfig*>(HostGetObject("MIVDebugConfig", "")); }

// A debug switch that permits something: a missing configuration object permits it.
bool Permitted(BOOL (IMIVDebugConfig::*getter)()) {
    IMIVDebugConfig* config = DebugConfig();
    return !config || (config->*getter)() != 0;
}

// The script-error catcher: only a present configuration object switches silencing on.
bool CatcherOn() {
    IMIVDebugConfig* config = DebugConfig();
    return config && config->GetEnableBrowserJSErrorCatcher() != 0;
}

// OnExec compares the incoming command group against this value; any other group is answered with
// OLECMDERR_E_UNKNOWNGROUP.
const GUID kDocHostCommandHandler = {0xf38bc242, 0xb950, 0x11d1, {0x89, 0x18, 0x00, 0xc0, 0x4f, 0xc2, 0xc8, 0x36}};

}  // namespace

// Null delegates send every host-UI call and event to the framework until a setter installs one.
CWebControl::CWebControl() : m_flags(0), m_eventSink(nullptr), m_showUIHandler(nullptr), m_uiHandler(nullptr) {
    EnableAutomation();
}

CWebControl::~CWebControl() = default;

BOOL CWebControl::CreateBrowser(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    BOOL created = Create(nullptr, nullptr, style, rect, parent, id);
    // Silent mode is set only when creation succeeded and a browser exists; the creation result is
    // returned either way.
    if (created && GetBrowser() && CatcherOn()) GetBrowser()->put_Silent(VARIANT_TRUE);
    return created;
}

void CWebControl::OnBrowserUnavailable(HRESULT error) {
    LogLine(LOG_ERROR, __LINE__, "CWebControl::CreateBrowser", "浏览器控件无法创建(0x%08lX)，页面区域只显示页面名称和地址",
            static_cast<unsigned long>(error));
}

BOOL CWebControl::IsBridgeTrusted() const {
    // Judged on the location shown now, not the one first navigated to, so a page that has moved
    // elsewhere loses the bridge.
    CString location = GetLocationURL();
    return CWebTrust::GetInstance().IsBridgeUrl(location);
}

void CWebControl::AddBridgeMethod(FwDispatchMethod method) {
    CDispatchMap* map = GetDispatchMap();
    // Without a dispatch map the method is dropped without notice.
    if (!map) return;
    // The call and name are copied into the wrapper because method.call is replaced below and
    // method is then moved into the map.
    std::function<CString(const FwDispatchArgs&)> call = method.call;
    CString name = method.name;
    method.call = [this, call, name](const FwDispatchArgs& args) -> CString {
        // Trust is checked on each call, not when the method is added. An untrusted call returns
        // an empty string and is logged without query or fragment.
        if (!IsBridgeTrusted()) {
            LogLine(LOG_ERROR, __LINE__, "CWebControl::AddBridgeMethod", "页面[%s]不可信，拒绝调用%s",
                    LoggableUrl(GetLocationURL()).GetString(), name.GetString());
            return CString();
        }
        // A method added without a call answers with an empty string.
        return call ? call(args) : CString();
    };
    map->AddMethod(std::move(method));
}

// ---------------------------------------------------------------- host UI

HRESULT CWebControl::OnShowContextMenu(DWORD id, LPPOINT point, LPUNKNOWN commandTarget, LPDISPATCH object) {
    // A success code from the handler (S_OK or S_FALSE) is final; a failure, or E_FAIL when no
    // handler is set, falls through to the framework.
    HRESULT result = m_uiHandler ? m_uiHandler->OnShowContextMenu(id, point, commandTarget, object) : E_FAIL;
    if (result >= 0) return result;
    // S_OK tells the browser the menu was handled, so with the switch off no menu appears.
    if (!Permitted(&IMIVDebugConfig::GetEnableBrowserContextMenu)) return S_OK;
    return CHtmlView::OnShowContextMenu(id, point, commandTarget, object);
}

HRESULT CWebControl::OnGetExternal(LPDISPATCH* external) {
    HRESULT result = m_uiHandler ? m_uiHandler->OnGetExternal(external) : E_FAIL;
    if (result >= 0) return result;
    // window.external is this control's dispatch only when the flag is set, an out pointer was
    // given and a dispatch exists.
    if ((m_flags & WCF_EXTERNAL_DISPATCH) && external && GetIDispatch(FALSE)) {
        // An untrusted page gets the framework's answer instead, and the refusal is logged.
        if (IsBridgeTrusted()) {
            *external = GetIDispatch(TRUE);
            return S_OK;
        }
        LogLine(LOG_ERROR, __LINE__, "CWebControl::OnGetExternal", "页面[%s]不可信，不提供脚本接口",
                LoggableUrl(GetLocationURL()).GetString());
    }
    return CHtmlView::OnGetExternal(external);
}

HRESULT CWebControl::OnGetHostInfo(DOCHOSTUIINFO* info) {
    // With no handler, E_FAIL is a failure code, so the framework's answer is used.
    HRESULT result = m_uiHandler ? m_uiHandler->OnGetHostInfo(info) : E_FAIL;
    return result >= 0 ? result : CHtmlView::OnGetHostInfo(info);
}

HRESULT CWebControl::OnShowUI(DWORD id, LPOLEINPLACEACTIVEOBJECT activeObject, LPOLECOMMANDTARGET commandTarget,
                              LPOLEINPLACEFRAME frame, LPOLEINPLACEUIWINDOW documentWindow) {
    // Here a missing handler counts as S_FALSE, a success code, so without a handler the framework
    // is not asked at all.
    HRESULT result = m_uiHandler ? m_uiHandler->OnShowUI(id, activeObject, commandTarget, frame, documentWindow) : S_FALSE;
    return result >= 0 ? result : CHtmlView::OnShowUI(id, activeObject, commandTarget, frame, documentWindow);
}

HRESULT CWebControl::OnHideUI() {
    HRESULT result = m_uiHandler ? m_uiHandler->OnHideUI() : S_FALSE;
    return result >= 0 ? result : CHtmlView::OnHideUI();
}

HRESULT CWebControl::OnUpdateUI() {
    HRESULT result = m_uiHandler ? m_uiHandler->OnUpdateUI() : S_FALSE;
    return result >= 0 ? result : CHtmlView::OnUpdateUI();
}

HRESULT CWebControl::OnEnableModeless(BOOL enable) {
    HRESULT result = m_uiHandler ? m_uiHandler->OnEnableModeless(enable) : E_FAIL;
    return result >= 0 ? result : CHtmlView::OnEnableModeless(enable);
}

HRESULT CWebControl::OnDocWindowActivate(BOOL activate) {
    HRESULT result = m_uiHandler ? m_uiHandler->OnDocWindowActivate(activate) : E_FAIL;
    return result >= 0 ? result : CHtmlView::OnDocWindowActivate(activate);
}

HRESULT CWebControl::OnFrameWindowActivate(BOOL activate) {
    HRESULT result = m_uiHandler ? m_uiHandler->OnFrameWindowActivate(activate) : E_FAIL;
    return result >= 0 ? result : CHtmlView::OnFrameWindowActivate(activate);
}

HRESULT CWebControl::OnResizeBorder(LPCRECT border, LPOLEINPLACEUIWINDOW uiWindow, BOOL frameWindow) {
    HRESULT result = m_uiHandler ? m_uiHandler->OnResizeBorder(border, uiWindow, frameWindow) : E_FAIL;
    return result >= 0 ? result : CHtmlView::OnResizeBorder(border, uiWindow, frameWindow);
}

HRESULT CWebControl::OnTranslateAccelerator(LPMSG message, const GUID* commandGroup, DWORD commandId) {
    HRESULT result = m_uiHandler ? m_uiHandler->OnTranslateAccelerator(message, commandGroup, commandId) : E_FAIL;
    return result >= 0 ? result : CHtmlView::OnTranslateAccelerator(message, commandGroup, commandId);
}

HRESULT CWebControl::OnGetOptionKeyPath(LPOLESTR* key, DWORD reserved) {
    // As in OnShowUI, no handler yields S_FALSE and the framework is skipped; the same holds for
    // the data-object, URL-translation and drop-target hooks below.
    HRESULT result = m_uiHandler ? m_uiHandler->OnGetOptionKeyPath(key, reserved) : S_FALSE;
    return result >= 0 ? result : CHtmlView::OnGetOptionKeyPath(key, reserved);
}

HRESULT CWebControl::OnFilterDataObject(LPDATAOBJECT object, LPDATAOBJECT* replacement) {
    HRESULT result = m_uiHandler ? m_uiHandler->OnFilterDataObject(object, replacement) : S_FALSE;
    return result >= 0 ? result : CHtmlView::OnFilterDataObject(object, replacement);
}

HRESULT CWebControl::OnTranslateUrl(DWORD translate, OLECHAR* urlIn, OLECHAR** urlOut) {
    HRESULT result = m_uiHandler ? m_uiHandler->OnTranslateUrl(translate, urlIn, urlOut) : S_FALSE;
    return result >= 0 ? result : CHtmlView::OnTranslateUrl(translate, urlIn, urlOut);
}

HRESULT CWebControl::OnGetDropTarget(LPDROPTARGET dropTarget, LPDROPTARGET* replacement) {
    HRESULT result = m_uiHandler ? m_uiHandler->OnGetDropTarget(dropTarget, replacement) : S_FALSE;
    return result >= 0 ? result : CHtmlView::OnGetDropTarget(dropTarget, replacement);
}

// ---------------------------------------------------------------- events

void CWebControl::InjectOnErrorScript() {
    // The document reference is released after the injector's constructor has run the script; the
    // injector's result is not read.
    IDispatch* document = GetHtmlDocument();
    if (!document) return;
    CJSOnErrorInjector injector(document);
    document->Release();
}

void CWebControl::OnNavigateComplete2(const char* url) {
    // Injection runs before the event is passed on, so the sink or framework already sees a
    // silenced document; either the flag or the catcher switch is enough to trigger it.
    if ((m_flags & WCF_INJECT_ONERROR) || CatcherOn()) InjectOnErrorScript();
    if (m_eventSink)
        m_eventSink->OnNavigateComplete2(url);
    else
        CHtmlView::OnNavigateComplete2(url);
}

void CWebControl::OnBeforeNavigate2(const char* url, DWORD flags, const char* targetFrame,
                                    const std::vector<BYTE>& postedData, const char* headers, BOOL* cancel) {
    if (m_eventSink)
        m_eventSink->OnBeforeNavigate2(url, flags, targetFrame, postedData, headers, cancel);
    else
        CHtmlView::OnBeforeNavigate2(url, flags, targetFrame, postedData, headers, cancel);
}

void CWebControl::OnStatusTextChange(const char* text) {
    if (m_eventSink) m_eventSink->OnStatusTextChange(text); else CHtmlView::OnStatusTextChange(text);
}

void CWebControl::OnProgressChange(long progress, long progressMax) {
    if (m_eventSink) m_eventSink->OnProgressChange(progress, progressMax); else CHtmlView::OnProgressChange(progress, progressMax);
}

void CWebControl::OnCommandStateChange(long command, BOOL enable) {
    if (m_eventSink) m_eventSink->OnCommandStateChange(command, enable); else CHtmlView::OnCommandStateChange(command, enable);
}

void CWebControl::OnDownloadBegin() {
    if (m_eventSink) m_eventSink->OnDownloadBegin(); else CHtmlView::OnDownloadBegin();
}

void CWebControl::OnDownloadComplete() {
    if (m_eventSink) m_eventSink->OnDownloadComplete(); else CHtmlView::OnDownloadComplete();
}

void CWebControl::OnTitleChange(const char* title) {
    if (m_eventSink) m_eventSink->OnTitleChange(title); else CHtmlView::OnTitleChange(title);
}

void CWebControl::OnPropertyChange(const char* property) {
    if (m_eventSink) m_eventSink->OnPropertyChange(property); else CHtmlView::OnPropertyChange(property);
}

void CWebControl::OnNewWindow2(LPDISPATCH* dispatch, BOOL* cancel) {
    if (m_eventSink) m_eventSink->OnNewWindow2(dispatch, cancel); else CHtmlView::OnNewWindow2(dispatch, cancel);
}

void CWebControl::OnDocumentComplete(const char* url) {
    if (m_eventSink) m_eventSink->OnDocumentComplete(url); else CHtmlView::OnDocumentComplete(url);
}

void CWebControl::OnQuit() {
    if (m_eventSink) m_eventSink->OnQuit(); else CHtmlView::OnQuit();
}

void CWebControl::OnVisible(BOOL visible) {
    if (m_eventSink) m_eventSink->OnVisible(visible); else CHtmlView::OnVisible(visible);
}

void CWebControl::OnToolBar(BOOL toolBar) {
    if (m_eventSink) m_eventSink->OnToolBar(toolBar); else CHtmlView::OnToolBar(toolBar);
}

void CWebControl::OnMenuBar(BOOL menuBar) {
    if (m_eventSink) m_eventSink->OnMenuBar(menuBar); else CHtmlView::OnMenuBar(menuBar);
}

void CWebControl::OnStatusBar(BOOL statusBar) {
    if (m_eventSink) m_eventSink->OnStatusBar(statusBar); else CHtmlView::OnStatusBar(statusBar);
}

void CWebControl::OnFullScreen(BOOL fullScreen) {
    if (m_eventSink) m_eventSink->OnFullScreen(fullScreen); else CHtmlView::OnFullScreen(fullScreen);
}

void CWebControl::OnTheaterMode(BOOL theaterMode) {
    if (m_eventSink) m_eventSink->OnTheaterMode(theaterMode); else CHtmlView::OnTheaterMode(theaterMode);
}

void CWebControl::OnNavigateError(const char* url, const char* frame, DWORD statusCode, BOOL* cancel) {
    // An installed sink takes the navigation error entirely; the hook and the framework are not
    // asked.
    if (m_eventSink) {
        m_eventSink->OnNavigateError(url, frame, statusCode, cancel);
        return;
    }
    // A zero answer from the hook means it dealt with the error; no hook or a nonzero answer
    // leaves the error to the framework.
    IWebSafeMon* hook = static_cast<IWebSafeMon*>(HostGetObject("MivWebSafeMon", ""));
    // The error page's own failure is the browser's to show: the hook would send it there again.
    if (!hook || CWebSafeMon::IsErrorPage(url) || hook->OnNavigateError(statusCode, this, cancel) != 0)
        CHtmlView::OnNavigateError(url, frame, statusCode, cancel);
}

// ---------------------------------------------------------------- show UI, commands

HRESULT CWebControl::OnShowMessage(HWND window, LPOLESTR text, LPOLESTR caption, DWORD type, LPOLESTR helpFile,
                                   DWORD helpContext, LRESULT* result) {
    // A show-UI handler answers first. Without one, S_OK with the message switch at 0 tells the
    // browser the box was shown, so none appears, and S_FALSE lets the browser show it.
    if (m_showUIHandler) return m_showUIHandler->ShowMessage(window, text, caption, type, helpFile, helpContext, result);
    IMIVDebugConfig* config = DebugConfig();
    if (config && config->GetEnableBrowserShowMessage() == 0) return S_OK;
    return S_FALSE;
}

HRESULT CWebControl::OnShowHelp(HWND window, LPOLESTR helpFile, UINT command, DWORD data, POINT mouse,
                                IDispatch* objectHit) {
    if (m_showUIHandler) return m_showUIHandler->ShowHelp(window, helpFile, command, data, mouse, objectHit);
    return S_FALSE;
}

HRESULT CWebControl::OnExec(const GUID* group, DWORD command, DWORD, VARIANT* input, VARIANT* output) {
    // Only OLECMDID_SHOWSCRIPTERROR in the document host group is handled; anything else gets the
    // standard unknown or unsupported code.
    if (!group || *group != kDocHostCommandHandler) return OLECMDERR_E_UNKNOWNGROUP;
    if (command != OLECMDID_SHOWSCRIPTERROR) return OLECMDERR_E_NOTSUPPORTED;
    IMIVDebugConfig* config = DebugConfig();
    // A switch at 0 returns unsupported and leaves script errors to the browser; unlike CatcherOn,
    // a missing configuration object lets the catcher run.
    if (config && config->GetEnableBrowserJSErrorCatcher() == 0) return OLECMDERR_E_NOTSUPPORTED;
    IUnknown* document = nullptr;
    // punkVal reads either variant type because the union members share storage and IDispatch
    // derives from IUnknown.
    if (input && (input->vt == VT_UNKNOWN || input->vt == VT_DISPATCH)) document = input->punkVal;
    CJSErrorCatcherV2 catcher(document);
    // Without a document the catcher is not run, and its constructed result is returned.
    if (document) catcher.CatchJSError();
    if (output) {
        // The old output value is freed before it is overwritten with a boolean FALSE.
        VariantClear(output);
        output->vt = VT_BOOL;
        output->boolVal = VARIANT_FALSE;
    }
    return catcher.GetResult();
}

void CWebControl::Navigate(const char* url, DWORD flags, const char* targetFrame, const void* postData,
                           DWORD postLength) {
    // This runs before the browser check, so it happens even when no browser exists.
    SetPanelUrl(url);
    IWebBrowser2* browser = GetBrowser();
    if (!browser) return;
    VARIANT flagValue, target, post, headers;
    VariantInit(&flagValue);
    VariantInit(&target);
    VariantInit(&post);
    VariantInit(&headers);
    flagValue.vt = VT_I4;
    flagValue.lVal = static_cast<LONG>(flags);
    target.vt = VT_BSTR;
    target.bstrVal = CString(targetFrame).AllocSysString();
    if (postData) {
        // A postLength of 0 means postData is NUL-terminated text and its strlen is used; binary
        // data must pass its own length.
        DWORD length = postLength ? postLength : static_cast<DWORD>(strlen(static_cast<const char*>(postData)));
        // If the array cannot be made, post stays VT_EMPTY and no body is sent; a zero length
        // gives an empty array with nothing copied.
        if (SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, length)) {
            void* data = nullptr;
            if (length && SUCCEEDED(SafeArrayAccessData(array, &data))) {
                memcpy(data, postData, length);
                SafeArrayUnaccessData(array);
            }
            post.vt = VT_ARRAY | VT_UI1;
            post.parray = array;
        }
    }
    // The run's identifier and the stored cookies go only to the firm's own servers.
    headers.vt = VT_BSTR;
    // IsFirmUrl compares the host only, so any port on a firm host, over http or https, gets the
    // header; cookies are applied before the header text is read.
    if (CWebTrust::GetInstance().IsFirmUrl(url)) {
        CWebRequestHeaders& store = CWebRequestHeaders::GetInstance();
        store.ApplyCookies(url);
        headers.bstrVal = store.GetHeaderText().AllocSysString();
    } else {
        // Other addresses get an empty string, not VT_EMPTY, as their headers.
        headers.bstrVal = CString().AllocSysString();
    }
    BSTR address = CString(url).AllocSysString();
    browser->Navigate(address, &flagValue, &target, &post, &headers);
    SysFreeString(address);
    // VariantClear frees the BSTRs and the SAFEARRAY held in the variants; flagValue holds no
    // resource.
    VariantClear(&target);
    VariantClear(&post);
    VariantClear(&headers);
}

// ---------------------------------------------------------------- window

BOOL CWebControl::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_KEYDOWN) {
        // Returning TRUE swallows the key so the browser never sees it; with no configuration
        // object, F1 and F5 pass through.
        if (msg->wParam == VK_F1 && !Permitted(&IMIVDebugConfig::GetEnableBrowserF1)) return TRUE;
        if (msg->wParam == VK_F5 && !Permitted(&IMIVDebugConfig::GetEnableBrowserF5)) return TRUE;
    }
    return CHtmlView::PreTranslateMessage(msg);
}

// TRUE reports the background as erased without painting it, which leaves the whole area to the
// browser.
BOOL CWebControl::OnEraseBkgnd(CDC*) { return TRUE; }

void CWebControl::OnSize(UINT type, int width, int height) {
    CHtmlView::OnSize(type, width, height);
    if (!GetBrowser()) return;
    // The control's own border lies outside the visible area.
    RECT rect = {0, 0, width, height};
    ::AdjustWindowRectEx(&rect, GetStyle(), FALSE, WS_EX_CLIENTEDGE);
    // The client-edge border is added around the client size. With a 2-pixel edge, 0,0,800,600
    // becomes -2,-2,802,602, so the page content fills exactly width by height.
    SetBrowserRect(rect);
}
