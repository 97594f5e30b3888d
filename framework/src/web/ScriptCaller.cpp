/*
 * CWebPage keeps one counted reference to a page's document and calls a named script function on
 * it. CallJScript goes from the document to IHTMLDocument, then to its script dispatch object, and
 * hands the call to FwCallMethod. It throws the call's answer away and reports only success or
 * failure, leaving failure text in m_lastError and clearing it on success.
 */
#include "fw/ScriptCaller.h"

#include <mshtml.h>

#include "fw/LateBound.h"

CWebPage::CWebPage() : m_document(nullptr) {}

// Passing null through SetDocument releases the held reference, so the destructor needs no second
// release path.
CWebPage::~CWebPage() { SetDocument(nullptr); }

void CWebPage::SetDocument(IDispatch* document) {
    // Adding the new reference before releasing the old one keeps a document alive when the same
    // pointer is set twice.
    if (document) document->AddRef();
    if (m_document) m_document->Release();
    m_document = document;
}

BOOL CWebPage::CallJScript(const CString& function, const std::vector<CString>& args) {
    if (!m_document) {
        m_lastError = "no document";
        return FALSE;
    }
    IHTMLDocument* document = nullptr;
    if (FAILED(m_document->QueryInterface(IID_IHTMLDocument, reinterpret_cast<void**>(&document))) || !document) {
        m_lastError = "the document has no script";
        return FALSE;
    }
    IDispatch* script = nullptr;
    HRESULT got = document->get_Script(&script);
    // The document interface is needed only to reach the script object, so it is released before
    // the call.
    document->Release();
    if (FAILED(got) || !script) {
        m_lastError = "the document has no script";
        return FALSE;
    }
    VARIANT answer;
    HRESULT called = FwCallMethod(script, function, args, &answer);
    VariantClear(&answer);
    script->Release();
    if (FAILED(called)) {
        // The failure text is the function name and the HRESULT as eight hex digits, for example
        // "Init: 0x" followed by the code.
        m_lastError.Format("%s: 0x%08lX", function.GetString(), static_cast<unsigned long>(called));
        return FALSE;
    }
    m_lastError.Empty();
    return TRUE;
}
