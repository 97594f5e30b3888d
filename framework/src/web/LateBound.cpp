/*
 * Calls into any IDispatch object by member name. Each call first resolves the name through
 * GetIDsOfNames and then invokes the member as a property get or as a method. FwCallMethod passes
 * every argument as a string, stored last first as dispatch expects. The result variant is
 * initialised before anything can fail, so a caller may clear it whatever the outcome.
 */
#include "fw/LateBound.h"

namespace {

HRESULT FindMember(IDispatch* object, const char* name, DISPID* id) {
    if (!object || !name) return E_POINTER;
    BSTR wide = CString(name).AllocSysString();
    if (!wide) return E_OUTOFMEMORY;
    LPOLESTR names[1] = {wide};
    // The same system locale is used for both lookup and invocation.
    HRESULT found = object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_SYSTEM_DEFAULT, id);
    SysFreeString(wide);
    return found;
}

}  // namespace

HRESULT FwGetProperty(IDispatch* object, const char* name, VARIANT* result) {
    if (result) VariantInit(result);
    DISPID id = DISPID_UNKNOWN;
    HRESULT found = FindMember(object, name, &id);
    if (FAILED(found)) return found;
    DISPPARAMS none = {nullptr, nullptr, 0, 0};
    return object->Invoke(id, IID_NULL, LOCALE_SYSTEM_DEFAULT, DISPATCH_PROPERTYGET, &none, result, nullptr, nullptr);
}

HRESULT FwCallMethod(IDispatch* object, const char* name, const std::vector<CString>& args, VARIANT* result) {
    if (result) VariantInit(result);
    DISPID id = DISPID_UNKNOWN;
    HRESULT found = FindMember(object, name, &id);
    if (FAILED(found)) return found;
    std::vector<VARIANT> values(args.size());
    for (size_t i = 0; i < args.size(); ++i) {
        // Last argument first, as the invocation convention has it.
        VARIANT& value = values[args.size() - 1 - i];
        VariantInit(&value);
        value.vt = VT_BSTR;
        value.bstrVal = args[i].AllocSysString();
    }
    DISPPARAMS params = {values.empty() ? nullptr : values.data(), nullptr, static_cast<UINT>(values.size()), 0};
    HRESULT called = object->Invoke(id, IID_NULL, LOCALE_SYSTEM_DEFAULT, DISPATCH_METHOD, &params, result, nullptr,
                                    nullptr);
    for (VARIANT& value : values) VariantClear(&value);
    return called;
}

IDispatch* FwGetDispatchProperty(IDispatch* object, const char* name, HRESULT* outcome) {
    VARIANT value;
    HRESULT got = FwGetProperty(object, name, &value);
    IDispatch* answer = nullptr;
    if (SUCCEEDED(got)) {
        // A property that is not a non-null object gives E_NOINTERFACE. The caller owns the
        // returned reference.
        if (value.vt == VT_DISPATCH && value.pdispVal) {
            answer = value.pdispVal;
            answer->AddRef();
        } else {
            got = E_NOINTERFACE;
        }
    }
    VariantClear(&value);
    if (outcome) *outcome = got;
    return answer;
}
