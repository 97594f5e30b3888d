// Puts a wholly received file in place: moved from its temporary file, or decoded by the
// compression library or, without it, by lzma.exe; checked against the record's CRC-32 first.
#pragma once

#include "ferrix/FtsInterface.h"
#include "local_paths.h"

namespace ferrix {

// 0 when the finished file is in place; -1 otherwise (logged with the job id). A file that fails
// its decoding or its CRC-32 never reaches the finished path, and leaves what was there as it was;
// a compressed file larger than files::kLargestCompressedFile is refused unread. The partial file
// is left to the caller on failure.
int PutFileInPlace(int jobId, const FtsFileInfo& file, const LocalFilePaths& paths);

}  // namespace ferrix
