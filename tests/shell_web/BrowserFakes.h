// Browser fakes for the shell's web tests: a WebBrowser control that records what it is asked and
// fires its events through the real sink connected to it, and documents, windows and script
// objects whose members are looked up by name and record each call.
#pragma once

#include <windows.h>
#include <exdisp.h>
#include <exdispid.h>
#include <mshtml.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "fw/HtmlView.h"

namespace webtest {

// Converts UTF-16 to the ANSI code page; null gives an empty string.
std::string Narrow(const wchar_t* text);
// Converts ANSI code-page text to UTF-16.
std::wstring Wide(const char* text);

// A member: (flags, arguments first first as texts, result) -> HRESULT.
typedef std::function<HRESULT(WORD flags, const std::vector<std::string>& args, VARIANT* result)> Member;

// The name lookup and call of a dispatch object with members set by name.
class NamedMembers {
public:
    // Adds a member, or replaces the one with the same name and keeps its DISPID.
    void Set(const std::string& name, Member member);
    // A member that records its calls and answers S_OK.
    void SetRecording(const std::string& name);
    // A property answering a dispatch object (a reference is added for each get).
    void SetObject(const std::string& name, IDispatch* object);
    // Every call through Invoke in call order, whichever member answered, with arguments as
    // converted text.
    std::vector<std::string> calls;   // "name(arg,arg)"

protected:
    // GetIDsOfNames: a member's DISPID is its position in m_members plus one.
    HRESULT Lookup(LPOLESTR* names, UINT count, DISPID* ids);
    // Invoke: converts the arguments to text, records the call, then runs the member.
    HRESULT Call(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result);

private:
    // Kept in insertion order; positions never change, because Set replaces in place and nothing
    // removes.
    std::vector<std::pair<std::string, Member>> m_members;
};

// Adds the IUnknown and IDispatch parts to Interface from NamedMembers; methods Interface adds
// beyond IDispatch stay pure and need a subclass, as FakeDocument does for get_Script.
template <class Interface>
class FakeDispatchOf : public Interface, public NamedMembers {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        // Answers for IUnknown, IDispatch and Interface's own IID, all through the Interface base.
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == __uuidof(Interface)) {
            *object = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // The count starts at 1 and is only tracked; reaching zero deletes nothing.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
    ULONG STDMETHODCALLTYPE Release() override { return --m_references; }   // owned by the test
    // No type information, so callers must resolve names through GetIDsOfNames.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { *count = 0; return S_OK; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    // The interface ID and locale are ignored.
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
        return Lookup(names, count, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO*, UINT*) override {
        // Exception info and the argument-error index are never filled.
        return Call(id, flags, params, result);
    }

private:
    ULONG m_references = 1;
};

// A plain dispatch object with named members only.
typedef FakeDispatchOf<IDispatch> FakeDispatch;

// A document: IHTMLDocument's script object, and "parentWindow" through its dispatch.
class FakeDocument : public FakeDispatchOf<IHTMLDocument> {
public:
    FakeDocument();
    // Answers script with an added reference.
    HRESULT STDMETHODCALLTYPE get_Script(IDispatch** script) override;

    FakeDispatch script;   // page functions: set or recorded by name
    FakeDispatch window;   // "execScript" recorded, "event" settable
    FakeDispatch event;
};

// Plays the WebBrowser control, its connection-point container and its one connection point in a
// single object; members that neither record nor answer a field return E_NOTIMPL.
class FakeBrowser : public IWebBrowser2, public IConnectionPointContainer, public IConnectionPoint {
public:
    FakeBrowser();
    ~FakeBrowser();

    // Set by the test; get_LocationURL returns it as a new BSTR.
    std::string location;           // get_LocationURL
    FakeDocument document;
    // False makes get_Document answer S_FALSE with no document.
    bool hasDocument = true;
    std::vector<std::string> calls; // "Navigate(url|flags|target|post|headers)", "Navigate2(url)", "Stop", ...
    // The connected sink's IDispatch, held with a reference; null before Advise and after
    // Unadvise.
    IDispatch* sink = nullptr;

    // Fire events through the connected sink; the cancel flag the handler left.
    bool BeforeNavigate(const std::string& url, bool topLevel = true);
    // Each event goes out only while a sink is connected; with none, BeforeNavigate and
    // NavigateError return false.
    void NavigateComplete(const std::string& url);
    void DocumentComplete(const std::string& url);
    // status is passed as the event's status code argument.
    bool NavigateError(const std::string& url, long status);
    void TitleChange(const std::string& title);
    // enable becomes a VARIANT_BOOL; command is passed as a plain number.
    void CommandStateChange(long command, bool enable);

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    // The count starts at 1 and is never used to delete the browser.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
    ULONG STDMETHODCALLTYPE Release() override { return --m_references; }
    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { *count = 0; return S_OK; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    // The browser itself is no dispatch target: name lookup and Invoke are not implemented.
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }
    // IWebBrowser
    HRESULT STDMETHODCALLTYPE GoBack() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GoForward() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GoHome() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GoSearch() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Navigate(BSTR url, VARIANT* flags, VARIANT* target, VARIANT* post, VARIANT* headers) override;
    HRESULT STDMETHODCALLTYPE Refresh() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Refresh2(VARIANT*) override { return E_NOTIMPL; }
    // Stop is recorded and succeeds.
    HRESULT STDMETHODCALLTYPE Stop() override { calls.push_back("Stop"); return S_OK; }
    HRESULT STDMETHODCALLTYPE get_Application(IDispatch**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Parent(IDispatch**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Container(IDispatch**) override { return E_NOTIMPL; }
    // Answers the member document, or S_FALSE when hasDocument is false.
    HRESULT STDMETHODCALLTYPE get_Document(IDispatch** document) override;
    HRESULT STDMETHODCALLTYPE get_TopLevelContainer(VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Type(BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Left(LONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_Left(LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Top(LONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_Top(LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Width(LONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_Width(LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Height(LONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_Height(LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_LocationName(BSTR*) override { return E_NOTIMPL; }
    // Answers location.
    HRESULT STDMETHODCALLTYPE get_LocationURL(BSTR* url) override;
    HRESULT STDMETHODCALLTYPE get_Busy(VARIANT_BOOL*) override { return E_NOTIMPL; }
    // IWebBrowserApp
    HRESULT STDMETHODCALLTYPE Quit() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ClientToWindow(int*, int*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE PutProperty(BSTR, VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetProperty(BSTR, VARIANT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Name(BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_HWND(SHANDLE_PTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_FullName(BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Path(BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Visible(VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_Visible(VARIANT_BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_StatusBar(VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_StatusBar(VARIANT_BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_StatusText(BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_StatusText(BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_ToolBar(int*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_ToolBar(int) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_MenuBar(VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_MenuBar(VARIANT_BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_FullScreen(VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_FullScreen(VARIANT_BOOL) override { return E_NOTIMPL; }
    // IWebBrowser2
    HRESULT STDMETHODCALLTYPE Navigate2(VARIANT* url, VARIANT* flags, VARIANT* target, VARIANT* post,
                                        VARIANT* headers) override;
    HRESULT STDMETHODCALLTYPE QueryStatusWB(OLECMDID, OLECMDF*) override { return E_NOTIMPL; }
    // Records the command and option numbers and the input as text; the output is not written.
    HRESULT STDMETHODCALLTYPE ExecWB(OLECMDID command, OLECMDEXECOPT option, VARIANT* in, VARIANT*) override;
    HRESULT STDMETHODCALLTYPE ShowBrowserBar(VARIANT*, VARIANT*, VARIANT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_ReadyState(READYSTATE*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Offline(VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_Offline(VARIANT_BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Silent(VARIANT_BOOL*) override { return E_NOTIMPL; }
    // Records the flag as true or false.
    HRESULT STDMETHODCALLTYPE put_Silent(VARIANT_BOOL silent) override {
        calls.push_back(silent ? "put_Silent(true)" : "put_Silent(false)");
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_RegisterAsBrowser(VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_RegisterAsBrowser(VARIANT_BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_RegisterAsDropTarget(VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_RegisterAsDropTarget(VARIANT_BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_TheaterMode(VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_TheaterMode(VARIANT_BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_AddressBar(VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_AddressBar(VARIANT_BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Resizable(VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_Resizable(VARIANT_BOOL) override { return E_NOTIMPL; }
    // IConnectionPointContainer
    HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints**) override { return E_NOTIMPL; }
    // Offers only DWebBrowserEvents2.
    HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID iid, IConnectionPoint** point) override;
    // IConnectionPoint
    HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetConnectionPointContainer(IConnectionPointContainer**) override { return E_NOTIMPL; }
    // Replaces any sink already connected.
    HRESULT STDMETHODCALLTYPE Advise(IUnknown* sinkObject, DWORD* cookie) override;
    // Disconnects whatever sink is connected, whatever cookie is given.
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD cookie) override;
    HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections**) override { return E_NOTIMPL; }

private:
    // Takes arguments in the event's own order and reverses them for DISPPARAMS; the caller keeps
    // ownership.
    void Fire(DISPID id, std::vector<VARIANT>& argsFirstFirst);
    // Counted only, like the dispatch fakes.
    ULONG m_references = 1;
};

// Makes every browser from now on the given fake (NULL: creation fails, as without an engine).
void UseFakeBrowser(FakeBrowser* browser);

// Page script's call of window.external as an engine makes it: the site's GetExternal, then
// GetIDsOfNames and Invoke with the arguments last-first. answer receives a returned text.
HRESULT CallExternal(CHtmlView& view, const char* method, std::vector<VARIANT> args, std::string* answer = nullptr);
// Owns a new BSTR: free it with VariantClear unless it goes to CallExternal, which clears its
// arguments.
VARIANT Text(const char* text);
// A VT_I4 value.
VARIANT Int(long value);
// A VT_R8 value.
VARIANT Real(double value);
// VT_BOOL holding VARIANT_TRUE or VARIANT_FALSE.
VARIANT Bool(bool value);

}  // namespace webtest
