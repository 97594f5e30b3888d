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

NameClash FindNameClash(const std::vector<FtsFileInfo>& files) {
    std::vector<Landing> landings;
    landings.reserve(files.size());
    for (const FtsFileInfo& file : files) landings.push_back(LandingOf(file));

    // Each finished file and the first file that finishes into it.
    std::map<std::wstring, size_t, files::FileNameLess> finishers;
    for (size_t i = 0; i < files.size(); ++i) {
        if (!landings[i].known) continue;
        auto placed = finishers.emplace(landings[i].finished, i);
        if (!placed.second && !SameSource(files[placed.first->second], files[i])) {
            return Clash(NameClash::kSharedFinishedFile, i, placed.first->second, landings[i].paths.finished);
        }
    }
    for (size_t i = 0; i < files.size(); ++i) {
        if (!landings[i].known) continue;
        for (size_t at = 1; at < landings[i].written.size(); ++at) {
            const std::string& path = landings[i].written[at].path;
            auto finisher = finishers.find(files::ComparableName(path));
            if (finisher != finishers.end()) return Clash(NameClash::kWorkFileIsFinishedFile, i, finisher->second, path);
        }
    }
    // The finished files of each folder, for the safe save's sweep of its stale temporary files.
    std::map<std::wstring, std::vector<size_t>, files::FileNameLess> finishedIn;
    for (size_t i = 0; i < files.size(); ++i) {
        if (landings[i].known) finishedIn[landings[i].written[0].folder].push_back(i);
    }
    for (size_t i = 0; i < files.size(); ++i) {
        if (!landings[i].known) continue;
        for (size_t at = 0; at < landings[i].written.size(); ++at) {
            const Written& written = landings[i].written[at];
            auto neighbours = finishedIn.find(written.folder);
            if (neighbours == finishedIn.end()) continue;
            for (size_t other : neighbours->second) {
                if (other == i && at == 0) continue;
                if (files::IsSaveTemporaryName(landings[other].paths.finished.c_str(), written.diskName.c_str())) {
                    return Clash(NameClash::kSaveTemporaryShape, i, other, written.path);
                }
            }
        }
    }
    return NameClash();
}

}  // namespace ferrix
