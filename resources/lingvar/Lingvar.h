// CLingvar: the resource module's one service object ("Lingvar.CLingvar"). It keeps no state:
// every operation reads the resources of the module it is asked about, or of Lingvar.dll itself.
#pragma once

#include "ILangInterface.h"

class CLingvar : public ILingvar {
public:
    void Release() override;
    HICON GetIcon(HINSTANCE module, UINT id) override;
    HICON GetIcon(UINT id) override;
    char* GetXml(HINSTANCE module, UINT id) override;
    char* GetXml(UINT id) override;
    CString GetString(HINSTANCE module, UINT id) override;
    CString GetString(UINT id) override;
    void FreeBuffer(void* buffer, bool isArray) override;
    HANDLE GetImage(HINSTANCE module, UINT id, UINT type, int cx, int cy, UINT flags) override;
    HANDLE GetImage(UINT id, UINT type, int cx, int cy, UINT flags) override;
    HBITMAP GetPngBitmap(UINT id, BOOL premultiply) override;
    HMENU GetMenu(HINSTANCE module, UINT id) override;
    HMENU GetMenu(UINT id) override;

    // The one instance, alive from load to unload.
    static CLingvar& Instance();
};
