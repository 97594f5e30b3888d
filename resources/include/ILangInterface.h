// The resource-provider interface of the resource module "Lingvar.CLingvar" (and of the trade-side
// text module "Marvent.Marvent"): texts, built-in XML documents, pictures and menus by id.
#pragma once

#include <windows.h>

#include "fw/String.h"

// Slots in this order; callers use them by position. Ids are integer resource names (low word).
// Operations without a module handle use the resources of the module that serves the object.
class ILangInterface {
public:
    // 0: nothing; the object lives as long as its module.
    virtual void Release() = 0;
    // 1, 2: LoadIcon of the module; NULL when missing.
    virtual HICON GetIcon(HINSTANCE module, UINT id) = 0;
    virtual HICON GetIcon(UINT id) = 0;
    // 3, 4: a new buffer with the bytes of the "XML" resource and a terminating zero, or NULL.
    // Give it back through FreeBuffer(buffer, true) of the same object.
    virtual char* GetXml(HINSTANCE module, UINT id) = 0;
    virtual char* GetXml(UINT id) = 0;
    // 5, 6: the string-table text (at most 259 characters); empty when missing.
    virtual CString GetString(HINSTANCE module, UINT id) = 0;
    virtual CString GetString(UINT id) = 0;
    // 7: releases a buffer handed out by this object (array delete when isArray); NULL is ignored.
    virtual void FreeBuffer(void* buffer, bool isArray) = 0;
    // 8, 9: LoadImage of the module (IMAGE_BITMAP, IMAGE_ICON or IMAGE_CURSOR); NULL when missing.
    virtual HANDLE GetImage(HINSTANCE module, UINT id, UINT type, int cx, int cy, UINT flags) = 0;
    virtual HANDLE GetImage(UINT id, UINT type, int cx, int cy, UINT flags) = 0;
    // 10: the "PNG" resource decoded into a DIB section the caller deletes; with premultiply the
    // colour bytes of a 32-bit picture are scaled by its alpha. NULL when missing or undecodable.
    virtual HBITMAP GetPngBitmap(UINT id, BOOL premultiply) = 0;
    // 11, 12: LoadMenu of the module; NULL when missing.
    virtual HMENU GetMenu(HINSTANCE module, UINT id) = 0;
    virtual HMENU GetMenu(UINT id) = 0;

protected:
    ~ILangInterface() {}
};

// The resource module's own name for the same interface.
class ILingvar : public ILangInterface {
protected:
    ~ILingvar() {}
};
