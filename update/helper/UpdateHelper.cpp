#include "update/UpdateHelper.h"

#include <windows.h>

CUpdateHelper::CUpdateHelper() {}
CUpdateHelper::~CUpdateHelper() {}
CUpdateHelper::CUpdateHelper(const CUpdateHelper&) {}
CUpdateHelper& CUpdateHelper::operator=(const CUpdateHelper&) { return *this; }

int CUpdateHelper::SplitParam(const char* text, std::vector<CString>& parts, char separator) {
    parts.clear();
    if (!text) return 0;
    CString current;
    for (const char* at = text;; ++at) {
        char ch = *at;
        if (ch == separator || ch == '\t' || ch == '\0') {
            if (!current.IsEmpty()) {
                parts.push_back(current);
                current.Empty();
            }
            if (ch == '\0') break;
        } else {
            current += ch;
        }
    }
    return static_cast<int>(parts.size());
}

CString CUpdateHelper::GetCurrentDir() {
    char path[MAX_PATH + 1] = {};
    DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return CString();
    CString folder(path);
    int cut = -1;
    for (int at = 0; at < folder.GetLength(); ++at) {
        // A GBK trail byte can equal '\\'; skip the trail of every lead byte.
        if (IsDBCSLeadByte(static_cast<BYTE>(folder[at]))) {
            ++at;
            continue;
        }
        if (folder[at] == '\\' || folder[at] == '/') cut = at;
    }
    if (cut >= 0) folder.Truncate(cut);
    return folder;
}

void CUpdateHelper::CheckPath(const char* path) {
    if (!path) return;
    CString copy(path);
    for (int at = 0; at < copy.GetLength(); ++at) {
        // A GBK trail byte can equal '\\': only separators turn into '/'.
        if (IsDBCSLeadByte(static_cast<BYTE>(copy[at])))
            ++at;
        else if (copy[at] == '\\')
            copy.SetAt(at, '/');
    }
    std::vector<CString> parts;
    if (SplitParam(copy, parts, '/') < 2) return;
    CString built = parts[0];
    for (size_t at = 1; at < parts.size(); ++at) {
        built += "/";
        built += parts[at];
        if (GetFileAttributesA(built) == INVALID_FILE_ATTRIBUTES) CreateDirectoryA(built, nullptr);
    }
}

void CUpdateHelper::RemoveDir(const char* path) {
    if (!path || !*path) return;
    CString pattern(path);
    pattern += "/*";
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern, &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            if (strcmp(found.cFileName, ".") == 0 || strcmp(found.cFileName, "..") == 0) continue;
            CString child(path);
            child += "/";
            child += found.cFileName;
            // A link to a folder is removed as a link; what it points to is not ours to empty.
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                !(found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
                RemoveDir(child);
            else if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveDirectoryA(child);
            else
                DeleteFileA(child);
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    RemoveDirectoryA(path);
}

UP_SERVER_CFG::UP_SERVER_CFG() : port(0) {}
UP_SERVER_CFG::UP_SERVER_CFG(const UP_SERVER_CFG& other) : address(other.address), port(other.port) {}
UP_SERVER_CFG& UP_SERVER_CFG::operator=(const UP_SERVER_CFG& other) {
    address = other.address;
    port = other.port;
    return *this;
}
UP_SERVER_CFG::~UP_SERVER_CFG() {}

LOGITEM::LOGITEM() : major(0), minor(0), patch(0) {}
LOGITEM::LOGITEM(const LOGITEM& other)
    : major(other.major), minor(other.minor), patch(other.patch), text(other.text) {}
LOGITEM& LOGITEM::operator=(const LOGITEM& other) {
    major = other.major;
    minor = other.minor;
    patch = other.patch;
    text = other.text;
    return *this;
}
LOGITEM::~LOGITEM() {}
