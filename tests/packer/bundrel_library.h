// Bundrel.dll loaded once by full path from the test program's folder, with its exports bound
// by their undecorated names, as any user of the library binds them.
#pragma once

#include <windows.h>

#include "pack_interfaces.h"

namespace packtest {

struct BundrelLibrary {
    HMODULE module = nullptr;
    PackServiceInitFunction init = nullptr;
    PackServiceInstanceFunction instance = nullptr;
    int(__stdcall* info)(int index, SERVICE_INFO* record) = nullptr;
};

// Null members when the library or an export is missing.
const BundrelLibrary& Bundrel();

// The library's service object; null when the library cannot be loaded.
IPackService* Service();

}  // namespace packtest
