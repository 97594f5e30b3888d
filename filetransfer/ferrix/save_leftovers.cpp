/*
 * Groups the job's finished files by folder, compared as the system compares names, and collects
 * each folder's temporary-name fronts; then lists each folder's "*.tmp" files once and hands every
 * one whose front was collected to the safe save's removal.
 */
#include "save_leftovers.h"

#include <windows.h>

#include <map>
#include <set>
#include <string>

#include <files/path_parts.h>
#include <files/safe_save.h>

#include "library_state.h"
#include "local_paths.h"

namespace ferrix {

namespace {

// The fronts of the temporary names of the finished files of one folder.
struct FolderFronts {
    std::string folder;  // as the first of its files spells it
    std::set<std::string> fronts;
};

void RemoveIn(int jobId, const FolderFronts& in, const std::atomic<bool>& cancelled) {
    WIN32_FIND_DATAA found;
    // When the listing cannot start, as when nothing matches, the folder is left as it is.
    HANDLE search = FindFirstFileA((in.folder + "*.tmp").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    try {
        do {
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
            const std::string front = files::SaveTemporaryFrontOf(found.cFileName);
            // Names without a front, or with a front that no finished file of this folder owns,
            // are left alone.
            if (front.empty() || in.fronts.count(front) == 0) continue;
            const std::string path = in.folder + found.cFileName;
            // Logged only when the removal happened; the safe save's rule may refuse a file that a
            // save under way holds.
            if (files::RemoveSaveLeftover(path.c_str()))
                WriteLog(FTS_LOG_INFO, "JOBID=%d, 删除上次中断留下的临时文件%s\n", jobId, path.c_str());
        } while (!cancelled && FindNextFileA(search, &found));
    } catch (...) {
    }
    // Reached after any throw in the loop as well, so the search handle is closed either way.
    FindClose(search);
}

}  // namespace

void RemoveSaveLeftovers(int jobId, const std::vector<FtsFileInfo>& files, const std::atomic<bool>& cancelled) {
    try {
        std::map<std::wstring, FolderFronts, files::FileNameLess> folders;
        for (const FtsFileInfo& file : files) {
            if (cancelled) return;
            LocalFilePaths paths;
            if (!MakeLocalFilePaths(file, &paths)) continue;
            const std::string front = files::SaveTemporaryFront(paths.finished.c_str());
            const std::string folder = files::FolderPart(paths.finished);
            const std::wstring comparable = files::ComparableName(folder);
            if (front.empty() || comparable.empty()) continue;
            FolderFronts& in = folders[comparable];
            // The first spelling met is kept for the listing; later spellings of the same folder
            // share its entry.
            if (in.folder.empty()) in.folder = folder;
            in.fronts.insert(front);
        }
        for (const auto& in : folders) {
            if (cancelled) return;
            RemoveIn(jobId, in.second, cancelled);
        }
    } catch (...) {
        // As far as memory allows: each file's own save sweeps what is left.
    }
}

}  // namespace ferrix
