// Whether the files of a job can be fetched without one destroying a finished file: a file's
// partial download is deleted at its first request and grows chunk by chunk, so it must never be
// a file the job finishes, its own or another's, and two files must not finish into one name
// with different bytes.
#pragma once

#include <stddef.h>

#include <vector>

#include "ferrix/FtsInterface.h"

namespace ferrix {

struct NameClash {
    enum Kind {
        kNone,
        kOwnFinishedFile,      // file's partial file is its own finished file
        kOtherFinishedFile,    // file's partial file is other's finished file
        kSharedFinishedFile,   // file and an earlier other finish into one file from different sources
    };
    Kind kind = kNone;
    size_t file = 0;
    size_t other = 0;
};

// The first clash among the files, names compared as the system compares them. Files whose names
// are refused anyway (outside their folder, devices) take no part: they fail before anything of
// theirs is touched.
NameClash FindNameClash(const std::vector<FtsFileInfo>& files);

}  // namespace ferrix
