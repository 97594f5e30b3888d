// CDispatchMap: the automation face of an object that page script reaches as window.external.
// Each method has a name, the types its arguments are coerced to and whether it answers a text;
// script engines look names up (GetIDsOfNames) and call them (Invoke, arguments last-first).
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <functional>
#include <vector>

#include "fw/String.h"

// What one argument is coerced to before the method sees it.
enum FwArgType {
    FW_ARG_I4,    // signed 32-bit integer
    FW_ARG_UI4,   // unsigned 32-bit integer
    FW_ARG_R8,    // double
    FW_ARG_BOOL,  // BOOL
    FW_ARG_TEXT,  // text in the ANSI code page (GBK)
};

// The coerced arguments of one call, first argument first.
class FwDispatchArgs {
public:
    explicit FwDispatchArgs(std::vector<VARIANT>& values) : m_values(values) {}
    int Count() const { return static_cast<int>(m_values.size()); }
    long Int(int index) const { return m_values[index].lVal; }
    DWORD UInt(int index) const { return m_values[index].ulVal; }
    double Double(int index) const { return m_values[index].dblVal; }
    BOOL Bool(int index) const { return m_values[index].boolVal != VARIANT_FALSE; }
    CString Text(int index) const { return CString(m_values[index].bstrVal ? m_values[index].bstrVal : L""); }

private:
    std::vector<VARIANT>& m_values;
};

struct FwDispatchMethod {
    const char* name;                 // compared without regard to case
    std::vector<FwArgType> params;
    bool answersText;                 // the method's text goes back as a string
    std::function<CString(const FwDispatchArgs&)> call;
};

// A COM object with its own reference count. The owner makes it, adds its methods and calls
// Disconnect before it goes: later calls from script then find no method and do nothing.
class CDispatchMap : public IDispatch {
public:
    CDispatchMap();
    CDispatchMap(const CDispatchMap&) = delete;
    CDispatchMap& operator=(const CDispatchMap&) = delete;

    void AddMethod(FwDispatchMethod method);
    void Disconnect();
    // The dispatch id of a method, DISPID_UNKNOWN when there is none.
    DISPID FindMethod(const char* name) const;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params,
                                     VARIANT* result, EXCEPINFO* exception, UINT* argError) override;

private:
    ~CDispatchMap();

    LONG m_references;
    bool m_connected;
    std::vector<FwDispatchMethod> m_methods;
};
