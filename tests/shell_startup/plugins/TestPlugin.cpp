// A test plug-in; PLUGIN_NAME names it. Every entry point reports "<name>.<call>" to the test
// host's TestHostRecord export (found through the host binding) and:
//   GetServiceObject("Missing", ...)   -> NULL
//   GetServiceObject("Relay", name)    -> HostGetObject(name, ""), a lookup back through the host
//   GetServiceObject(anything else)    -> this plug-in's ITestService
//   GetEntityInstance(name, arg)       -> arg + 1
#include <windows.h>

#include <string>

#include "HostBinding.h"
#include "TestService.h"

namespace {

// Signature of the host's TestHostRecord export.
typedef void(__stdcall* RecordProc)(const char*);

// The host and its export are looked up on every call. Without either, nothing is recorded, and
// the name prefix keeps calls from several plug-ins apart in one record.
void Record(const std::string& call) {
    HMODULE host = GetHostModule();
    RecordProc record =
        host ? reinterpret_cast<RecordProc>(reinterpret_cast<void*>(GetProcAddress(host, "TestHostRecord"))) : nullptr;
    if (record) record((std::string(PLUGIN_NAME) + "." + call).c_str());
}

// One shared instance answers every request, so LastObjectName and LastParam always reflect the
// most recent GetServiceObject call.
class CTestService : public ITestService {
public:
    const char* PluginName() override { return PLUGIN_NAME; }
    const char* LastObjectName() override { return lastObject.c_str(); }
    const char* LastParam() override { return lastParam.c_str(); }
    // The module is found from the address of a function inside this plug-in, so the path is this
    // DLL's file, not the host's. UNCHANGED_REFCOUNT keeps the lookup from holding the DLL loaded.
    // The returned pointer stays valid until the next call.
    const char* ModulePath() override {
        char path[MAX_PATH] = {};
        HMODULE self = nullptr;
        GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           reinterpret_cast<LPCSTR>(&Record), &self);
        GetModuleFileNameA(self, path, MAX_PATH);
        modulePath = path;
        return modulePath.c_str();
    }

    std::string lastObject;
    std::string lastParam;
    std::string modulePath;
};

// A single global, so every caller of GetServiceObject in this plug-in receives the same object.
CTestService g_service;

}  // namespace

extern "C" {

int __stdcall InitEntity() {
    try {
        Record("InitEntity");
    } catch (...) {
    }
    // Initialisation reports success even if recording throws.
    return 1;
}

void __stdcall UninitEntity() {
    try {
        Record("UninitEntity");
    } catch (...) {
    }
}

#ifndef PLUGIN_WITHOUT_SERVICES
void* __stdcall GetServiceObject(const char* objectName, const char* param) {
    try {
        std::string name = objectName ? objectName : "";
        std::string text = param ? param : "";
        // The call is recorded before any answer is chosen, so requests for "Missing" and "Relay"
        // are in the record too.
        Record("GetServiceObject(" + name + "," + text + ")");
        if (name == "Missing") return nullptr;
        // Sends the lookup back through the host's registry, so a test can see one plug-in's
        // request reach another.
        if (name == "Relay") return HostGetObject(text.c_str(), "");
        g_service.lastObject = name;
        g_service.lastParam = text;
        // The cast hands out the ITestService interface pointer that callers expect, not the
        // concrete class.
        return static_cast<ITestService*>(&g_service);
    } catch (...) {
        return nullptr;
    }
}

int __stdcall GetEntityInstance(const char* name, int arg) {
    try {
        Record(std::string("GetEntityInstance(") + (name ? name : "") + "," + std::to_string(arg) + ")");
    } catch (...) {
    }
    return arg + 1;
}

void __stdcall OnMenuMessage(const char* command) {
    try {
        Record(std::string("OnMenuMessage(") + (command ? command : "") + ")");
    } catch (...) {
    }
}

void __stdcall OnFrameNotify(int code) {
    try {
        Record("OnFrameNotify(" + std::to_string(code) + ")");
    } catch (...) {
    }
}
#endif

}  // extern "C"
