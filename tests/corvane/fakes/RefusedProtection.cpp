#include "RefusedProtection.h"

#include <cstring>

#include "shell/common/SystemLibrary.h"

namespace corvanetest {
namespace {

// "xor eax, eax" and a return that takes the seven arguments off the stack where the callee
// cleans them (32-bit stdcall); a plain return for the 64-bit convention.
#if defined(_WIN64)
const BYTE kRefuse[] = {0x31, 0xC0, 0xC3};
#else
const BYTE kRefuse[] = {0x31, 0xC0, 0xC2, 0x1C, 0x00};
#endif

bool Write(BYTE* at, const BYTE* bytes, size_t size) {
    DWORD previous = 0;
    if (!VirtualProtect(at, size, PAGE_EXECUTE_READWRITE, &previous)) return false;
    memcpy(at, bytes, size);
    VirtualProtect(at, size, previous, &previous);
    FlushInstructionCache(GetCurrentProcess(), at, size);
    return true;
}

}  // namespace

RefusedProtection::RefusedProtection() : m_entry(nullptr), m_saved() {
    HMODULE crypt32 = LoadSystemLibrary("crypt32.dll");  // the one the protection code binds
    BYTE* entry = crypt32 ? reinterpret_cast<BYTE*>(GetProcAddress(crypt32, "CryptProtectData")) : nullptr;
    if (!entry) return;
    memcpy(m_saved, entry, sizeof kRefuse);
    if (Write(entry, kRefuse, sizeof kRefuse)) m_entry = entry;
}

RefusedProtection::~RefusedProtection() {
    if (m_entry) Write(m_entry, m_saved, sizeof kRefuse);
}

}  // namespace corvanetest
