// Whether the files of a job can be fetched without one destroying a finished file: a file's
// partial download is deleted at its first request and grows chunk by chunk, lzma.exe decodes
// into a file of its own that is deleted when the decoding fails, and a safe save of a finished
// file, as the job's start does, removes stale files shaped like its own temporary files. None of
// those may be a file the job finishes, and two files must not finish into one name with
// different bytes.
#pragma once

#include <stddef.h>

#include <atomic>
#include <string>
#include <vector>

#include "ferrix/FtsInterface.h"

namespace ferrix {

struct NameClash {
    enum Kind {
        kNone,
        kWorkFileIsFinishedFile,  // file's partial file or decoding target is other's finished file
        kSharedFinishedFile,      // file and an earlier other finish into one file from different sources
        kSaveTemporaryShape,      // a file of file's is named like a temporary file of other's save
    };
    Kind kind = kNone;
    size_t file = 0;
    size_t other = 0;
    std::string path;  // the file of file's that is in the way
};

// The first clash among the files (kNone when there is none), names compared as the system
// compares them. Files whose names are refused anyway (outside their folder, devices) take no
// part: they fail before anything of theirs is touched. Its cost grows with n log n of the files.
// cancelled is looked at all along, so that a cancel ends the check of a long list at once: false
// when it was set before the check could tell.
bool FindNameClash(const std::vector<FtsFileInfo>& files, const std::atomic<bool>& cancelled, NameClash* clash);

}  // namespace ferrix
