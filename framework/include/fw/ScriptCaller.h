// CWebPage: calls functions of a page's script by name. It is handed the page's document after
// each completed navigation; a call looks the function up in the document's script object and
// invokes it with text arguments.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include <vector>

#include "fw/String.h"

class CWebPage {
public:
    CWebPage();
    ~CWebPage();
    CWebPage(const CWebPage&) = delete;
    CWebPage& operator=(const CWebPage&) = delete;

    // Keeps the document (a reference is held until the next one or the end); NULL forgets it.
    void SetDocument(IDispatch* document);
    BOOL HasDocument() const { return m_document != nullptr; }
    // FALSE when there is no document, the function is missing or the call fails; the reason is
    // kept in GetLastError.
    BOOL CallJScript(const CString& function, const std::vector<CString>& args = std::vector<CString>());
    const CString& GetLastError() const { return m_lastError; }

private:
    IDispatch* m_document;
    CString m_lastError;
};
