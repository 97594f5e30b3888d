// Passwords of the configuration files under the user's data-protection key. crypt32 is bound
// at run time from the system folder so that every module linking the common library gets it
// without a link-line change of its own. Nothing here logs: the texts are secrets.
#include "shell/common/ProtectedText.h"

#include <wincrypt.h>

#include <string>
#include <vector>

#include "shell/common/SystemLibrary.h"

namespace {

typedef BOOL(WINAPI* ProtectProc)(DATA_BLOB*, LPCWSTR, DATA_BLOB*, PVOID, CRYPTPROTECT_PROMPTSTRUCT*, DWORD,
                                  DATA_BLOB*);
typedef BOOL(WINAPI* UnprotectProc)(DATA_BLOB*, LPWSTR*, DATA_BLOB*, PVOID, CRYPTPROTECT_PROMPTSTRUCT*, DWORD,
                                    DATA_BLOB*);

struct Crypt32 {
    ProtectProc protect = nullptr;
    UnprotectProc unprotect = nullptr;

    Crypt32() {
        // Kept for the life of the process: the two entry points are used to the end.
        HMODULE module = LoadSystemLibrary("crypt32.dll");
        protect = BindProc<ProtectProc>(module, "CryptProtectData");
        unprotect = BindProc<UnprotectProc>(module, "CryptUnprotectData");
    }
};

const Crypt32& Bound() {
    static const Crypt32 bound;  // made once, thread-safe
    return bound;
}

int HexDigit(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    return -1;
}

// The bytes of hexadecimal text; FALSE for an empty or odd-length text or any other character.
bool DecodeHex(const char* text, std::vector<BYTE>& bytes) {
    size_t length = strlen(text);
    if (length == 0 || length % 2 != 0) return false;
    bytes.resize(length / 2);
    for (size_t at = 0; at < length; at += 2) {
        int high = HexDigit(text[at]);
        int low = HexDigit(text[at + 1]);
        if (high < 0 || low < 0) return false;
        bytes[at / 2] = static_cast<BYTE>(high * 16 + low);
    }
    return true;
}

void Wipe(void* data, size_t size) { SecureZeroMemory(data, size); }

}  // namespace

BOOL ProtectText(const char* plain, CString& stored) {
    stored.Empty();
    if (!plain || !*plain) return TRUE;
    const Crypt32& crypt = Bound();
    if (!crypt.protect) return FALSE;

    DATA_BLOB input = {static_cast<DWORD>(strlen(plain)), reinterpret_cast<BYTE*>(const_cast<char*>(plain))};
    DATA_BLOB output = {0, nullptr};
    if (!crypt.protect(&input, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &output)) return FALSE;

    static const char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(output.cbData * 2);
    for (DWORD at = 0; at < output.cbData; ++at) {
        hex += kDigits[output.pbData[at] >> 4];
        hex += kDigits[output.pbData[at] & 0x0F];
    }
    LocalFree(output.pbData);
    stored = hex.c_str();
    return TRUE;
}

CString UnprotectText(const char* stored) {
    if (!stored) return CString();
    std::vector<BYTE> bytes;
    if (!DecodeHex(stored, bytes)) return CString(stored);
    const Crypt32& crypt = Bound();
    if (!crypt.unprotect) return CString(stored);

    DATA_BLOB input = {static_cast<DWORD>(bytes.size()), bytes.data()};
    DATA_BLOB output = {0, nullptr};
    if (!crypt.unprotect(&input, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &output))
        return CString(stored);

    // A writer that protected the terminator too is read the same: the text ends at its first zero.
    DWORD length = 0;
    while (length < output.cbData && output.pbData[length] != 0) ++length;
    CString plain(reinterpret_cast<const char*>(output.pbData), static_cast<int>(length));
    Wipe(output.pbData, output.cbData);
    LocalFree(output.pbData);
    return plain;
}
