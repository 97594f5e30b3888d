#include "name_clashes.h"

#include <map>
#include <string>

#include <files/path_parts.h>

#include "local_paths.h"

namespace ferrix {

namespace {

struct Landing {
    bool known = false;
    std::wstring temporary;
    std::wstring finished;
};

Landing LandingOf(const FtsFileInfo& file) {
    Landing landing;
    LocalFilePaths paths;
    if (!MakeLocalFilePaths(file, &paths)) return landing;
    landing.temporary = files::ComparableName(paths.temporary);
    landing.finished = files::ComparableName(paths.finished);
    landing.known = !landing.temporary.empty() && !landing.finished.empty();
    return landing;
}

// Two records that fetch the same server file the same way leave the same bytes: a list that
// names a file twice is fetched twice, and its finished file is right either way.
bool SameSource(const FtsFileInfo& a, const FtsFileInfo& b) {
    return a.ServerPath == b.ServerPath && a.ServerName == b.ServerName && a.IsCompress == b.IsCompress &&
           a.CRC == b.CRC;
}

}  // namespace

NameClash FindNameClash(const std::vector<FtsFileInfo>& files) {
    NameClash clash;
    std::vector<Landing> landings;
    landings.reserve(files.size());
    for (const FtsFileInfo& file : files) landings.push_back(LandingOf(file));

    // Each finished file and the first file that finishes into it.
    std::map<std::wstring, size_t, files::FileNameLess> finishers;
    for (size_t i = 0; i < files.size(); ++i) {
        if (!landings[i].known) continue;
        auto placed = finishers.emplace(landings[i].finished, i);
        if (!placed.second && !SameSource(files[placed.first->second], files[i])) {
            clash.kind = NameClash::kSharedFinishedFile;
            clash.file = i;
            clash.other = placed.first->second;
            return clash;
        }
    }
    for (size_t i = 0; i < files.size(); ++i) {
        if (!landings[i].known) continue;
        auto finisher = finishers.find(landings[i].temporary);
        if (finisher == finishers.end()) continue;
        clash.kind = finisher->second == i ? NameClash::kOwnFinishedFile : NameClash::kOtherFinishedFile;
        clash.file = i;
        clash.other = finisher->second;
        return clash;
    }
    return clash;
}

}  // namespace ferrix
