// Marvent stand-in: the trade-side text module. It answers "Marvent.Marvent" with the resource
// interface of Lingvar over its own resources, which hold one document: the default trade
// parameters, "XML" 4009. Every other id finds nothing; it has no texts, pictures or menus.
#include <windows.h>

#include <cstring>

#include "ILangInterface.h"
#include "ResourceText.h"
#include "fw/Module.h"

namespace {

class CMarventText final : public ILangInterface {
public:
    void Release() override {}
    HICON GetIcon(HINSTANCE module, UINT id) override { return LoadIconA(module, MAKEINTRESOURCEA(LOWORD(id))); }
    HICON GetIcon(UINT id) override { return GetIcon(FwThisModule(), id); }
    char* GetXml(HINSTANCE module, UINT id) override { return CopyXmlResource(module, id); }
    char* GetXml(UINT id) override { return GetXml(FwThisModule(), id); }
    CString GetString(HINSTANCE module, UINT id) override { return LoadResourceText(module, id); }
    CString GetString(UINT id) override { return GetString(FwThisModule(), id); }
    void FreeBuffer(void* buffer, bool isArray) override { FreeResourceBuffer(buffer, isArray); }
    HANDLE GetImage(HINSTANCE module, UINT id, UINT type, int cx, int cy, UINT flags) override {
        return LoadImageA(module, MAKEINTRESOURCEA(LOWORD(id)), type, cx, cy, flags);
    }
    HANDLE GetImage(UINT id, UINT type, int cx, int cy, UINT flags) override {
        return GetImage(FwThisModule(), id, type, cx, cy, flags);
    }
    HBITMAP GetPngBitmap(UINT, BOOL) override { return nullptr; }
    HMENU GetMenu(HINSTANCE module, UINT id) override { return LoadMenuA(module, MAKEINTRESOURCEA(LOWORD(id))); }
    HMENU GetMenu(UINT id) override { return GetMenu(FwThisModule(), id); }
};

CMarventText g_text;

}  // namespace

extern "C" {

int __stdcall InitEntity() { return 1; }

int __stdcall UninitEntity() { return 1; }

void* __stdcall GetServiceObject(const char* name, const char* param) {
    (void)param;
    try {
        if (name && strcmp(name, "Marvent") == 0) return static_cast<ILangInterface*>(&g_text);
    } catch (...) {
    }
    return nullptr;
}

}  // extern "C"
