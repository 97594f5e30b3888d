/*
 * Loads a DLL by its full path in the system folder, so no other folder on the search path can
 * supply it.
 */
#include "shell/common/SystemLibrary.h"

#include <string>

#include <files/path_parts.h>

HMODULE LoadSystemLibrary(const char* name) {
    char folder[MAX_PATH] = {};
    UINT length = GetSystemDirectoryA(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return nullptr;
    const std::string path = files::WithClosingSeparator(std::string(folder, length)) + name;
    return LoadLibraryExA(path.c_str(), nullptr, 0);
}
