/*
 * Carries the QvtGetModuleHandle and QvtGetObject exports over one lazily built plug-in manager
 * and registry. The registry resolves plain names through TableObject, which looks in a
 * mutex-guarded table of named objects first and then asks the test's fallback resolver. Plug-ins
 * and tests append lines to a shared call record, which TakeCalls hands out and empties. The
 * exports catch every exception and answer NULL, so nothing thrown crosses the C boundary.
 */
#include "TestHost.h"

#include <windows.h>

#include <map>
#include <mutex>

namespace {

std::mutex g_lock;
std::map<std::string, void*> g_objects;  // upper-case name -> object
AppObjectResolver g_fallback = nullptr;
std::vector<std::string> g_calls;

std::string Upper(const CString& name) {
    std::string upper = name.GetString();
    for (char& ch : upper) ch = static_cast<char>(toupper(static_cast<unsigned char>(ch)));
    return upper;
}

// The table lookup happens under the lock, but the fallback is called after it is released. A
// resolver that calls SetObject or SetAppObjects therefore does not deadlock on the non-recursive
// g_lock.
void* TableObject(const CString& name) {
    AppObjectResolver fallback = nullptr;
    {
        std::lock_guard<std::mutex> hold(g_lock);
        auto it = g_objects.find(Upper(name));
        if (it != g_objects.end()) return it->second;
        fallback = g_fallback;
    }
    return fallback ? fallback(name) : nullptr;
}

}  // namespace

namespace testhost {

CModulePluginMgr& Plugins() {
    static CModulePluginMgr plugins;
    return plugins;
}

CObjectManager& Registry() {
    // Calling Plugins() here constructs the plug-in manager before the registry that uses it, so
    // it is destroyed after the registry.
    static CObjectManager registry(Plugins(), &TableObject);
    return registry;
}

// Names are upper-cased, so "Foo" and "FOO" are one entry; a NULL object erases the entry.
void SetObject(const CString& name, void* object) {
    std::lock_guard<std::mutex> hold(g_lock);
    if (object)
        g_objects[Upper(name)] = object;
    else
        g_objects.erase(Upper(name));
}

void SetAppObjects(AppObjectResolver resolver) {
    std::lock_guard<std::mutex> hold(g_lock);
    g_fallback = resolver;
}

std::vector<std::string> TakeCalls() {
    std::lock_guard<std::mutex> hold(g_lock);
    std::vector<std::string> calls;
    // Swapping empties the record in the same locked step, so no line recorded concurrently is
    // lost or handed out twice.
    calls.swap(g_calls);
    return calls;
}

std::string Folder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string file = path;
    return file.substr(0, file.find_last_of('\\') + 1);
}

void Record(const char* call) {
    std::lock_guard<std::mutex> hold(g_lock);
    // A null call is recorded as an empty line, so the number of recorded calls still matches.
    g_calls.push_back(call ? call : "");
}

}  // namespace testhost

extern "C" {

HMODULE __stdcall QvtGetModuleHandle(const char* moduleFileName) {
    try {
        return testhost::Plugins().GetModuleHandle(moduleFileName);
    } catch (...) {
        return nullptr;
    }
}

void* __stdcall QvtGetObject(const char* objectName, const char* param) {
    try {
        return testhost::Registry().GetObject(objectName, param);
    } catch (...) {
        return nullptr;
    }
}

// Test plug-ins report their calls here.
void __stdcall TestHostRecord(const char* call) {
    try {
        testhost::Record(call);
    } catch (...) {
    }
}

}  // extern "C"
