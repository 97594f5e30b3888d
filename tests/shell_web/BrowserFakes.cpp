/*
 * Builds the web-test fakes: text and VARIANT converters, a name-to-DISPID table whose calls are
 * recorded as text, and a browser that records navigation calls and raises DWebBrowserEvents2
 * events on the sink connected through Advise. Events are built in parameter order and reversed
 * into DISPPARAMS, which holds arguments last first; CallExternal drives a view's window.external
 * the same way. Reference counts are only counted, never used to delete, so every fake must
 * outlive the code holding it.
 */
#include "BrowserFakes.h"

#include <algorithm>

namespace webtest {

// Uses the ANSI code page; the first call measures including the terminator, so one character
// gives 2 and the string is sized 1. Null, empty text or a failed conversion give an empty string.
std::string Narrow(const wchar_t* text) {
    if (!text) return std::string();
    int size = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(size > 0 ? size - 1 : 0, '\0');
    if (size > 1) WideCharToMultiByte(CP_ACP, 0, text, -1, &out[0], size, nullptr, nullptr);
    return out;
}

// The same two-call sizing as Narrow, from the ANSI code page to UTF-16.
std::wstring Wide(const char* text) {
    int size = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    std::wstring out(size > 0 ? size - 1 : 0, L'\0');
    if (size > 1) MultiByteToWideChar(CP_ACP, 0, text, -1, &out[0], size);
    return out;
}

// The BSTR belongs to the returned VARIANT and is freed with VariantClear, as the event helpers
// below do.
VARIANT Text(const char* text) {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BSTR;
    value.bstrVal = SysAllocString(Wide(text).c_str());
    return value;
}

// Int, Real and Bool hold no allocated memory, so their VARIANTs need no clearing.
VARIANT Int(long value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = value;
    return v;
}

VARIANT Real(double value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_R8;
    v.dblVal = value;
    return v;
}

VARIANT Bool(bool value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BOOL;
    // VARIANT_TRUE is -1, not 1.
    v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    return v;
}

// ---------------------------------------------------------------- named members

void NamedMembers::Set(const std::string& name, Member member) {
    // Replacing in place keeps the member's position, and with it the DISPID (position plus one)
    // Lookup already handed out.
    for (auto& entry : m_members)
        if (entry.first == name) {
            entry.second = member;
            return;
        }
    m_members.push_back({name, member});
}

void NamedMembers::SetRecording(const std::string& name) {
    // Call records every call before running the member, so this member only answers S_OK and
    // leaves result untouched.
    Set(name, [](WORD, const std::vector<std::string>&, VARIANT*) { return S_OK; });
}

void NamedMembers::SetObject(const std::string& name, IDispatch* object) {
    // The object is captured without a reference; each get adds one for the caller. A get with no
    // result slot answers E_POINTER.
    Set(name, [object](WORD, const std::vector<std::string>&, VARIANT* result) {
        if (!result) return E_POINTER;
        VariantInit(result);
        result->vt = VT_DISPATCH;
        result->pdispVal = object;
        object->AddRef();
        return S_OK;
    });
}

// Each name gets its 1-based position, so with members "a" and "b", "b" maps to 2. An unknown name
// gets DISPID_UNKNOWN and makes the whole answer DISP_E_UNKNOWNNAME, while the other names are
// still filled in.
HRESULT NamedMembers::Lookup(LPOLESTR* names, UINT count, DISPID* ids) {
    HRESULT answer = S_OK;
    for (UINT i = 0; i < count; ++i) {
        ids[i] = DISPID_UNKNOWN;
        std::string name = Narrow(names[i]);
        for (size_t m = 0; m < m_members.size(); ++m)
            if (m_members[m].first == name) ids[i] = static_cast<DISPID>(m + 1);
        if (ids[i] == DISPID_UNKNOWN) answer = DISP_E_UNKNOWNNAME;
    }
    return answer;
}

HRESULT NamedMembers::Call(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result) {
    // Rejects any DISPID outside 1..size, DISPID_UNKNOWN included.
    if (id < 1 || id > static_cast<DISPID>(m_members.size())) return DISP_E_MEMBERNOTFOUND;
    std::vector<std::string> args;
    for (UINT i = 0; params && i < params->cArgs; ++i) {
        VARIANT text;
        VariantInit(&text);
        // DISPPARAMS holds arguments last first, so the index runs backwards: for f("x", 2) rgvarg
        // is {2, "x"}, args becomes {"x", "2"} and the record is "f(x,2)". Named arguments are not
        // read.
        VariantChangeType(&text, &params->rgvarg[params->cArgs - 1 - i], 0, VT_BSTR);
        args.push_back(Narrow(text.bstrVal));
        VariantClear(&text);
    }
    std::string record = m_members[id - 1].first + "(";
    for (size_t i = 0; i < args.size(); ++i) record += (i ? "," : "") + args[i];
    calls.push_back(record + ")");
    return m_members[id - 1].second(flags, args, result);
}

FakeDocument::FakeDocument() {
    // Wires the tree a page script walks: document.parentWindow is window, whose execScript is
    // recorded and whose event is the event object.
    SetObject("parentWindow", &window);
    window.SetRecording("execScript");
    window.SetObject("event", &event);
}

// Hands out the member script with an added reference, which only its counter tracks.
HRESULT FakeDocument::get_Script(IDispatch** object) {
    *object = &script;
    script.AddRef();
    return S_OK;
}

// ---------------------------------------------------------------- browser

FakeBrowser::FakeBrowser() = default;
// Drops the sink reference taken in Advise when Unadvise never ran.
FakeBrowser::~FakeBrowser() {
    if (sink) sink->Release();
}

HRESULT FakeBrowser::QueryInterface(REFIID iid, void** object) {
    // Every browser IID maps to the IWebBrowser2 base, which inherits IWebBrowserApp, IWebBrowser
    // and IDispatch, so one pointer serves them all.
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IWebBrowser || iid == IID_IWebBrowserApp ||
        iid == IID_IWebBrowser2)
        *object = static_cast<IWebBrowser2*>(this);
    else if (iid == IID_IConnectionPointContainer)
        *object = static_cast<IConnectionPointContainer*>(this);
    else if (iid == IID_IConnectionPoint)
        *object = static_cast<IConnectionPoint*>(this);
    else {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

namespace {

std::string VariantText(const VARIANT* value) {
    // Null, VT_EMPTY and VT_ERROR (the form of an omitted optional argument) all read as empty.
    if (!value || value->vt == VT_EMPTY || value->vt == VT_ERROR) return std::string();
    // A byte SAFEARRAY (post data) is copied raw; the count is the upper bound plus one, so bounds
    // 0..4 give 5 bytes, and a failed bound lookup leaves -1 and gives none.
    if (value->vt == (VT_ARRAY | VT_UI1)) {
        void* data = nullptr;
        LONG high = -1;
        SafeArrayGetUBound(value->parray, 1, &high);
        SafeArrayAccessData(value->parray, &data);
        std::string bytes(static_cast<const char*>(data), static_cast<size_t>(high + 1));
        SafeArrayUnaccessData(value->parray);
        return bytes;
    }
    VARIANT text;
    VariantInit(&text);
    // Any other type is converted to a BSTR, so flags 0 reads as "0".
    VariantChangeType(&text, const_cast<VARIANT*>(value), 0, VT_BSTR);
    std::string out = Narrow(text.bstrVal);
    VariantClear(&text);
    return out;
}

}  // namespace

HRESULT FakeBrowser::Navigate(BSTR url, VARIANT* flags, VARIANT* target, VARIANT* post, VARIANT* headers) {
    // Fields are joined with | so a test can compare the whole request as one string; an omitted
    // argument leaves its field empty.
    calls.push_back("Navigate(" + Narrow(url) + "|" + VariantText(flags) + "|" + VariantText(target) + "|" +
                    VariantText(post) + "|" + VariantText(headers) + ")");
    return S_OK;
}

HRESULT FakeBrowser::Navigate2(VARIANT* url, VARIANT*, VARIANT*, VARIANT*, VARIANT* headers) {
    // Only the URL and headers are recorded.
    calls.push_back("Navigate2(" + VariantText(url) + "|" + VariantText(headers) + ")");
    return S_OK;
}

HRESULT FakeBrowser::ExecWB(OLECMDID command, OLECMDEXECOPT option, VARIANT* in, VARIANT*) {
    calls.push_back("ExecWB(" + std::to_string(command) + "," + std::to_string(option) + "," + VariantText(in) + ")");
    return S_OK;
}

HRESULT FakeBrowser::get_Document(IDispatch** object) {
    // Without a document the answer is S_FALSE with a null pointer, not an error code.
    if (!hasDocument) {
        *object = nullptr;
        return S_FALSE;
    }
    *object = static_cast<IHTMLDocument*>(&document);
    document.AddRef();
    return S_OK;
}

// The caller owns and frees the returned BSTR.
HRESULT FakeBrowser::get_LocationURL(BSTR* url) {
    *url = SysAllocString(Wide(location.c_str()).c_str());
    return S_OK;
}

HRESULT FakeBrowser::FindConnectionPoint(REFIID iid, IConnectionPoint** point) {
    // Only the web-browser event interface is offered, and the browser is its own connection
    // point.
    if (iid != DIID_DWebBrowserEvents2) return CONNECT_E_NOCONNECTION;
    *point = this;
    AddRef();
    return S_OK;
}

HRESULT FakeBrowser::Advise(IUnknown* sinkObject, DWORD* cookie) {
    // One sink at a time: a new Advise drops the previous one.
    if (sink) sink->Release();
    sink = nullptr;
    // The sink is kept through IDispatch, the interface events are invoked on; the cookie is
    // fixed.
    sinkObject->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&sink));
    *cookie = 7;
    calls.push_back("Advise");
    return S_OK;
}

HRESULT FakeBrowser::Unadvise(DWORD) {
    if (sink) sink->Release();
    sink = nullptr;
    calls.push_back("Unadvise");
    return S_OK;
}

void FakeBrowser::Fire(DISPID id, std::vector<VARIANT>& argsFirstFirst) {
    if (!sink) return;
    // The VARIANTs are copied shallowly and not cleared here; the handler's return value and
    // errors are ignored.
    std::vector<VARIANT> reversed(argsFirstFirst.rbegin(), argsFirstFirst.rend());
    DISPPARAMS params = {reversed.empty() ? nullptr : reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    sink->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
}

namespace {

// Points at the caller's local, so the handler can read or change it only during the Fire call.
VARIANT ByRef(VARIANT* value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BYREF | VT_VARIANT;
    v.pvarVal = value;
    return v;
}

// Borrowed pointer with no added reference, valid for the event call only.
VARIANT Origin(IDispatch* object) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_DISPATCH;
    v.pdispVal = object;
    return v;
}

}  // namespace

bool FakeBrowser::BeforeNavigate(const std::string& url, bool topLevel) {
    // post stays VT_EMPTY; flags and the empty texts fill the remaining BeforeNavigate2
    // parameters.
    VARIANT address = Text(url.c_str()), flags = Int(0), target = Text(""), post, headers = Text("");
    VariantInit(&post);
    VARIANT_BOOL cancel = VARIANT_FALSE;
    VARIANT cancelRef;
    VariantInit(&cancelRef);
    // Cancel is a pointer to a local VARIANT_BOOL, so the handler's choice is read back after
    // Fire.
    cancelRef.vt = VT_BYREF | VT_BOOL;
    cancelRef.pboolVal = &cancel;
    // With topLevel false the origin is the document's window object instead of the browser
    // itself.
    std::vector<VARIANT> args = {Origin(topLevel ? static_cast<IDispatch*>(this) : &document.window),
                                 ByRef(&address), ByRef(&flags), ByRef(&target), ByRef(&post), ByRef(&headers),
                                 cancelRef};
    Fire(DISPID_BEFORENAVIGATE2, args);
    // Only the BSTR-holding VARIANTs need clearing; flags and post own nothing.
    VariantClear(&address);
    VariantClear(&target);
    VariantClear(&headers);
    return cancel != VARIANT_FALSE;
}

void FakeBrowser::NavigateComplete(const std::string& url) {
    VARIANT address = Text(url.c_str());
    std::vector<VARIANT> args = {Origin(this), ByRef(&address)};
    Fire(DISPID_NAVIGATECOMPLETE2, args);
    VariantClear(&address);
}

void FakeBrowser::DocumentComplete(const std::string& url) {
    VARIANT address = Text(url.c_str());
    std::vector<VARIANT> args = {Origin(this), ByRef(&address)};
    Fire(DISPID_DOCUMENTCOMPLETE, args);
    VariantClear(&address);
}

bool FakeBrowser::NavigateError(const std::string& url, long status) {
    VARIANT address = Text(url.c_str()), frame = Text(""), code = Int(status);
    VARIANT_BOOL cancel = VARIANT_FALSE;
    VARIANT cancelRef;
    VariantInit(&cancelRef);
    cancelRef.vt = VT_BYREF | VT_BOOL;
    cancelRef.pboolVal = &cancel;
    // Parameters in event order: origin, URL, frame name, status code, cancel.
    std::vector<VARIANT> args = {Origin(this), ByRef(&address), ByRef(&frame), ByRef(&code), cancelRef};
    Fire(DISPID_NAVIGATEERROR, args);
    VariantClear(&address);
    VariantClear(&frame);
    return cancel != VARIANT_FALSE;
}

void FakeBrowser::TitleChange(const std::string& title) {
    // The title goes by value, not by reference, and is cleared after the event.
    std::vector<VARIANT> args = {Text(title.c_str())};
    Fire(DISPID_TITLECHANGE, args);
    VariantClear(&args[0]);
}

void FakeBrowser::CommandStateChange(long command, bool enable) {
    std::vector<VARIANT> args = {Int(command), Bool(enable)};
    // Neither argument owns memory, so nothing is cleared.
    Fire(DISPID_COMMANDSTATECHANGE, args);
}

void UseFakeBrowser(FakeBrowser* browser) {
    // Every creation gets the same fake with an added reference; a null fake answers
    // REGDB_E_CLASSNOTREG. The pointer is captured, so the browser must outlive every later
    // creation.
    FwSetBrowserFactory([browser](IWebBrowser2** made) -> HRESULT {
        if (!browser) return REGDB_E_CLASSNOTREG;
        *made = browser;
        browser->AddRef();
        return S_OK;
    });
}

HRESULT CallExternal(CHtmlView& view, const char* method, std::vector<VARIANT> args, std::string* answer) {
    // Goes from the view's client site to its IDocHostUIHandler, then to GetExternal; any answer
    // but S_OK, or a null external, becomes E_ACCESSDENIED.
    IOleClientSite* site = view.GetClientSite();
    if (!site) return E_FAIL;
    IDocHostUIHandler* handler = nullptr;
    if (FAILED(site->QueryInterface(IID_IDocHostUIHandler, reinterpret_cast<void**>(&handler)))) return E_NOINTERFACE;
    IDispatch* external = nullptr;
    HRESULT got = handler->GetExternal(&external);
    handler->Release();
    if (got != S_OK || !external) {
        for (VARIANT& value : args) VariantClear(&value);
        return E_ACCESSDENIED;
    }
    std::wstring name = Wide(method);
    // GetIDsOfNames takes non-const names, so a local wstring's buffer is passed.
    LPOLESTR names[1] = {&name[0]};
    DISPID id = DISPID_UNKNOWN;
    HRESULT found = external->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    HRESULT called = found;
    if (SUCCEEDED(found)) {
        // Reversed because DISPPARAMS holds arguments last first.
        std::reverse(args.begin(), args.end());
        DISPPARAMS params = {args.empty() ? nullptr : args.data(), nullptr, static_cast<UINT>(args.size()), 0};
        VARIANT result;
        VariantInit(&result);
        // Invoked as method and property get together, since a script call can reach either.
        called = external->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD | DISPATCH_PROPERTYGET, &params,
                                  &result, nullptr, nullptr);
        // Only a BSTR result is passed back; any other type leaves answer empty.
        if (answer) *answer = result.vt == VT_BSTR ? Narrow(result.bstrVal) : std::string();
        VariantClear(&result);
    }
    external->Release();
    // The arguments are cleared here once a call was attempted, so BSTRs built with Text need no
    // separate freeing.
    for (VARIANT& value : args) VariantClear(&value);
    // The lookup's failure when the name is unknown, otherwise Invoke's result.
    return called;
}

}  // namespace webtest
