/*
 * Path helpers for the catalogue's downloads and installs, built on Win32 file calls and the
 * files:: path helpers. JoinPath and CreateFolders build paths and folder chains, RemoveFolder
 * tears a tree down depth-first, and GetFileSizeOf reads a size. The three checks screen names and
 * version texts from servers before any of them names a folder on disk. The functions share no
 * state and can be called in any order.
 */
#include "PathFunctions.h"

#include <windows.h>

#include <vector>

#include "files/existing_file.h"
#include "files/path_parts.h"

std::string JoinPath(const std::string& first, const std::string& second) {
    std::string result;
    const bool firstEnds = files::EndsWithSeparator(first);
    const bool secondBegins = !second.empty() && (second[0] == '\\' || second[0] == '/');
    // When both sides bring a separator, the first's last character is dropped. For example,
    // JoinPath("C:\\dl\\", "/x/y") gives "C:\\dl" + "/x/y", which becomes "C:\\dl\\x\\y" after the
    // loop below.
    if (firstEnds && secondBegins) result = first.substr(0, first.size() - 1) + second;
    else if (!firstEnds && !secondBegins) result = first + "\\" + second;
    else result = first + second;
    // The conversion runs after joining, so slashes in either part become backslashes.
    for (char& c : result) {
        if (c == '/') c = '\\';
    }
    return result;
}

void CreateFolders(const std::string& path, bool isFile) {
    // An existing file means its folders exist too, so nothing is created.
    if (isFile && files::IsExistingFile(path)) return;
    // The search starts at index 3, past a root such as "C:\", so the drive alone is never passed.
    // Results are not checked, so folders that already exist are simply passed over.
    for (size_t at = files::NextSeparator(path, 3); at != std::string::npos; at = files::NextSeparator(path, at + 1))
        CreateDirectoryA(path.substr(0, at).c_str(), nullptr);
    // With isFile the last step is the file's name, so only its parent folders are made.
    if (!isFile) CreateDirectoryA(path.c_str(), nullptr);
}

void RemoveFolder(const std::string& folder) {
    const std::string base = files::WithClosingSeparator(folder);
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((base + "*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = found.cFileName;
            // Skipping these keeps the recursion from climbing into the folder itself or its
            // parent.
            if (name == "." || name == "..") continue;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveFolder(base + name);
            } else {
                // Read-only files refuse deletion, so the attribute is cleared first.
                SetFileAttributesA((base + name).c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA((base + name).c_str());
            }
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    // RemoveDirectoryA only removes an empty folder, so this runs after the contents are gone.
    RemoveDirectoryA(base.c_str());
}

int64_t GetFileSizeOf(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    // A missing or unreadable file reads as 0, the same as an empty one.
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return 0;
    // Joins the high and low 32-bit halves; a 5 GB file has nFileSizeHigh 1.
    return (static_cast<int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// An empty path is accepted and means the list's root.
bool IsSafeRelativePath(const std::string& path) { return path.empty() || files::IsContainedRelativePath(path); }

bool IsSafeFileName(const std::string& name) {
    return !name.empty() && files::FindCharacter(name, "\\/:") == std::string::npos && name != "." && name != ".." &&
           !files::NamesDevice(name);
}

bool IsVersionText(const std::string& text) {
    if (text.empty()) return true;
    // Numbers between single dots: dots of their own ("..", "1..2", a trailing one) would name the
    // folder above, or a folder whose name the system cuts to another one.
    bool afterDigit = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            afterDigit = true;
        } else if (c == '.' && afterDigit) {
            afterDigit = false;
        } else {
            return false;
        }
    }
    // The text must end on a digit: "1.2" passes, while "1.2." fails here, ".1" fails at its first
    // character and "1..2" fails at the second dot.
    return afterDigit;
}

