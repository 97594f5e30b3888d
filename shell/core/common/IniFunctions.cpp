// Profile (INI) helpers that check the file first, so that no call falls back to the
// Windows folder's win.ini or creates a file as a side effect. Reads hold the file's lock, so that
// they never meet a change of ours replacing it, and read the file that holds its last save
// (CIniFileRead); a change goes through ChangeIniFile.
#include "shell/common/IniFunctions.h"

#include <vector>

#include "IniFileChange.h"
#include "IniFileRead.h"

namespace {

bool FileExists(const char* path) {
    if (!path) return false;
    DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

BOOL GetIniKeyNames(const char* section, CStringArray* out, const char* path) {
    if (!out) return FALSE;
    out->RemoveAll();
    if (!FileExists(path)) return FALSE;
    const CIniFileRead read(path);
    WIN32_FILE_ATTRIBUTE_DATA info;
    if (!read.Readable() || !GetFileAttributesExA(read.Path(), GetFileExInfoStandard, &info) || info.nFileSizeHigh != 0 ||
        info.nFileSizeLow == 0 || info.nFileSizeLow > kIniNamesFileByteLimit) {
        return FALSE;
    }
    // The names of a section never take more room than the file itself.
    std::vector<char> names(info.nFileSizeLow + 1, 0);
    DWORD size = static_cast<DWORD>(names.size());
    GetPrivateProfileStringA(section, nullptr, "", names.data(), size, read.Path());
    for (DWORD at = 0; at < size && names[at];) {
        CString name(&names[at]);
        out->Add(name);
        at += name.GetLength() + 1;
    }
    return TRUE;
}

CString GetIniString(const char* section, const char* key, const char* defaultText, const char* path) {
    const CIniFileRead read(path);
    if (!read.Readable()) return CString(defaultText);
    CString value;
    for (DWORD size = 256;; size *= 2) {
        char* buffer = value.GetBuffer(static_cast<int>(size));
        DWORD length = GetPrivateProfileStringA(section, key, defaultText ? defaultText : "", buffer, size, read.Path());
        value.ReleaseBuffer(static_cast<int>(length));
        if (length + 1 != size || size >= 64u * 1024 * 1024) break;
    }
    return value;
}

BOOL ReadIniString(const char* section, const char* key, CString& out, const char* path) {
    if (!FileExists(path)) return FALSE;
    out = GetIniString(section, key, "", path);
    return !out.IsEmpty();
}

UINT GetIniInt(const char* section, const char* key, INT defaultValue, const char* path) {
    const CIniFileRead read(path);
    if (!read.Readable()) return static_cast<UINT>(defaultValue);
    return GetPrivateProfileIntA(section, key, defaultValue, read.Path());
}

BOOL ReadIniInt(const char* section, const char* key, int* out, const char* path) {
    if (!FileExists(path)) return FALSE;
    const UINT missing = 2147483647u;
    UINT value = GetIniInt(section, key, static_cast<INT>(missing), path);
    if (value == missing) {
        if (out) *out = 0;
        return FALSE;
    }
    if (out) *out = static_cast<int>(value);
    return TRUE;
}

BOOL WriteIniString(const char* section, const char* key, const char* value, const char* path) {
    if (!FileExists(path)) return FALSE;
    return ChangeIniFile(path, IniFileAbsent::Refuse, [section, key, value](const char* copy) {
        return WritePrivateProfileStringA(section, key, value, copy);
    });
}
