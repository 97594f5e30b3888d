#include "FakeResources.h"

#include "TestHost.h"

namespace corvanetest {
namespace {

typedef void(__stdcall* SetXmlProc)(UINT id, const char* text);
typedef int(__stdcall* OutstandingProc)();

// Through the host's loader, so the engine's own lookup finds the same module.
HMODULE FakeModule() { return testhost::Plugins().GetModuleHandle("Lingvar.dll"); }

template <typename Proc>
Proc Export(const char* name) {
    HMODULE module = FakeModule();
    return module ? reinterpret_cast<Proc>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

}  // namespace

void SetBuiltinXml(UINT id, const std::string& text) {
    if (SetXmlProc set = Export<SetXmlProc>("FakeLingvarSetXml")) set(id, text.c_str());
}

void RemoveBuiltinXml(UINT id) {
    if (SetXmlProc set = Export<SetXmlProc>("FakeLingvarSetXml")) set(id, nullptr);
}

int OutstandingBuiltinBuffers() {
    OutstandingProc outstanding = Export<OutstandingProc>("FakeLingvarOutstanding");
    return outstanding ? outstanding() : -1;
}

}  // namespace corvanetest
