/*
 * Loads each module file at most once per exact file name and hands out the cached handle.
 * LoadModule holds m_lock while it asks FindModule and, on a miss, asks LoadModuleFile to try the
 * folders in a fixed order and then records the handle with AddModule. ForgetModule drops a record
 * only when its handle no longer names a loaded module.
 */
#include "ModuleLoader.h"

#include "shell/common/AppFolders.h"

namespace {

// Any attribute answer, a folder's included, counts as existing; only INVALID_FILE_ATTRIBUTES
// means absent.
bool FileExists(const CString& path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

// By full path only; the module's own dependencies are looked up beside it first.
HMODULE LoadByFullPath(const CString& path) {
    return LoadLibraryExA(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

}  // namespace

CModuleLoader::CModuleLoader(CString folder) : m_folder(folder) {}

// Deletes each owned CModuleInfo record; the modules themselves stay loaded.
CModuleLoader::~CModuleLoader() {
    OutputDebugStringA("[CModuleLoader::~CModuleLoader] freeing...\n");
    POSITION pos = m_modules.GetStartPosition();
    while (pos) {
        CString name;
        void* info = nullptr;
        m_modules.GetNextAssoc(pos, name, info);
        delete static_cast<CModuleInfo*>(info);
    }
    m_modules.RemoveAll();
}

CString CModuleLoader::SearchFolder() const { return m_folder.IsEmpty() ? GetAppFolder() : m_folder; }

// The lock spans lookup, load and insert, so two threads asking for one name load the file once.
HMODULE CModuleLoader::LoadModule(CString fileName) {
    std::lock_guard<std::mutex> hold(m_lock);
    HMODULE module = FindModule(fileName);
    if (!module) {
        module = LoadModuleFile(fileName);
        if (module) AddModule(fileName, module);
    }
    return module;
}

HMODULE CModuleLoader::FindModule(CString fileName) {
    void* info = nullptr;
    if (!m_modules.Lookup(fileName, info)) return nullptr;
    return static_cast<CModuleInfo*>(info)->module;
}

int CModuleLoader::AddModule(CString fileName, HMODULE module) {
    void* existing = nullptr;
    if (!module || m_modules.Lookup(fileName, existing)) return 0;
    CModuleInfo* info = new CModuleInfo;
    info->name = fileName;
    info->module = module;
    m_modules.SetAt(fileName, info);
    return 1;
}

void CModuleLoader::ForgetModule(CString fileName, HMODULE module) {
    std::lock_guard<std::mutex> hold(m_lock);
    void* info = nullptr;
    // Nothing happens for an unknown name or when the record holds a handle other than the one
    // given.
    if (!m_modules.Lookup(fileName, info) || static_cast<CModuleInfo*>(info)->module != module) return;
    // Still loaded (someone else holds a reference): the handle stays good, keep it.
    if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           reinterpret_cast<LPCSTR>(module), &module))
        return;
    m_modules.RemoveKey(fileName);
    delete static_cast<CModuleInfo*>(info);
}

// With folder "C:\App\" and "x.dll" the candidates run "C:\App\x.dll", "C:\App\trade\x.dll" and so
// on to "C:\App\eQS\x.dll"; a candidate that exists but fails to load moves on to the next.
HMODULE CModuleLoader::LoadModuleFile(CString fileName) {
    const CString folder = SearchFolder();
    const char* const subFolders[] = {"", "trade\\", "quote\\", "information\\", "eQS\\"};
    HMODULE module = nullptr;
    CString candidate;
    for (const char* subFolder : subFolders) {
        candidate = folder + subFolder + fileName;
        if (FileExists(candidate)) module = LoadByFullPath(candidate);
        if (module) return module;
    }
    // Nothing found: one last try of the eQS\ path, still by full path.
    return LoadByFullPath(candidate);
}
