#include "ResourceText.h"

#include <cstring>
#include <new>

char* CopyXmlResource(HINSTANCE module, UINT id) {
    // No language given: the lookup falls back to the one language the module carries.
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(LOWORD(id)), "XML");
    if (!found) return nullptr;
    DWORD size = SizeofResource(module, found);
    HGLOBAL loaded = LoadResource(module, found);
    if (!loaded) return nullptr;
    const void* bytes = LockResource(loaded);
    if (!bytes) return nullptr;
    char* copy = new (std::nothrow) char[size + 1];
    if (!copy) return nullptr;
    memcpy(copy, bytes, size);
    copy[size] = '\0';  // callers take the document as zero-terminated text
    return copy;
}

void FreeResourceBuffer(void* buffer, bool isArray) {
    if (!buffer) return;
    if (isArray)
        delete[] static_cast<char*>(buffer);
    else
        delete static_cast<char*>(buffer);
}

CString LoadResourceText(HINSTANCE module, UINT id) {
    char text[260] = {};
    LoadStringA(module, LOWORD(id), text, 260);
    return CString(text);
}
