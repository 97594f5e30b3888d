/*
 * Loads Dallow.dll from the test program's folder, looks up its DallowFunc entry and calls it; Run
 * needs both the load and the lookup to have succeeded.
 */
#include "testsupport/DallowLibrary.h"

#include "testsupport/Files.h"

namespace testsupport {

DallowLibrary::DallowLibrary() {
    module_ = LoadLibraryExA((ProgramFolder() + "Dallow.dll").c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (module_) entry_ = reinterpret_cast<Entry>(reinterpret_cast<void*>(GetProcAddress(module_, "DallowFunc")));
}

DallowLibrary::~DallowLibrary() { Free(); }

int DallowLibrary::Run() const {
    char commandLine[] = "";
    return entry_(nullptr, GetModuleHandleA(nullptr), commandLine, SW_SHOWNORMAL);
}

void DallowLibrary::Free() {
    if (module_) FreeLibrary(module_);
    module_ = nullptr;
    entry_ = nullptr;
}

}  // namespace testsupport
