// CFtsLibLoader: the file transfer library Ferrix.dll, loaded from the program folder and bound by
// export name. Missing exports stay null.
#pragma once

#include <windows.h>

#include <string>

#include "ferrix/FtsInterface.h"

struct CFtsLibLoader {
    FtsLibInitFunc FtsLibInit = nullptr;
    FtsLibFiniFunc FtsLibFini = nullptr;
    NewFtsOptionFunc NewFtsOption = nullptr;
    CreateTransferInstanceFunc CreateTransferInstance = nullptr;
    CalcCrc32Func CalcCrc32 = nullptr;
    HMODULE module = nullptr;

    // Loads the file of that name from the folder (with a trailing "\"): 0 when it is loaded
    // (whatever FtsLibInit said), 1 when it cannot be loaded (shown to the user as an error).
    int Load(const std::string& folder, const char* fileName);
    void Unload();
};
