// Calls on an object's IDispatch by member name, as a script engine makes them: look the name up,
// then invoke with the arguments last-first. Every answer is the last COM result.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <vector>

#include "fw/String.h"

// The value of a property; result is cleared first and must be cleared by the caller.
HRESULT FwGetProperty(IDispatch* object, const char* name, VARIANT* result);
// A method with text arguments, first argument first; result (may be NULL) as above.
HRESULT FwCallMethod(IDispatch* object, const char* name, const std::vector<CString>& args, VARIANT* result);
// The IDispatch a property holds, with a reference for the caller; NULL when it holds none.
IDispatch* FwGetDispatchProperty(IDispatch* object, const char* name, HRESULT* outcome = nullptr);
