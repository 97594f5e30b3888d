/*
 * Provides scratch folders for tests. The constructor makes a folder under the temporary path,
 * named from the process id and a per-process counter. WriteFile stores bytes in it, and the
 * destructor deletes the folder with everything beneath it. ReadWholeFile reads any file back as
 * raw bytes.
 */
#include "TempFolder.h"

#include <windows.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {
// The folder must end in a backslash because names are appended directly. Files are deleted and
// subfolders are emptied recursively before the folder itself is removed; failures are ignored.
void RemoveTree(const std::string& folder) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::string name = found.cFileName;
            // Skipping "." and ".." keeps the recursion from walking into the folder itself or its
            // parent.
            if (name == "." || name == "..") continue;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(folder + name + "\\");
            else
                DeleteFileA((folder + name).c_str());
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    RemoveDirectoryA(folder.c_str());
}
}  // namespace

TempFolder::TempFolder() {
    char base[MAX_PATH] = {};
    GetTempPathA(sizeof base, base);
    // The static counter keeps several folders within one process apart, and the process id keeps
    // test processes that run at the same time apart.
    static int counter = 0;
    char name[64];
    std::snprintf(name, sizeof name, "外壳测试_%lu_%d\\", GetCurrentProcessId(), ++counter);
    m_path = std::string(base) + name;
    CreateDirectoryA(m_path.c_str(), nullptr);
}

TempFolder::~TempFolder() { RemoveTree(m_path); }

std::string TempFolder::WriteFile(const char* name, const std::string& content) const {
    std::string path = m_path + name;
    // Binary mode writes the bytes unchanged, with no CRLF translation.
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}
