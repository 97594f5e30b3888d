#include "local_paths.h"

#include <windows.h>

#include <files/path_parts.h>

namespace ferrix {

bool IsSafeRelativeName(const std::string& name) { return files::IsContainedRelativePath(name); }

bool MakeLocalFilePaths(const FtsFileInfo& file, LocalFilePaths* paths) {
    if (file.LocalPath.empty() || files::HasParentStep(file.LocalPath) || files::HasDeviceStep(file.LocalPath))
        return false;
    if (!IsSafeRelativeName(file.ServerName) || !IsSafeRelativeName(file.LocalName)) return false;
    paths->folder = files::WithClosingSeparator(file.LocalPath);
    paths->temporary = paths->folder + file.ServerName + ".dat";
    paths->finished = paths->folder + file.LocalName;
    return files::StaysInside(paths->folder, paths->temporary) && files::StaysInside(paths->folder, paths->finished);
}

}  // namespace ferrix
