/*
 * Implements an IDispatch whose methods are registered by name at run time. AddMethod appends a
 * method, GetIDsOfNames maps a name to its table position plus one, and Invoke uses that id to
 * coerce the arguments and call the stored function. Invoke converts each argument, which script
 * passes last first, to the type the method declares. It returns the method's text as a BSTR only
 * when the method declares a text answer. Disconnect empties the table and makes every later
 * Invoke fail, while the object itself lives on until its last reference goes.
 */
#include "fw/DispatchMap.h"

#include <exception>

namespace {

VARTYPE VariantTypeOf(FwArgType type) {
    switch (type) {
    case FW_ARG_I4: return VT_I4;
    case FW_ARG_UI4: return VT_UI4;
    case FW_ARG_R8: return VT_R8;
    case FW_ARG_BOOL: return VT_BOOL;
    // Every other declared type, text included, is passed as a BSTR.
    default: return VT_BSTR;
    }
}

// Clears the coerced copies whatever way the call ends.
struct VariantList {
    std::vector<VARIANT> values;
    ~VariantList() {
        for (VARIANT& value : values) VariantClear(&value);
    }
};

}  // namespace

// The creator owns the first reference, and the map accepts calls from the start.
CDispatchMap::CDispatchMap() : m_references(1), m_connected(true) {}

CDispatchMap::~CDispatchMap() = default;

void CDispatchMap::AddMethod(FwDispatchMethod method) { m_methods.push_back(std::move(method)); }

void CDispatchMap::Disconnect() {
    m_connected = false;
    // Clearing the table also makes ids handed out earlier name nothing, and Invoke's range check
    // then rejects them.
    m_methods.clear();
}

DISPID CDispatchMap::FindMethod(const char* name) const {
    for (size_t i = 0; i < m_methods.size(); ++i)
        if (lstrcmpiA(m_methods[i].name, name) == 0) return static_cast<DISPID>(i + 1);
    return DISPID_UNKNOWN;
}

HRESULT CDispatchMap::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDispatch) {
        *object = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG CDispatchMap::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&m_references)); }

ULONG CDispatchMap::Release() {
    LONG left = InterlockedDecrement(&m_references);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
}

HRESULT CDispatchMap::GetTypeInfoCount(UINT* count) {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT CDispatchMap::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    if (info) *info = nullptr;
    return E_NOTIMPL;
}

HRESULT CDispatchMap::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
    if (!names || !ids) return E_POINTER;
    HRESULT result = S_OK;
    for (UINT i = 0; i < count; ++i) {
        // Only the method name is looked up; named arguments are not supported.
        ids[i] = (i == 0 && names[i]) ? FindMethod(CString(names[i])) : DISPID_UNKNOWN;
        if (ids[i] == DISPID_UNKNOWN) result = DISP_E_UNKNOWNNAME;
    }
    return result;
}

HRESULT CDispatchMap::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                             EXCEPINFO*, UINT* argError) {
    // Id 1 maps to m_methods[0]. With three methods, ids 1..3 are valid and 0 or 4 is rejected.
    if (!m_connected || id < 1 || id > static_cast<DISPID>(m_methods.size())) return DISP_E_MEMBERNOTFOUND;
    // Property gets and puts are refused; only method calls run.
    if (!(flags & DISPATCH_METHOD)) return DISP_E_MEMBERNOTFOUND;
    const FwDispatchMethod& method = m_methods[id - 1];
    UINT given = params ? params->cArgs : 0;
    if (params && params->cNamedArgs != 0) return DISP_E_NONAMEDARGS;
    // The count must match exactly, because no argument is optional.
    if (given != method.params.size()) return DISP_E_BADPARAMCOUNT;

    VariantList coerced;
    coerced.values.resize(given);
    for (VARIANT& value : coerced.values) VariantInit(&value);
    for (UINT i = 0; i < given; ++i) {
        // The engine passes the last argument first.
        VARIANT* source = &params->rgvarg[given - 1 - i];
        HRESULT changed = VariantChangeType(&coerced.values[i], source, 0, VariantTypeOf(method.params[i]));
        if (FAILED(changed)) {
            // argError reports the rgvarg index of the failing argument. For the first of three
            // arguments (i = 0) that index is 2.
            if (argError) *argError = given - 1 - i;
            return DISP_E_TYPEMISMATCH;
        }
    }
    // The call may disconnect this map (its owner going); the method is copied first.
    std::function<CString(const FwDispatchArgs&)> call = method.call;
    bool answersText = method.answersText;
    // The map holds itself alive across the call in case the method releases the last outside
    // reference.
    AddRef();
    HRESULT outcome = S_OK;
    try {
        FwDispatchArgs args(coerced.values);
        // A method registered without a function answers an empty string.
        CString answer = call ? call(args) : CString();
        if (result) {
            VariantInit(result);
            // A method that answers no text leaves result as VT_EMPTY.
            if (answersText) {
                result->vt = VT_BSTR;
                result->bstrVal = answer.AllocSysString();
            }
        }
    } catch (const std::exception&) {
        outcome = DISP_E_EXCEPTION;
    } catch (...) {
        outcome = DISP_E_EXCEPTION;
    }
    Release();
    return outcome;
}
