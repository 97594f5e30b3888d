#include "local_paths.h"

#include <windows.h>

#include <vector>

namespace ferrix {

namespace {

bool IsSeparator(char ch) { return ch == '\\' || ch == '/'; }

// Offsets of the separators of a path in the ANSI code page: a double-byte character's trail
// byte may equal '\\' and is no separator.
std::vector<size_t> SeparatorOffsets(const std::string& path) {
    std::vector<size_t> offsets;
    for (size_t at = 0; at < path.size(); ++at) {
        if (IsDBCSLeadByte(static_cast<BYTE>(path[at])) && at + 1 < path.size()) {
            ++at;
        } else if (IsSeparator(path[at])) {
            offsets.push_back(at);
        }
    }
    return offsets;
}

bool EndsWithSeparator(const std::string& path) {
    std::vector<size_t> offsets = SeparatorOffsets(path);
    return !offsets.empty() && offsets.back() + 1 == path.size();
}

// Whether any component of the path, between separators, is "..".
bool HasParentStep(const std::string& path) {
    size_t start = 0;
    std::vector<size_t> ends = SeparatorOffsets(path);
    ends.push_back(path.size());
    for (size_t end : ends) {
        if (end - start == 2 && path.compare(start, 2, "..") == 0) return true;
        start = end + 1;
    }
    return false;
}

std::string FullPath(const std::string& path) {
    char buffer[MAX_PATH * 2];
    DWORD length = GetFullPathNameA(path.c_str(), sizeof buffer, buffer, nullptr);
    if (length == 0 || length >= sizeof buffer) return std::string();
    return std::string(buffer, length);
}

}  // namespace

bool IsSafeRelativeName(const std::string& name) {
    if (name.empty() || IsSeparator(name[0])) return false;
    if (name.find(':') != std::string::npos) return false;
    return !HasParentStep(name);
}

bool StaysInside(const std::string& folder, const std::string& path) {
    std::string fullFolder = FullPath(folder);
    std::string fullPath = FullPath(path);
    if (fullFolder.empty() || fullPath.empty()) return false;
    if (!EndsWithSeparator(fullFolder)) fullFolder += '\\';
    return fullPath.size() > fullFolder.size() &&
           fullPath.compare(0, fullFolder.size(), fullFolder) == 0;
}

bool MakeLocalFilePaths(const FtsFileInfo& file, LocalFilePaths* paths) {
    if (file.LocalPath.empty() || HasParentStep(file.LocalPath)) return false;
    if (!IsSafeRelativeName(file.ServerName) || !IsSafeRelativeName(file.LocalName)) return false;
    paths->folder = file.LocalPath;
    if (!EndsWithSeparator(paths->folder)) paths->folder += '\\';
    paths->temporary = paths->folder + file.ServerName + ".dat";
    paths->finished = paths->folder + file.LocalName;
    return StaysInside(paths->folder, paths->temporary) && StaysInside(paths->folder, paths->finished);
}

}  // namespace ferrix
