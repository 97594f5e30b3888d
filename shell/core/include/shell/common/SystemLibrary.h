// System libraries bound at run time: loaded by full path from the system folder, never from the
// program's or the current folder, and their entry points taken by name.
#pragma once

#include <windows.h>

// The library of that file name in the system folder, NULL when it cannot be loaded.
HMODULE LoadSystemLibrary(const char* name);

// An entry point of a loaded library as the caller's function type; NULL when missing.
template <class Proc>
Proc BindProc(HMODULE library, const char* name) {
    return library ? reinterpret_cast<Proc>(reinterpret_cast<void*>(GetProcAddress(library, name))) : nullptr;
}
