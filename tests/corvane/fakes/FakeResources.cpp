/*
 * Wraps the exports of the fake resource module for the tests. Each call looks up the module by
 * file name through the test host's loader, resolves one export and calls it. The same code
 * therefore drives the built-in copy and the trade-side copy separately. When the module or the
 * export is missing, the setters do nothing and the counters return -1.
 */
#include "FakeResources.h"

#include "TestHost.h"

namespace corvanetest {
namespace {

const char kBuiltinModule[] = "Lingvar.dll";
const char kTradeSideModule[] = "Marvent.dll";

typedef void(__stdcall* SetXmlProc)(UINT id, const char* text);
typedef int(__stdcall* CountProc)();

// Through the host's loader, so the engine's own lookup finds the same module.
template <typename Proc>
Proc Export(const char* module, const char* name) {
    HMODULE handle = testhost::Plugins().GetModuleHandle(module);
    return handle ? reinterpret_cast<Proc>(reinterpret_cast<void*>(GetProcAddress(handle, name))) : nullptr;
}

void SetXml(const char* module, UINT id, const char* text) {
    if (SetXmlProc set = Export<SetXmlProc>(module, "FakeLingvarSetXml")) set(id, text);
}

int Count(const char* module, const char* name) {
    CountProc count = Export<CountProc>(module, name);
    // -1 marks a missing module or export, which no real count can be, since counts start at 0.
    return count ? count() : -1;
}

}  // namespace

void SetBuiltinXml(UINT id, const std::string& text) { SetXml(kBuiltinModule, id, text.c_str()); }

void RemoveBuiltinXml(UINT id) { SetXml(kBuiltinModule, id, nullptr); }

int OutstandingBuiltinBuffers() { return Count(kBuiltinModule, "FakeLingvarOutstanding"); }

int HandedOutBuiltinBuffers() { return Count(kBuiltinModule, "FakeLingvarHandedOut"); }

void SetTradeSideXml(UINT id, const std::string& text) { SetXml(kTradeSideModule, id, text.c_str()); }

void RemoveTradeSideXml(UINT id) { SetXml(kTradeSideModule, id, nullptr); }

int OutstandingTradeSideBuffers() { return Count(kTradeSideModule, "FakeLingvarOutstanding"); }

int HandedOutTradeSideBuffers() { return Count(kTradeSideModule, "FakeLingvarHandedOut"); }

}  // namespace corvanetest
