// Dallow.dll from the test program's folder, loaded while the object lives (or until Free), and
// its probe entry DallowFunc.
#pragma once

#include <windows.h>

namespace testsupport {

class DallowLibrary {
public:
    typedef int(__stdcall* Entry)(HWND, HINSTANCE, LPSTR, int);

    DallowLibrary();
    ~DallowLibrary();
    DallowLibrary(const DallowLibrary&) = delete;
    DallowLibrary& operator=(const DallowLibrary&) = delete;

    // True when the library and its entry were found.
    bool Loaded() const { return entry_ != nullptr; }
    HMODULE Module() const { return module_; }
    // Calls the entry as the system runs it: this program's instance, an empty command line.
    int Run() const;
    void Free();

private:
    HMODULE module_ = nullptr;
    Entry entry_ = nullptr;
};

}  // namespace testsupport
