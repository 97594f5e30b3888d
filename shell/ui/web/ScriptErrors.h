// Script errors of the shell's pages: the injector silences a document's errors (window.onerror
// answering true), the catcher logs the error the browser is about to report.
#pragma once

#include <windows.h>
#include <oaidl.h>

// The exact script the injector runs in the page's window.
extern const char kOnErrorScript[];

class CJSOnErrorInjector {
public:
    // Runs the script in the document's window; every failed step ends the attempt silently.
    explicit CJSOnErrorInjector(IDispatch* document);
    HRESULT GetResult() const { return m_result; }

private:
    HRESULT m_result;
};

class CJSErrorCatcherV2 {
public:
    explicit CJSErrorCatcherV2(IUnknown* document);
    // Reads the window's current event and logs its error; the last COM result.
    HRESULT CatchJSError();
    HRESULT GetResult() const { return m_result; }

private:
    IUnknown* m_document;
    HRESULT m_result;
};
