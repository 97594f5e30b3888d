/*
 * Receives the browser's DWebBrowserEvents2 calls through Invoke, unpacks each event's arguments
 * from DISPPARAMS and calls the matching virtual on the CHtmlView it was built with. The anonymous
 * helpers read arguments by position counted from the first, because rgvarg holds them last first.
 * Text and numbers go through VariantChangeType, so any convertible variant is accepted, and one
 * that cannot be converted yields an empty string or zero. Cancel flags are read before the view's
 * handler runs and written back after it, so the handler sees the browser's current value and may
 * change it. Once Detach clears the view, Invoke drops every event.
 */
#include "BrowserEventSink.h"

#include <exdisp.h>
#include <exdispid.h>

#include <exception>
#include <vector>

#include "fw/HtmlView.h"

namespace {

// The event's argument by position from the first, through a by-reference variant.
const VARIANT* Arg(DISPPARAMS* params, UINT index) {
    // Position maps to rgvarg[cArgs - 1 - index]. With 7 arguments, index 0 is rgvarg[6] and index
    // 6 is rgvarg[0]. A missing argument gives null, which the callers below turn into an empty or
    // zero value.
    if (!params || index >= params->cArgs) return nullptr;
    const VARIANT* value = &params->rgvarg[params->cArgs - 1 - index];
    // A variant passed by reference to a variant is followed one level, so callers inspect the
    // value it points at.
    if (value->vt == (VT_BYREF | VT_VARIANT) && value->pvarVal) value = value->pvarVal;
    return value;
}

CString ArgText(DISPPARAMS* params, UINT index) {
    const VARIANT* value = Arg(params, index);
    if (!value) return CString();
    // A null BSTR is read as an empty string.
    if (value->vt == VT_BSTR) return CString(value->bstrVal ? value->bstrVal : L"");
    if (value->vt == (VT_BYREF | VT_BSTR) && value->pbstrVal) return CString(*value->pbstrVal ? *value->pbstrVal : L"");
    VARIANT text;
    VariantInit(&text);
    CString answer;
    // Any other type is converted into a separate variant. A failed conversion leaves the answer
    // empty, and the copy is cleared either way.
    if (SUCCEEDED(VariantChangeType(&text, const_cast<VARIANT*>(value), 0, VT_BSTR)))
        answer = CString(text.bstrVal ? text.bstrVal : L"");
    VariantClear(&text);
    return answer;
}

long ArgLong(DISPPARAMS* params, UINT index) {
    const VARIANT* value = Arg(params, index);
    if (!value) return 0;
    VARIANT number;
    VariantInit(&number);
    long answer = 0;
    // A missing argument or a failed conversion gives 0, which ArgBool reads as FALSE.
    if (SUCCEEDED(VariantChangeType(&number, const_cast<VARIANT*>(value), 0, VT_I4))) answer = number.lVal;
    VariantClear(&number);
    return answer;
}

// Any nonzero number counts as true, so VARIANT_TRUE (-1) and 1 both give TRUE.
BOOL ArgBool(DISPPARAMS* params, UINT index) { return ArgLong(params, index) != 0; }

// The posted bytes of a navigation: a byte array, possibly behind a by-reference variant.
std::vector<BYTE> ArgBytes(DISPPARAMS* params, UINT index) {
    std::vector<BYTE> bytes;
    const VARIANT* value = Arg(params, index);
    // Only a one-dimensional array is copied. Anything else, including a missing argument, gives
    // an empty vector.
    if (!value || !(value->vt & VT_ARRAY)) return bytes;
    SAFEARRAY* array = (value->vt & VT_BYREF) ? (value->pparray ? *value->pparray : nullptr) : value->parray;
    if (!array || SafeArrayGetDim(array) != 1) return bytes;
    // high starts below low, so if the bound queries fail nothing is read. With bounds 0..9 the
    // copy takes 10 bytes.
    LONG low = 0, high = -1;
    SafeArrayGetLBound(array, 1, &low);
    SafeArrayGetUBound(array, 1, &high);
    void* data = nullptr;
    if (high >= low && SUCCEEDED(SafeArrayAccessData(array, &data))) {
        const BYTE* first = static_cast<const BYTE*>(data);
        bytes.assign(first, first + (high - low + 1));
        SafeArrayUnaccessData(array);
    }
    return bytes;
}

// The cancel flag an event hands out: a by-reference boolean.
void SetCancel(DISPPARAMS* params, UINT index, BOOL cancel) {
    if (!params || index >= params->cArgs) return;
    VARIANT* value = &params->rgvarg[params->cArgs - 1 - index];
    // The flag is written only when the slot really is a by-reference boolean. Any other shape is
    // left untouched, so the browser's flag keeps its value.
    if (value->vt == (VT_BYREF | VT_BOOL) && value->pboolVal) *value->pboolVal = cancel ? VARIANT_TRUE : VARIANT_FALSE;
}

BOOL GetCancel(DISPPARAMS* params, UINT index) {
    if (!params || index >= params->cArgs) return FALSE;
    VARIANT* value = &params->rgvarg[params->cArgs - 1 - index];
    // Any value other than VARIANT_FALSE counts as cancel. A missing or differently typed slot
    // reads as not cancelled.
    return value->vt == (VT_BYREF | VT_BOOL) && value->pboolVal && *value->pboolVal != VARIANT_FALSE;
}

bool SameObject(IUnknown* first, IUnknown* second) {
    if (!first || !second) return false;
    IUnknown* a = nullptr;
    IUnknown* b = nullptr;
    // Identity is compared through IUnknown, because two interface pointers to one COM object can
    // differ while their IUnknown is the same.
    first->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&a));
    second->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&b));
    bool same = a && a == b;
    if (a) a->Release();
    if (b) b->Release();
    return same;
}

}  // namespace

// The count starts at 1. The creator holds that reference and gives it up through Release.
CBrowserEventSink::CBrowserEventSink(CHtmlView* view) : m_references(1), m_view(view) {}

HRESULT CBrowserEventSink::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    // The sink also answers for DWebBrowserEvents2, so a connection point that asks for the event
    // interface gets this IDispatch.
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == DIID_DWebBrowserEvents2) {
        *object = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG CBrowserEventSink::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&m_references)); }

ULONG CBrowserEventSink::Release() {
    LONG left = InterlockedDecrement(&m_references);
    // The destructor is private, so reaching zero here is the only way the sink is destroyed.
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
}

HRESULT CBrowserEventSink::GetTypeInfoCount(UINT* count) {
    if (count) *count = 0;
    return S_OK;
}

HRESULT CBrowserEventSink::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    if (info) *info = nullptr;
    return E_NOTIMPL;
}

HRESULT CBrowserEventSink::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }

HRESULT CBrowserEventSink::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) {
    // A detached sink still reports success, so events that arrive after the view lets go end
    // quietly.
    if (!m_view) return S_OK;
    // The extra reference keeps the sink alive through the handler, even if the handler tears down
    // the browser and releases the view's reference.
    AddRef();
    try {
        Dispatch(id, params);
    } catch (const std::exception& e) {
        FwReportException("browser event", e.what());
    } catch (...) {
        FwReportException("browser event", nullptr);
    }
    Release();
    // S_OK is returned for every event, whether it was handled, ignored or threw.
    return S_OK;
}

void CBrowserEventSink::Dispatch(DISPID id, DISPPARAMS* params) {
    // The view is read once, before the handlers run. A handler may Detach the sink mid-event,
    // which is why the reset at the end checks m_view again.
    CHtmlView* view = m_view;
    // Events of a frame name the frame's browser object first; the top-level one names ours.
    const VARIANT* origin = Arg(params, 0);
    BOOL topLevel = TRUE;
    // An event whose first argument is not a dispatch pointer counts as top-level.
    if (origin && origin->vt == VT_DISPATCH) topLevel = SameObject(origin->pdispVal, view->GetBrowser());
    view->SetTopLevelEvent(topLevel);

    switch (id) {
    case DISPID_BEFORENAVIGATE2: {
        // Positions follow the event: 1 URL, 2 flags, 3 target frame, 4 post data, 5 headers, 6
        // cancel.
        BOOL cancel = GetCancel(params, 6);
        view->OnBeforeNavigate2(ArgText(params, 1), static_cast<DWORD>(ArgLong(params, 2)), ArgText(params, 3),
                                ArgBytes(params, 4), ArgText(params, 5), &cancel);
        SetCancel(params, 6, cancel);
        break;
    }
    case DISPID_NAVIGATECOMPLETE2: view->OnNavigateComplete2(ArgText(params, 1)); break;
    case DISPID_DOCUMENTCOMPLETE: view->OnDocumentComplete(ArgText(params, 1)); break;
    case DISPID_NAVIGATEERROR: {
        // Positions: 1 URL, 2 frame, 3 status code, 4 cancel.
        BOOL cancel = GetCancel(params, 4);
        view->OnNavigateError(ArgText(params, 1), ArgText(params, 2), static_cast<DWORD>(ArgLong(params, 3)), &cancel);
        SetCancel(params, 4, cancel);
        break;
    }
    case DISPID_NEWWINDOW2: {
        BOOL cancel = GetCancel(params, 1);
        // Position 0, rgvarg[cArgs - 1], is read directly because the handler needs the
        // by-reference slot itself, which it may fill with a browser object to open the window in.
        IDispatch** target = nullptr;
        if (params && params->cArgs >= 2) {
            VARIANT* value = &params->rgvarg[params->cArgs - 1];
            if (value->vt == (VT_BYREF | VT_DISPATCH)) target = value->ppdispVal;
        }
        // When that slot is missing or of another type, the handler gets a local null slot, and
        // whatever it writes there is dropped.
        IDispatch* none = nullptr;
        view->OnNewWindow2(target ? target : &none, &cancel);
        SetCancel(params, 1, cancel);
        break;
    }
    case DISPID_TITLECHANGE: view->OnTitleChange(ArgText(params, 0)); break;
    case DISPID_STATUSTEXTCHANGE: view->OnStatusTextChange(ArgText(params, 0)); break;
    case DISPID_PROGRESSCHANGE: view->OnProgressChange(ArgLong(params, 0), ArgLong(params, 1)); break;
    case DISPID_COMMANDSTATECHANGE: view->OnCommandStateChange(ArgLong(params, 0), ArgBool(params, 1)); break;
    case DISPID_DOWNLOADBEGIN: view->OnDownloadBegin(); break;
    case DISPID_DOWNLOADCOMPLETE: view->OnDownloadComplete(); break;
    case DISPID_PROPERTYCHANGE: view->OnPropertyChange(ArgText(params, 0)); break;
    case DISPID_ONQUIT: view->OnQuit(); break;
    case DISPID_ONVISIBLE: view->OnVisible(ArgBool(params, 0)); break;
    case DISPID_ONTOOLBAR: view->OnToolBar(ArgBool(params, 0)); break;
    case DISPID_ONMENUBAR: view->OnMenuBar(ArgBool(params, 0)); break;
    case DISPID_ONSTATUSBAR: view->OnStatusBar(ArgBool(params, 0)); break;
    case DISPID_ONFULLSCREEN: view->OnFullScreen(ArgBool(params, 0)); break;
    case DISPID_ONTHEATERMODE: view->OnTheaterMode(ArgBool(params, 0)); break;
    default: break;
    }
    // Resetting to TRUE means calls made outside event handling read as top-level. The reset is
    // skipped if the handler detached the sink.
    if (m_view) m_view->SetTopLevelEvent(TRUE);
}
