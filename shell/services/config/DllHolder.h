// CDllHolder: one library loaded by full path and kept until Unload or destruction; loading the
// same path again keeps the module, another path replaces it.
#pragma once

#include <windows.h>

class CDllHolder {
public:
    CDllHolder();
    ~CDllHolder();
    CDllHolder(const CDllHolder&) = delete;
    CDllHolder& operator=(const CDllHolder&) = delete;

    // 0, or -1 when the library cannot be loaded.
    int Load(const char* path);
    void Unload();
    // The export of that name, or NULL (also without a module).
    FARPROC GetProc(const char* name) const;
    HMODULE Module() const { return m_module; }

private:
    HMODULE m_module;
    char m_path[MAX_PATH];
};
