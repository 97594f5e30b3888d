/*
 * Helpers for a browser document's script errors. CJSOnErrorInjector runs a script on the
 * document's window that installs a window.onerror handler returning true, and keeps the HRESULT
 * of the attempt. CJSErrorCatcherV2 reads the error details from the window's current event and
 * writes one error line to the main log. Both reach the window through WindowOf.
 */
#include "ScriptErrors.h"

#include <vector>

#include "LogClient.h"
#include "fw/LateBound.h"

// A window.onerror handler that returns true marks the error as handled, so the browser does not
// show its own error report.
const char kOnErrorScript[] = "function fnOnError(msg, url, lineno){return true;} window.onerror=fnOnError;";

namespace {

// The document's window, with a reference for the caller.
IDispatch* WindowOf(IUnknown* documentObject, HRESULT* result) {
    // A null documentObject gives E_POINTER; a failed query returns null with its HRESULT left in
    // result.
    IDispatch* document = nullptr;
    *result = documentObject ? documentObject->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&document))
                             : E_POINTER;
    if (FAILED(*result) || !document) return nullptr;
    IDispatch* window = FwGetDispatchProperty(document, "parentWindow", result);
    // The document reference is released either way; only the window reference, or null, goes back
    // to the caller.
    document->Release();
    return window;
}

}  // namespace

// m_result starts as E_POINTER and ends as the failing step's result or the execScript result.
CJSOnErrorInjector::CJSOnErrorInjector(IDispatch* document) : m_result(E_POINTER) {
    IDispatch* window = WindowOf(document, &m_result);
    if (!window) return;
    VARIANT answer;
    // execScript takes the script text and the language name; its return value is not needed and
    // is cleared at once.
    m_result = FwCallMethod(window, "execScript", {CString(kOnErrorScript), CString("JavaScript")}, &answer);
    VariantClear(&answer);
    window->Release();
}

// The pointer is stored as given with no reference taken, so the document must outlive the
// catcher.
CJSErrorCatcherV2::CJSErrorCatcherV2(IUnknown* document) : m_document(document), m_result(0x80040100L) {}

HRESULT CJSErrorCatcherV2::CatchJSError() {
    IDispatch* window = WindowOf(m_document, &m_result);
    if (!window) return m_result;
    IDispatch* event = FwGetDispatchProperty(window, "event", &m_result);
    window->Release();
    if (!event) return m_result;
    VARIANT values[5];
    const char* names[5] = {"errorLine", "errorCharacter", "errorCode", "errorMessage", "errorUrl"};
    // m_result keeps only the result of the last read, errorUrl; an earlier failure shows up as a
    // wrong variant type below.
    for (int i = 0; i < 5; ++i) m_result = FwGetProperty(event, names[i], &values[i]);
    event->Release();
    // Logs only when all five properties came back with the expected types.
    bool shaped = values[0].vt == VT_I4 && values[1].vt == VT_I4 && values[2].vt == VT_I4 && values[3].vt == VT_BSTR &&
                  values[4].vt == VT_BSTR;
    CLogClient* log = GetMainLogClient();
    if (shaped && log && log->IsEnabled(LOG_ERROR)) {
        CString message(values[3].bstrVal ? values[3].bstrVal : L"");
        CString url(values[4].bstrVal ? values[4].bstrVal : L"");
        // The BSTR values are converted to CString, and a null BSTR becomes an empty string.
        LogLine(LOG_ERROR, __LINE__, "CJSErrorCatcherV2::CatchJSError", "JS脚本错误 行[%d] Char[%d] 错误[%s] 代码[%d] URL[%s]",
                static_cast<int>(values[0].lVal), static_cast<int>(values[1].lVal), message.GetString(),
                static_cast<int>(values[2].lVal), url.GetString());
    }
    // Clearing every variant frees the two BSTR values.
    for (VARIANT& value : values) VariantClear(&value);
    return m_result;
}
