#include "Lingvar.h"

#include "LingvarApp.h"
#include "PngPicture.h"
#include "ResourceText.h"
#include "fw/Module.h"

namespace {

// The resources of this module itself: the module state of a plug-in names its own file.
HINSTANCE OwnResources() { return FwThisModule(); }

}  // namespace

CLingvar& CLingvar::Instance() {
    static CLingvar lingvar;
    return lingvar;
}

void CLingvar::Release() {}

HICON CLingvar::GetIcon(HINSTANCE module, UINT id) { return LoadIconA(module, MAKEINTRESOURCEA(LOWORD(id))); }

HICON CLingvar::GetIcon(UINT id) { return GetIcon(OwnResources(), id); }

char* CLingvar::GetXml(HINSTANCE module, UINT id) { return CopyXmlResource(module, id); }

char* CLingvar::GetXml(UINT id) { return GetXml(OwnResources(), id); }

CString CLingvar::GetString(HINSTANCE module, UINT id) { return LoadResourceText(module, id); }

CString CLingvar::GetString(UINT id) { return GetString(OwnResources(), id); }

void CLingvar::FreeBuffer(void* buffer, bool isArray) { FreeResourceBuffer(buffer, isArray); }

HANDLE CLingvar::GetImage(HINSTANCE module, UINT id, UINT type, int cx, int cy, UINT flags) {
    return LoadImageA(module, MAKEINTRESOURCEA(LOWORD(id)), type, cx, cy, flags);
}

HANDLE CLingvar::GetImage(UINT id, UINT type, int cx, int cy, UINT flags) {
    return GetImage(OwnResources(), id, type, cx, cy, flags);
}

HBITMAP CLingvar::GetPngBitmap(UINT id, BOOL premultiply) {
    if (!CLingvarApp::Instance().InitInstance()) return nullptr;
    return LoadPngPicture(OwnResources(), id, premultiply);
}

HMENU CLingvar::GetMenu(HINSTANCE module, UINT id) { return LoadMenuA(module, MAKEINTRESOURCEA(LOWORD(id))); }

HMENU CLingvar::GetMenu(UINT id) { return GetMenu(OwnResources(), id); }
