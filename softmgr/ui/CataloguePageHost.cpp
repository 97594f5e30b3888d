/*
 * Hosts the catalogue's HTML page in a browser view and links the two both ways. CreateHost
 * registers nine methods that page script reaches through the external object, which OnGetExternal
 * hands out only while the page is a file under the Templates folder. OnDocumentComplete hooks a
 * click sink to each new top-level document and routes clicks to OnElementClick until
 * DisconnectClicks detaches it. Script, GetFunctionId and CallFunction let the host call the
 * page's script functions by name.
 */
#include "CataloguePageHost.h"

#include <mshtml.h>
#include <mshtmdid.h>

#include "PathFunctions.h"
#include "SkinEngine.h"
#include "SoftwareListManager.h"
#include "SoftwareManagerCore.h"
#include "fw/MessageBox.h"
#include "fw/String.h"

namespace {

// Without a core the prefix is empty, which leaves the relative path "Templates\".
std::string TemplatesFolder() {
    CSoftwareManagerCore* core = CSoftwareManagerCore::GetInstance(0);
    return (core ? core->ProgramFolder() : std::string()) + "Templates\\";
}

std::string Lower(const std::string& text) {
    CString lower(text.c_str());
    lower.MakeLower();
    return lower.GetString();
}

// HTMLDocumentEvents2, the document's event interface (not in every SDK's uuid library).
const IID kHtmlDocumentEvents2 = {0x3050f613, 0x98b5, 0x11cf, {0xbb, 0x82, 0x00, 0xaa, 0x00, 0xbd, 0xce, 0x0b}};

// The id of an element, "" when it has none.
std::string ElementId(IHTMLElement* element) {
    BSTR id = nullptr;
    std::string text;
    if (SUCCEEDED(element->get_id(&id)) && id) text = CString(id).GetString();
    // The string is freed whether or not get_id succeeded; SysFreeString accepts null.
    SysFreeString(id);
    return text;
}

}  // namespace

// The document's HTMLDocumentEvents2 sink: a click goes to the host's event map by the id of the
// clicked element or of the nearest element around it that the map names.
class CClickSink final : public IDispatch {
public:
    // The count starts at 1, and that reference belongs to the host, which drops it in
    // DisconnectClicks.
    explicit CClickSink(CDHTMLDialogDlg* host) : m_references(1), m_host(host) {}
    // Clearing the host means any event the document still delivers finds no host and is ignored.
    void Detach() { m_host = nullptr; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        // Answering the events interface id is what lets the connection point accept this sink.
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == kHtmlDocumentEvents2) {
            *object = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&m_references); }
    ULONG STDMETHODCALLTYPE Release() override {
        LONG left = InterlockedDecrement(&m_references);
        if (left == 0) delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (count) *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                                     UINT*) override {
        if (id != DISPID_HTMLDOCUMENTEVENTS2_ONCLICK || !m_host || !params || params->cArgs < 1) return S_OK;
        const VARIANT& argument = params->rgvarg[0];
        if (argument.vt != VT_DISPATCH || !argument.pdispVal) return S_OK;
        IHTMLEventObj* event = nullptr;
        if (FAILED(argument.pdispVal->QueryInterface(IID_IHTMLEventObj, reinterpret_cast<void**>(&event))) || !event)
            return S_OK;
        IHTMLElement* element = nullptr;
        event->get_srcElement(&element);
        event->Release();
        bool handled = false;
        // The walk goes from the clicked element outward, one parent per step and at most 64
        // steps, stopping at the first id the host handles. A click on a span without an id inside
        // the element "ButtonOK" yields "" first, then "ButtonOK". Each element is released once
        // its parent has been taken.
        for (int depth = 0; element && !handled && depth < 64; ++depth) {
            handled = m_host->OnElementClick(ElementId(element));
            IHTMLElement* parent = nullptr;
            element->get_parentElement(&parent);
            element->Release();
            element = parent;
        }
        if (element) element->Release();
        if (result) {
            VariantInit(result);
            result->vt = VT_BOOL;
            result->boolVal = VARIANT_TRUE;   // the page's own handling goes on
        }
        return S_OK;
    }

private:
    // The destructor is private, so the object is destroyed only through Release.
    ~CClickSink() = default;
    LONG m_references;
    CDHTMLDialogDlg* m_host;
};

bool IsOwnLocalPage(const std::string& url, const std::string& folder) {
    std::string path = url;
    const std::string scheme = "file:///";
    if (Lower(path.substr(0, scheme.size())) == scheme) path = path.substr(scheme.size());
    else if (Lower(path.substr(0, 7)) == "file://") return false;   // a file on another machine
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    // A query or fragment is not part of the file.
    size_t cut = path.find_first_of("?#");
    if (cut != std::string::npos) path.resize(cut);
    // A path containing ".." or any percent escape is refused before the prefix test.
    if (path.find("..") != std::string::npos || path.find('%') != std::string::npos) return false;
    const std::string own = Lower(folder);
    // The path must be strictly longer, so the folder's own address does not count as a page.
    return path.size() > own.size() && Lower(path.substr(0, own.size())) == own;
}

CDHTMLDialogDlg::CDHTMLDialogDlg(int mode) : m_mode(mode) {}

CDHTMLDialogDlg::~CDHTMLDialogDlg() {
    DisconnectClicks();
    // The catalogue's page pointer is cleared only when it still points here, so a page set later
    // is kept.
    if (CSoftwareManagerCore* core = CSoftwareManagerCore::GetInstance(0)) {
        if (core->GetSoftwareList()->GetPage() == this) core->GetSoftwareList()->SetPage(nullptr);
    }
}

BOOL CDHTMLDialogDlg::CreateHost(CWnd* parent, const RECT& rect) {
    EnableAutomation();
    if (!Create(nullptr, "", WS_CHILD, rect, parent, 142)) return FALSE;
    SkinSE_SubclassWindow(m_hWnd, "dlg.webitem");
    // m_methods owns the methods object, and the lambdas below hold its raw pointer, which stays
    // valid only while m_methods keeps it.
    m_methods.reset(new CCataloguePageMethods(this, parent ? parent->m_hWnd : nullptr));
    CCataloguePageMethods* methods = m_methods.get();
    CDispatchMap* map = GetDispatchMap();
    // Dispatch ids 1 to 9, in this order.
    map->AddMethod({"ShowSoftList", {}, false, [methods](const FwDispatchArgs&) { methods->ShowSoftList(); return CString(); }});
    map->AddMethod({"SetDownTask", {FW_ARG_I4, FW_ARG_I4}, false, [methods](const FwDispatchArgs& a) {
                        methods->SetDownTask(a.Int(0), a.Int(1));
                        return CString();
                    }});
    map->AddMethod({"HtmlInit", {}, false, [methods](const FwDispatchArgs&) { methods->HtmlInit(); return CString(); }});
    map->AddMethod({"ShowParent", {FW_ARG_I4}, false, [methods](const FwDispatchArgs& a) {
                        methods->ShowParent(a.Int(0));
                        return CString();
                    }});
    map->AddMethod({"GetCurrentDirection", {}, false, [methods](const FwDispatchArgs&) { methods->GetCurrentDirection(); return CString(); }});
    map->AddMethod({"SetCurrentDirection", {}, false, [methods](const FwDispatchArgs&) { methods->SetCurrentDirection(); return CString(); }});
    map->AddMethod({"BtnOk", {FW_ARG_TEXT}, false, [methods](const FwDispatchArgs& a) {
                        methods->BtnOk(a.Text(0));
                        return CString();
                    }});
    map->AddMethod({"BtnCancel", {}, false, [methods](const FwDispatchArgs&) { methods->BtnCancel(); return CString(); }});
    map->AddMethod({"ShowWindowAndLocateSoft", {FW_ARG_I4}, false, [methods](const FwDispatchArgs& a) {
                        methods->ShowWindowAndLocateSoft(a.Int(0));
                        return CString();
                    }});
    return TRUE;
}

bool CDHTMLDialogDlg::OnElementClick(const std::string& elementId) {
    // Returning true ends the click sink's parent walk; false lets it try the next element
    // outward.
    if (elementId == "ButtonOK") {
        FwMessageBox(m_hWnd, "Test success!", nullptr, MB_OK);
        OnOK();
        return true;
    }
    if (elementId == "ButtonCancel") {
        OnCancel();
        return true;
    }
    return false;
}

void CDHTMLDialogDlg::OnDocumentComplete(const char*) {
    // Frames fire their own completions; only the top-level document gets a sink.
    if (!IsTopLevelEvent()) return;
    // The old sink is dropped first, because the new document replaces the one it was advised on.
    DisconnectClicks();
    IDispatch* document = GetHtmlDocument();
    if (!document) return;
    IConnectionPointContainer* container = nullptr;
    if (SUCCEEDED(document->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container))) && container) {
        IConnectionPoint* point = nullptr;
        if (SUCCEEDED(container->FindConnectionPoint(kHtmlDocumentEvents2, &point)) && point) {
            CClickSink* sink = new CClickSink(this);
            DWORD cookie = 0;
            // On success the host keeps the sink's first reference and the point's reference from
            // FindConnectionPoint; on failure both are released here.
            if (SUCCEEDED(point->Advise(sink, &cookie))) {
                m_clicks = sink;
                m_clickPoint = point;
                m_clickCookie = cookie;
            } else {
                sink->Release();
                point->Release();
            }
        }
        container->Release();
    }
    document->Release();
}

void CDHTMLDialogDlg::OnDestroy() {
    // The sink is disconnected before the base class tears the view down, while the document can
    // still take the Unadvise.
    DisconnectClicks();
    CHtmlView::OnDestroy();
}

// This can be called any number of times, because every field ends null or zero.
void CDHTMLDialogDlg::DisconnectClicks() {
    if (m_clickPoint) {
        // Unadvise comes first so the document gives up its own reference to the sink before the
        // host drops its reference.
        m_clickPoint->Unadvise(m_clickCookie);
        m_clickPoint->Release();
    }
    m_clickPoint = nullptr;
    m_clickCookie = 0;
    if (m_clicks) {
        m_clicks->Detach();
        m_clicks->Release();
    }
    m_clicks = nullptr;
}

// The page name is appended to the Templates folder, the same prefix that OnGetExternal checks.
void CDHTMLDialogDlg::ShowTemplate(const char* page) { Navigate2((TemplatesFolder() + page).c_str()); }

HRESULT CDHTMLDialogDlg::OnGetExternal(LPDISPATCH* external) {
    if (!external) return E_POINTER;
    *external = nullptr;
    // Only the manager's own pages may call into it.
    if (!IsOwnLocalPage(GetLocationURL().GetString(), TemplatesFolder())) return S_FALSE;
    *external = GetIDispatch(TRUE);
    return *external ? S_OK : S_FALSE;
}

HRESULT CDHTMLDialogDlg::OnGetHostInfo(DOCHOSTUIINFO* info) {
    if (!info) return E_POINTER;
    info->cbSize = sizeof(DOCHOSTUIINFO);
    info->dwFlags = 0x84;   // no 3-D border, flat scroll bars
    info->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
    return S_OK;
}

// The script object comes back with a reference the caller must release. It is null when there is
// no document, no IHTMLDocument, or get_Script fails.
IDispatch* CDHTMLDialogDlg::Script() {
    IDispatch* document = GetHtmlDocument();
    if (!document) return nullptr;
    IHTMLDocument* html = nullptr;
    IDispatch* script = nullptr;
    if (SUCCEEDED(document->QueryInterface(IID_IHTMLDocument, reinterpret_cast<void**>(&html))) && html) {
        if (FAILED(html->get_Script(&script))) script = nullptr;
        html->Release();
    }
    document->Release();
    return script;
}

bool CDHTMLDialogDlg::HasScript() {
    // This only tests whether a script is present; the reference is released at once.
    IDispatch* script = Script();
    if (script) script->Release();
    return script != nullptr;
}

// The id belongs to the current document's script; E_FAIL when there is none.
HRESULT CDHTMLDialogDlg::GetFunctionId(const std::wstring& name, DISPID* id) {
    IDispatch* script = Script();
    if (!script) return E_FAIL;
    LPOLESTR names[1] = {const_cast<LPOLESTR>(name.c_str())};
    HRESULT hr = script->GetIDsOfNames(IID_NULL, names, 1, LOCALE_SYSTEM_DEFAULT, id);
    script->Release();
    return hr;
}

HRESULT CDHTMLDialogDlg::CallFunction(DISPID id, const std::vector<std::wstring>& arguments, std::wstring* result) {
    IDispatch* script = Script();
    if (!script) return E_FAIL;
    // Invoke takes the arguments last first.
    std::vector<VARIANT> values(arguments.size());
    for (size_t i = 0; i < arguments.size(); ++i) {
        VARIANT& value = values[arguments.size() - 1 - i];
        VariantInit(&value);
        value.vt = VT_BSTR;
        value.bstrVal = SysAllocString(arguments[i].c_str());
    }
    DISPPARAMS params = {values.empty() ? nullptr : values.data(), nullptr, static_cast<UINT>(values.size()), 0};
    VARIANT answer;
    VariantInit(&answer);
    HRESULT hr = script->Invoke(id, IID_NULL, LOCALE_SYSTEM_DEFAULT, DISPATCH_METHOD, &params, &answer, nullptr, nullptr);
    if (SUCCEEDED(hr) && result) {
        VARIANT text;
        VariantInit(&text);
        // The answer is turned into text; when it cannot be, *result keeps whatever it held.
        if (SUCCEEDED(VariantChangeType(&text, &answer, 0, VT_BSTR)) && text.bstrVal) *result = text.bstrVal;
        VariantClear(&text);
    }
    VariantClear(&answer);
    for (VARIANT& value : values) VariantClear(&value);
    script->Release();
    return hr;
}
