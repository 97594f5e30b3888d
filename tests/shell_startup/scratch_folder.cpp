/*
 * Test helpers for reading, writing and checking files, plus a scratch folder. The constructor
 * creates a uniquely named folder under the temporary folder, MakeFolder and CopyIn fill it, and
 * the destructor deletes it with everything below it through RemoveTree. Every folder path kept or
 * returned ends in a backslash, so callers append file names directly.
 */
#include "scratch_folder.h"

#include <windows.h>

#include <fstream>
#include <sstream>

namespace shelltest {

namespace {

// Takes a folder path with a trailing backslash and works depth first. Each file has its
// attributes reset to normal, because DeleteFileA fails on read-only files. The folder itself is
// removed last, once it is empty.
void RemoveTree(const std::string& folder) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::string name = found.cFileName;
            if (name == "." || name == "..") continue;
            std::string path = folder + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(path + "\\");
            } else {
                SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(path.c_str());
            }
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    RemoveDirectoryA(folder.c_str());
}

}  // namespace

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

bool WriteWholeFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    return static_cast<bool>(out);
}

bool FileExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::string ProgramFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string file = path;
    // find_last_of keeps the backslash by adding 1; with no backslash, npos + 1 wraps to 0 and the
    // result is "".
    return file.substr(0, file.find_last_of('\\') + 1);
}

ScratchFolder::ScratchFolder() {
    static unsigned counter = 0;
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    char name[96];
    // Process id, tick count and a per-process counter keep two folders made within the same tick
    // from sharing a name.
    wsprintfA(name, "shelltest-%lu-%lu-%u\\", GetCurrentProcessId(), GetTickCount(), ++counter);
    path_ = std::string(temp) + name;
    CreateDirectoryA(path_.c_str(), nullptr);
}

ScratchFolder::~ScratchFolder() { RemoveTree(path_); }

std::string ScratchFolder::MakeFolder(const std::string& relative) const {
    std::string folder = path_;
    size_t start = 0;
    // Each backslash-separated part is created in turn: "a\b" creates path_+"a\" and then
    // path_+"a\b\". A trailing backslash adds nothing, and "" returns path_ unchanged.
    while (start < relative.size()) {
        size_t end = relative.find('\\', start);
        if (end == std::string::npos) end = relative.size();
        folder += relative.substr(start, end - start) + "\\";
        CreateDirectoryA(folder.c_str(), nullptr);
        start = end + 1;
    }
    return folder;
}

bool ScratchFolder::CopyIn(const std::string& sourceFolder, const std::string& name) const {
    return CopyFileA((sourceFolder + name).c_str(), (path_ + name).c_str(), FALSE) != 0;
}

}  // namespace shelltest
