// Ferrix.dll of the build copied into a scratch program folder, with or without the modules
// that ship beside it, loaded by full path and bound by name as the software manager binds it.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include <testsupport/ScratchFolder.h>

#include "ferrix/FtsInterface.h"

namespace fttest {

class FerrixModule {
public:
    // Copies Ferrix.dll and k9sdk.dll, then each of besides ("Log.dll", "qvzlib.dll", "lzma.exe").
    explicit FerrixModule(const std::vector<std::string>& besides);
    ~FerrixModule();
    FerrixModule(const FerrixModule&) = delete;
    FerrixModule& operator=(const FerrixModule&) = delete;

    bool Loaded() const;
    const std::string& Folder() const { return m_folder.Path(); }

    FtsLibInitFunc FtsLibInit = nullptr;
    FtsLibFiniFunc FtsLibFini = nullptr;
    NewFtsOptionFunc NewFtsOption = nullptr;
    CreateTransferInstanceFunc CreateTransferInstance = nullptr;
    CalcCrc32Func CalcCrc32 = nullptr;

private:
    testsupport::ScratchFolder m_folder{"程序"};
    HMODULE m_module = nullptr;
};

// Every module that ships beside Ferrix.dll.
std::vector<std::string> AllBesides();

// Runs the current folder elsewhere for the scope (the logger looks for "log.xml" there).
class CurrentFolder {
public:
    explicit CurrentFolder(const std::string& folder);
    ~CurrentFolder();

private:
    std::string m_previous;
};

}  // namespace fttest
