/*
 * Holds one library module and the exact path it was loaded from; Load compares that path to skip
 * a reload, and Unload clears both so the next Load starts fresh.
 */
#include "DllHolder.h"

#include <cstring>

CDllHolder::CDllHolder() : m_module(nullptr) { std::memset(m_path, 0, sizeof m_path); }

CDllHolder::~CDllHolder() { Unload(); }

int CDllHolder::Load(const char* path) {
    if (!path || !*path) return -1;
    if (m_module) {
        // An exact string match only: another spelling of the same file unloads and loads again.
        if (std::strcmp(m_path, path) == 0) return 0;
        Unload();
    }
    // A full path: the library's own dependencies are looked up beside it.
    HMODULE module = LoadLibraryExA(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!module) return -1;
    m_module = module;
    std::memset(m_path, 0, sizeof m_path);
    lstrcpynA(m_path, path, sizeof m_path);
    return 0;
}

void CDllHolder::Unload() {
    if (m_module) FreeLibrary(m_module);
    m_module = nullptr;
    std::memset(m_path, 0, sizeof m_path);
}

FARPROC CDllHolder::GetProc(const char* name) const {
    if (!m_module || !name) return nullptr;
    return GetProcAddress(m_module, name);
}
