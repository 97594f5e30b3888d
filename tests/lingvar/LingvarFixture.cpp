/*
 * Implements the fixture helpers: it finds the resource object through the host by its dotted
 * name, finds the library's handle by its full path, reads the files copied beside the host, and
 * copies then frees GetXml buffers.
 */
#include "LingvarFixture.h"

#include "HostBinding.h"
#include <testsupport/Files.h>

namespace lingvartest {

ILangInterface* Lingvar() { return static_cast<ILangInterface*>(HostGetObject("Lingvar.CLingvar", "")); }

HMODULE LingvarModule() {
    // The call through the host comes first, so the library is loaded before GetModuleHandleA
    // looks for it; that function never loads a library itself.
    Lingvar();
    return GetModuleHandleA((testsupport::ProgramFolder() + "Lingvar.dll").c_str());
}

std::string BuiltFile(const std::string& relative) {
    return testsupport::ReadWholeFile(testsupport::ProgramFolder() + relative);
}

std::string TakeXml(ILangInterface* source, char* buffer, size_t size) {
    if (!buffer) return std::string();
    // size + 1 bytes are copied, so the buffer's terminating zero ends up in the string and
    // callers compare against the expected text plus '\0'.
    std::string bytes(buffer, size + 1);  // the terminating zero included
    source->FreeBuffer(buffer, true);
    return bytes;
}

}  // namespace lingvartest
