/*
 * Loads the transfer library from the given folder, binds its five exports through GetProcAddress
 * and runs its init; Unload runs the fini export, frees the module and clears every field.
 */
#include "FtsLibLoader.h"

#include "ManagerLog.h"

namespace {

template <typename Function>
Function Bind(HMODULE module, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace

int CFtsLibLoader::Load(const std::string& folder, const char* fileName) {
    // By full path, so that no other folder can lend us a library of that name.
    const std::string path = folder + fileName;
    // The altered search path lets the library's own dependencies be found in its folder.
    module = LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!module) {
        ManagerLog(MLOG_ERROR, "加载%s失败[错误号:%d]，请检查动态库是否存在或损坏!", fileName, static_cast<int>(GetLastError()));
        return 1;
    }
    FtsLibInit = Bind<FtsLibInitFunc>(module, "FtsLibInit");
    FtsLibFini = Bind<FtsLibFiniFunc>(module, "FtsLibFini");
    NewFtsOption = Bind<NewFtsOptionFunc>(module, "NewFtsOption");
    CreateTransferInstance = Bind<CreateTransferInstanceFunc>(module, "CreateTransferInstance");
    CalcCrc32 = Bind<CalcCrc32Func>(module, "CalcCrc32");
    if (FtsLibInit) {
        int result = FtsLibInit();
        if (result != 0) ManagerLog(MLOG_ERROR, "FtsLibInit调用失败，错误号:%d!", result);
        else ManagerLog(MLOG_INFO, "FtsLibInit调用成功");
    }
    return 0;
}

void CFtsLibLoader::Unload() {
    if (FtsLibFini) FtsLibFini();
    if (module) FreeLibrary(module);
    *this = CFtsLibLoader();
}
