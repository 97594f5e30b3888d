// A resource module for the configuration tests, built as Lingvar.dll beside the test host and
// copied as Marvent.dll (the trade-side text module; each copy a module with its own documents): it
// serves "CLingvar" and "Marvent" with the documents the test gives it through FakeLingvarSetXml,
// and counts the buffers it hands out and gets back.
#include <windows.h>

#include <map>
#include <mutex>
#include <string>

#include "ILangInterface.h"

namespace {

std::mutex g_lock;
std::map<UINT, std::string> g_documents;
int g_outstanding = 0;
int g_handedOut = 0;

class CFakeLingvar final : public ILangInterface {
public:
    void Release() override {}
    HICON GetIcon(HINSTANCE, UINT) override { return nullptr; }
    HICON GetIcon(UINT) override { return nullptr; }
    char* GetXml(HINSTANCE, UINT id) override { return GetXml(id); }
    char* GetXml(UINT id) override {
        std::lock_guard<std::mutex> hold(g_lock);
        auto it = g_documents.find(id);
        if (it == g_documents.end()) return nullptr;
        char* buffer = new char[it->second.size() + 1];
        memcpy(buffer, it->second.c_str(), it->second.size() + 1);
        ++g_outstanding;
        ++g_handedOut;
        return buffer;
    }
    CString GetString(HINSTANCE, UINT id) override { return GetString(id); }
    // The one text the configuration core asks for: the base name of the own-selection blocks.
    CString GetString(UINT id) override { return id == 4370 ? CString("自选") : CString(); }
    void FreeBuffer(void* buffer, bool isArray) override {
        if (!buffer) return;
        std::lock_guard<std::mutex> hold(g_lock);
        --g_outstanding;
        if (isArray)
            delete[] static_cast<char*>(buffer);
        else
            delete static_cast<char*>(buffer);
    }
    HANDLE GetImage(HINSTANCE, UINT, UINT, int, int, UINT) override { return nullptr; }
    HANDLE GetImage(UINT, UINT, int, int, UINT) override { return nullptr; }
    HBITMAP GetPngBitmap(UINT, BOOL) override { return nullptr; }
    HMENU GetMenu(HINSTANCE, UINT) override { return nullptr; }
    HMENU GetMenu(UINT) override { return nullptr; }
};

CFakeLingvar g_lingvar;

}  // namespace

extern "C" {

void* __stdcall GetServiceObject(const char* name, const char* param) {
    (void)param;
    if (!name || (strcmp(name, "CLingvar") != 0 && strcmp(name, "Marvent") != 0)) return nullptr;
    return static_cast<ILangInterface*>(&g_lingvar);
}

// NULL text removes the document.
void __stdcall FakeLingvarSetXml(UINT id, const char* text) {
    std::lock_guard<std::mutex> hold(g_lock);
    if (text)
        g_documents[id] = text;
    else
        g_documents.erase(id);
}

// Buffers handed out by GetXml and not yet given back.
int __stdcall FakeLingvarOutstanding() {
    std::lock_guard<std::mutex> hold(g_lock);
    return g_outstanding;
}

// Buffers handed out by GetXml in all.
int __stdcall FakeLingvarHandedOut() {
    std::lock_guard<std::mutex> hold(g_lock);
    return g_handedOut;
}

}  // extern "C"
