// How the tests reach the resource module: through the test host's registry by its dotted name,
// exactly as the configuration core does, and by the module handle the controls library uses.
#pragma once

#include <windows.h>

#include <string>

#include "ILangInterface.h"

namespace lingvartest {

// "Lingvar.CLingvar" through the host (loads and initialises Lingvar.dll on first use).
ILangInterface* Lingvar();
// The loaded Lingvar.dll (loaded through the host first).
HMODULE LingvarModule();
// The bytes of a file that the build copied beside the test host ("xml\" holds the documents).
std::string BuiltFile(const std::string& relative);
// The buffer of GetXml as bytes: everything up to the terminating zero that the caller asked
// to be there (size is the expected length), freed through the interface.
std::string TakeXml(ILangInterface* source, char* buffer, size_t size);

}  // namespace lingvartest
