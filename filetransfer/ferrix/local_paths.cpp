#include "local_paths.h"

#include <windows.h>

#include <files/path_parts.h>

namespace ferrix {

namespace {

std::string FullPath(const std::string& path) {
    char buffer[MAX_PATH * 2];
    DWORD length = GetFullPathNameA(path.c_str(), sizeof buffer, buffer, nullptr);
    if (length == 0 || length >= sizeof buffer) return std::string();
    return std::string(buffer, length);
}

}  // namespace

bool IsSafeRelativeName(const std::string& name) { return files::IsContainedRelativePath(name); }

bool StaysInside(const std::string& folder, const std::string& path) {
    const std::string fullFolder = files::WithClosingSeparator(FullPath(folder));
    const std::string fullPath = FullPath(path);
    if (fullFolder.empty() || fullPath.empty()) return false;
    return fullPath.size() > fullFolder.size() &&
           fullPath.compare(0, fullFolder.size(), fullFolder) == 0;
}

std::wstring ComparableName(const std::string& path) {
    const std::string full = FullPath(path);
    return full.empty() ? std::wstring() : files::WideOfAnsi(full);
}

bool FileNameLess::operator()(const std::wstring& a, const std::wstring& b) const {
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
           CSTR_LESS_THAN;
}

bool MakeLocalFilePaths(const FtsFileInfo& file, LocalFilePaths* paths) {
    if (file.LocalPath.empty() || files::HasParentStep(file.LocalPath) || files::HasDeviceStep(file.LocalPath))
        return false;
    if (!IsSafeRelativeName(file.ServerName) || !IsSafeRelativeName(file.LocalName)) return false;
    paths->folder = files::WithClosingSeparator(file.LocalPath);
    paths->temporary = paths->folder + file.ServerName + ".dat";
    paths->finished = paths->folder + file.LocalName;
    return StaysInside(paths->folder, paths->temporary) && StaysInside(paths->folder, paths->finished);
}

}  // namespace ferrix
