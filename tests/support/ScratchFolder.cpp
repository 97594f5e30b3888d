/*
 * Makes a uniquely named folder under the temporary folder when constructed and removes its whole
 * tree when destroyed. Sub-folders, files and copies go beneath it through MakeFolder, which
 * creates each level of a path in turn.
 */
#include "testsupport/ScratchFolder.h"

#include <windows.h>

#include "files/path_parts.h"
#include "testsupport/Files.h"

namespace testsupport {


ScratchFolder::ScratchFolder(const std::string& prefix) {
    static LONG counter = 0;
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    char suffix[64];
    // Process id, tick count and a process-wide counter keep two folders made in the same
    // millisecond apart, as in prefix-1234-567890-2\.
    wsprintfA(suffix, "-%lu-%lu-%ld\\", GetCurrentProcessId(), GetTickCount(), InterlockedIncrement(&counter));
    m_path = std::string(temp) + prefix + suffix;
    CreateDirectoryA(m_path.c_str(), nullptr);
}

ScratchFolder::~ScratchFolder() { RemoveTree(m_path); }

std::string ScratchFolder::MakeFolder(const std::string& relative) const {
    std::string folder = m_path;
    size_t start = 0;
    while (start < relative.size()) {
        size_t end = files::NextSeparator(relative, start);
        // The last part has no separator after it, and the check below skips empty parts, such as
        // those between doubled separators.
        if (end == std::string::npos) end = relative.size();
        if (end > start) {
            folder += relative.substr(start, end - start) + "\\";
            CreateDirectoryA(folder.c_str(), nullptr);
        }
        start = end + 1;
    }
    return folder;
}

std::string ScratchFolder::WriteFile(const std::string& relative, const std::string& content) const {
    std::string path = MakeFolder(files::FolderPart(relative)) + files::NamePart(relative);
    WriteWholeFile(path, content);
    return path;
}

bool ScratchFolder::CopyIn(const std::string& sourceFolder, const std::string& name, const std::string& folder) const {
    std::string target = folder.empty() ? m_path : folder;
    // The name's sub-folders are made only in this folder, so a folder that is passed in must
    // already hold them.
    if (folder.empty()) MakeFolder(files::FolderPart(name));
    return CopyFileA((sourceFolder + name).c_str(), (target + name).c_str(), FALSE) != 0;
}

bool ScratchFolder::CopyFromBuild(const std::string& name, const std::string& folder) const {
    return CopyIn(ProgramFolder(), name, folder);
}

}  // namespace testsupport
