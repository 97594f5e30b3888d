#include "name_clashes.h"

#include <map>

#include <files/path_parts.h>
#include <files/safe_save.h>

#include "local_paths.h"

namespace ferrix {

namespace {

// A file a job writes, as the system names it: its folder to compare, its name on the disk.
struct Written {
    std::string path;       // as the job spells it
    std::wstring folder;    // comparable
    std::string diskName;   // the name part of its full form
};

struct Landing {
    bool known = false;
    LocalFilePaths paths;
    std::wstring finished;            // comparable
    std::vector<Written> written;     // the finished file first, then the files it is made in
};

// Finished files of one folder by the front of their saves' temporary names, in job order.
using SaveFronts = std::map<std::string, std::vector<size_t>>;

bool Describe(const std::string& path, Written* written) {
    const std::string full = files::FullPath(path);
    if (full.empty()) return false;
    written->path = path;
    written->folder = files::ComparableName(files::FolderPart(full));
    written->diskName = files::NamePart(full);
    return !written->folder.empty() && !written->diskName.empty();
}

Landing LandingOf(const FtsFileInfo& file) {
    Landing landing;
    if (!MakeLocalFilePaths(file, &landing.paths)) return landing;
    landing.finished = files::ComparableName(landing.paths.finished);
    std::vector<std::string> paths = {landing.paths.finished, landing.paths.temporary};
    if (file.IsCompress) paths.push_back(landing.paths.decoded);
    for (const std::string& path : paths) {
        Written written;
        if (!Describe(path, &written)) return landing;
        landing.written.push_back(written);
    }
    landing.known = !landing.finished.empty();
    return landing;
}

// Two records that fetch the same server file the same way leave the same bytes: a list that
// names a file twice is fetched twice, and its finished file is right either way.
bool SameSource(const FtsFileInfo& a, const FtsFileInfo& b) {
    return a.ServerPath == b.ServerPath && a.ServerName == b.ServerName && a.IsCompress == b.IsCompress &&
           a.CRC == b.CRC;
}

NameClash Clash(NameClash::Kind kind, size_t file, size_t other, const std::string& path) {
    NameClash clash;
    clash.kind = kind;
    clash.file = file;
    clash.other = other;
    clash.path = path;
    return clash;
}

}  // namespace

bool FindNameClash(const std::vector<FtsFileInfo>& files, const std::atomic<bool>& cancelled, NameClash* clash) {
    *clash = NameClash();
    std::vector<Landing> landings;
    landings.reserve(files.size());
    for (const FtsFileInfo& file : files) {
        if (cancelled) return false;
        landings.push_back(LandingOf(file));
    }

    // Each finished file and the first file that finishes into it.
    std::map<std::wstring, size_t, files::FileNameLess> finishers;
    for (size_t i = 0; i < files.size(); ++i) {
        if (cancelled) return false;
        if (!landings[i].known) continue;
        auto placed = finishers.emplace(landings[i].finished, i);
        if (!placed.second && !SameSource(files[placed.first->second], files[i])) {
            *clash = Clash(NameClash::kSharedFinishedFile, i, placed.first->second, landings[i].paths.finished);
            return true;
        }
    }
    for (size_t i = 0; i < files.size(); ++i) {
        if (cancelled) return false;
        if (!landings[i].known) continue;
        for (size_t at = 1; at < landings[i].written.size(); ++at) {
            const std::string& path = landings[i].written[at].path;
            auto finisher = finishers.find(files::ComparableName(path));
            if (finisher != finishers.end()) {
                *clash = Clash(NameClash::kWorkFileIsFinishedFile, i, finisher->second, path);
                return true;
            }
        }
    }
    // The safe save of a finished file sweeps stale files named like its temporary files. Those
    // names are made of a front of the file's name, so the finished files of each folder are
    // indexed by that front and every written name asks for its own: a folder of many files
    // costs no more than looking each of them up.
    std::map<std::wstring, SaveFronts, files::FileNameLess> frontsIn;
    for (size_t i = 0; i < files.size(); ++i) {
        if (cancelled) return false;
        if (!landings[i].known) continue;
        const std::string front = files::SaveTemporaryFront(landings[i].paths.finished.c_str());
        if (!front.empty()) frontsIn[landings[i].written[0].folder][front].push_back(i);
    }
    for (size_t i = 0; i < files.size(); ++i) {
        if (cancelled) return false;
        if (!landings[i].known) continue;
        for (size_t at = 0; at < landings[i].written.size(); ++at) {
            const Written& written = landings[i].written[at];
            const std::string front = files::SaveTemporaryFrontOf(written.diskName.c_str());
            if (front.empty()) continue;
            auto folder = frontsIn.find(written.folder);
            if (folder == frontsIn.end()) continue;
            auto savers = folder->second.find(front);
            if (savers == folder->second.end()) continue;
            // In job order, so that the first clash is the one the list meets first.
            for (size_t other : savers->second) {
                if (other == i && at == 0) continue;
                *clash = Clash(NameClash::kSaveTemporaryShape, i, other, written.path);
                return true;
            }
        }
    }
    return true;
}

}  // namespace ferrix
