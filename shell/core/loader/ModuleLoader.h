// Finds and loads a module file once, by full path from the program folder or its trade\,
// quote\, information\ and eQS\ folders, and remembers its handle. It never unloads a module.
#pragma once

#include <windows.h>

#include <mutex>

#include "fw/Collections.h"
#include "fw/String.h"

struct CModuleInfo {
    CString name;  // the file name as asked for
    HMODULE module = nullptr;
};

class CModuleLoader {
public:
    // folder: where the search starts, with a trailing "\"; empty means the program folder.
    explicit CModuleLoader(CString folder = CString());
    ~CModuleLoader();
    CModuleLoader(const CModuleLoader&) = delete;
    CModuleLoader& operator=(const CModuleLoader&) = delete;

    // The remembered handle, or the file loaded from the search folders and remembered; NULL when
    // no candidate loads.
    HMODULE LoadModule(CString fileName);
    HMODULE FindModule(CString fileName);
    // 0 for a NULL handle or a name already present, else 1.
    int AddModule(CString fileName, HMODULE module);
    // Forgets a module that its user has unloaded, so that a later request loads the file again
    // rather than handing out the handle of a module that is gone.
    void ForgetModule(CString fileName, HMODULE module);
    // Loads without remembering; the first candidate that exists and loads wins.
    HMODULE LoadModuleFile(CString fileName);

private:
    CString SearchFolder() const;

    CString m_folder;
    std::mutex m_lock;             // serialises loading
    CMapStringToPtr m_modules;     // file name (exact) -> CModuleInfo*, owned
};
