// What the saves of a job's finished files left when an earlier job was cut short (ended between a
// decoded file's temporary file and its replace): removed at the job's start, before anything is
// fetched, rather than at each file's next save.
#pragma once

#include <atomic>
#include <vector>

#include "ferrix/FtsInterface.h"

namespace ferrix {

// Removes the leftover temporary files of the safe saves of the files' finished files, by the safe
// save's own rule (never one that a save under way holds), logging each with the job id. Each
// folder is listed once and the names found are looked up by the front of the temporary names, so
// that a folder of many files costs one listing. Stops when cancelled is set; never throws.
void RemoveSaveLeftovers(int jobId, const std::vector<FtsFileInfo>& files, const std::atomic<bool>& cancelled);

}  // namespace ferrix
