#include "InstalledVersion.h"

#include <windows.h>

#include <cstring>

void ReadInstalledVersion(const CString& regeditKey, char* buffer, int size) {
    if (regeditKey.IsEmpty() || !buffer || size <= 0) return;
    CString path = CString("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\") + regeditKey;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return;
    // One byte more than the registry may fill, so a value stored without its terminator ends too.
    char version[261] = {};
    DWORD bytes = 260;
    DWORD type = 0;
    LONG read = RegQueryValueExA(key, "DisplayVersion", nullptr, &type, reinterpret_cast<BYTE*>(version), &bytes);
    RegCloseKey(key);
    if (read != ERROR_SUCCESS) return;
    size_t length = strnlen(version, static_cast<size_t>(size - 1));
    memcpy(buffer, version, length);
    buffer[length] = '\0';
}
