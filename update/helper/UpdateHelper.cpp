/*
 * Implements the update helper's static utilities and the member-by-member copying of the two
 * exported records. SplitParam cuts text into non-empty pieces. CheckPath uses those pieces to
 * walk a path one folder at a time, creating each folder that is missing. GetCurrentDir trims the
 * host's folder, and RemoveDir empties a folder depth first before removing the folder itself.
 */
#include "update/UpdateHelper.h"

#include <windows.h>

#include <files/path_parts.h>

CUpdateHelper::CUpdateHelper() {}
CUpdateHelper::~CUpdateHelper() {}
CUpdateHelper::CUpdateHelper(const CUpdateHelper&) {}
CUpdateHelper& CUpdateHelper::operator=(const CUpdateHelper&) { return *this; }

// Pieces are cut at the separator, at a tab or at the terminating null, and a piece is kept only
// when it is not empty, so runs of separators give nothing: "a,,b\tc" with ',' yields a, b and c,
// and returns 3.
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
    std::string folder = files::ModuleFolder(nullptr);
    if (files::EndsWithSeparator(folder)) folder.pop_back();
    return CString(folder.c_str());
}

void CUpdateHelper::CheckPath(const char* path) {
    if (!path) return;
    std::string copy(path);
    // Every separator becomes '/' so that a single split character serves both kinds.
    for (size_t at = files::NextSeparator(copy); at != std::string::npos; at = files::NextSeparator(copy, at + 1))
        copy[at] = '/';
    std::vector<CString> parts;
    // A path of a single part names nothing after its first part, so nothing is created.
    if (SplitParam(copy.c_str(), parts, '/') < 2) return;
    // The first part (a drive such as "C:") is never created: from "C:\a\b" the loop creates
    // "C:/a" and then "C:/a/b", each only when it is absent.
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
    // Failures inside the loop are ignored; this final removal succeeds only when everything under
    // path has gone.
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
