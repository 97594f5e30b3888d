// How a module finds the main program and its registry: the module handle of "Tavlen.exe" in
// the running program's folder, and its exports QvtGetObject and QvtGetModuleHandle.
#pragma once

#include <windows.h>

#include "fw/String.h"

// The handle of Tavlen.exe in the folder of the running program, only when it is already loaded
// (it is never loaded here); NULL otherwise. A found handle is kept; NULL is looked up again.
HMODULE GetHostModule();

// QvtGetObject of the host: the named object, or NULL when the host, the export or the object is missing.
void* HostGetObject(CString name, CString param);

// QvtGetModuleHandle of the host: the module's handle, or NULL when the host or the export is missing.
HMODULE HostGetModuleHandle(CString moduleFileName);
