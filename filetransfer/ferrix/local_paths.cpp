/*
 * Turns a job file's names into its folder, partial, finished and decoding paths, refusing names
 * that could leave the folder; SameFile compares two paths by their system-comparable forms.
 */
#include "local_paths.h"

#include <windows.h>

#include <files/path_parts.h>

namespace ferrix {

bool IsSafeRelativeName(const std::string& name) { return files::IsContainedRelativePath(name); }

bool SameFile(const std::string& a, const std::string& b) {
    const std::wstring first = files::ComparableName(a);
    const std::wstring second = files::ComparableName(b);
    // An empty comparable form, one that could not be made, never matches, so a path that cannot
    // be resolved is never taken for the finished file.
    return !first.empty() && !second.empty() && files::SameComparableName(first, second);
}

bool MakeLocalFilePaths(const FtsFileInfo& file, LocalFilePaths* paths) {
    if (file.LocalPath.empty() || files::HasParentStep(file.LocalPath) || files::HasDeviceStep(file.LocalPath))
        return false;
    if (!IsSafeRelativeName(file.ServerName) || !IsSafeRelativeName(file.LocalName)) return false;
    paths->folder = files::WithClosingSeparator(file.LocalPath);
    paths->finished = paths->folder + file.LocalName;
    paths->decoded = paths->finished + ".decoding";
    // The partial file is deleted at the file's first request: it must never be the file it becomes.
    paths->temporary = paths->folder + file.ServerName + ".dat";
    // Server "readme", local "readme.dat": the partial file would be the finished file itself, so
    // it becomes "readme.part.dat" instead.
    if (SameFile(paths->temporary, paths->finished)) paths->temporary = paths->folder + file.ServerName + ".part.dat";
    return files::StaysInside(paths->folder, paths->temporary) && files::StaysInside(paths->folder, paths->finished) &&
           files::StaysInside(paths->folder, paths->decoded);
}

}  // namespace ferrix
