/*
 * Loads Bundrel.dll once, by full path from the folder of the running program, and binds three of
 * its exports to the function pointers of a BundrelLibrary. Bundrel keeps that record in a
 * function-local static, which is never unloaded. Service then asks the bound instance export for
 * the service object.
 */
#include "bundrel_library.h"

#include <string>

namespace packtest {

namespace {

std::string ProgramFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string file = path;
    // If the path has no backslash, npos + 1 wraps to 0 and the folder is empty.
    return file.substr(0, file.find_last_of('\\') + 1);
}

BundrelLibrary Load() {
    BundrelLibrary library;
    std::string path = ProgramFolder() + "Bundrel.dll";
    // With a full path, this flag makes the DLL's own dependencies resolve from its folder first.
    library.module = LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    // On failure every function pointer stays null.
    if (!library.module) return library;
    library.init = reinterpret_cast<PackServiceInitFunction>(
        GetProcAddress(library.module, "PackServiceInit"));
    library.instance = reinterpret_cast<PackServiceInstanceFunction>(
        GetProcAddress(library.module, "getPackServiceInstance"));
    library.info = reinterpret_cast<int(__stdcall*)(int, SERVICE_INFO*)>(
        GetProcAddress(library.module, "getPackServiceInfo"));
    return library;
}

}  // namespace

const BundrelLibrary& Bundrel() {
    // Kept loaded for the whole run: the service object lives as long as the library.
    static const BundrelLibrary library = Load();
    return library;
}

IPackService* Service() {
    const BundrelLibrary& library = Bundrel();
    // A missing instance export yields null.
    return library.instance ? library.instance(nullptr) : nullptr;
}

}  // namespace packtest
