/*
 * Copies Ferrix.dll, k9sdk.dll and the chosen companions into a scratch folder, loads Ferrix.dll
 * from there by full path and binds its exports by name. A failed copy or load returns early and
 * leaves every pointer null, so Loaded() reports false. CurrentFolder switches the process's
 * current folder for its scope and puts back the earlier one when it ends.
 */
#include "ferrix_module.h"

namespace fttest {

namespace {

template <typename Function>
Function Bind(HMODULE module, const char* name) {
    // Going through void* turns the FARPROC into the wanted function type; a missing export gives
    // null.
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace

std::vector<std::string> AllBesides() { return {"Log.dll", "qvzlib.dll", "lzma.exe"}; }

FerrixModule::FerrixModule(const std::vector<std::string>& besides) {
    std::vector<std::string> copies = {"Ferrix.dll", "k9sdk.dll"};
    copies.insert(copies.end(), besides.begin(), besides.end());
    for (const std::string& name : copies) {
        // The first copy that fails stops here, so nothing is loaded.
        if (!m_folder.CopyFromBuild(name)) return;
    }
    // With a full path, this flag makes Windows look for Ferrix.dll's dependencies in its own
    // folder first, so the copies beside it are the ones used.
    m_module = LoadLibraryExA((m_folder.Path() + "Ferrix.dll").c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!m_module) return;
    FtsLibInit = Bind<FtsLibInitFunc>(m_module, "FtsLibInit");
    FtsLibFini = Bind<FtsLibFiniFunc>(m_module, "FtsLibFini");
    NewFtsOption = Bind<NewFtsOptionFunc>(m_module, "NewFtsOption");
    CreateTransferInstance = Bind<CreateTransferInstanceFunc>(m_module, "CreateTransferInstance");
    CalcCrc32 = Bind<CalcCrc32Func>(m_module, "CalcCrc32");
}

FerrixModule::~FerrixModule() {
    if (m_module) FreeLibrary(m_module);
}

bool FerrixModule::Loaded() const {
    // True only when the module loaded and all five exports were found.
    return m_module && FtsLibInit && FtsLibFini && NewFtsOption && CreateTransferInstance && CalcCrc32;
}

CurrentFolder::CurrentFolder(const std::string& folder) {
    char previous[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, previous);
    m_previous = previous;
    SetCurrentDirectoryA(folder.c_str());
}

CurrentFolder::~CurrentFolder() { SetCurrentDirectoryA(m_previous.c_str()); }

}  // namespace fttest
