/*
 * Checks a CFont pointer by asking VirtualQuery whether both ends of its m_hObject field lie in
 * committed, readable pages. Only then is the handle read, and it is returned only if GDI reports
 * a font object.
 */
#include "ReadableFont.h"

#include <cstdint>

namespace {

const DWORD kReadable = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ |
                        PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;

// Returns false for uncommitted, guard or no-access memory. The region that holds the byte answers
// for it.
bool IsReadableByte(const void* address) {
    MEMORY_BASIC_INFORMATION region = {};
    if (::VirtualQuery(address, &region, sizeof region) != sizeof region) return false;
    if (region.State != MEM_COMMIT) return false;
    if (region.Protect & (PAGE_GUARD | PAGE_NOACCESS)) return false;
    return (region.Protect & kReadable) != 0;
}

}  // namespace

HFONT ReadableFontHandle(const CFont* font) {
    if (!font) return nullptr;
    const HGDIOBJ* field = &font->m_hObject;
    const unsigned char* first = reinterpret_cast<const unsigned char*>(field);
    // The field may straddle two pages: both ends must be readable.
    if (!IsReadableByte(first) || !IsReadableByte(first + sizeof(HGDIOBJ) - 1)) return nullptr;
    HGDIOBJ handle = *field;
    if (!handle || ::GetObjectType(handle) != OBJ_FONT) return nullptr;
    return static_cast<HFONT>(handle);
}
