// Where a file of a job lands. Names come from the server's lists, so they are taken only as
// names inside the job's folder: never absolute, never with a drive, ':' or "..", never naming a
// device (COM1, nul.txt), which the system would open in place of a file.
#pragma once

#include <string>

#include "ferrix/FtsInterface.h"

namespace ferrix {

struct LocalFilePaths {
    std::string folder;     // LocalPath with a trailing separator
    std::string temporary;  // folder + ServerName + ".dat": the chunks as received
    std::string finished;   // folder + LocalName
};

// False when LocalPath is empty or holds ".." or a device's name, or when ServerName or LocalName
// is not a safe relative name or would resolve outside the folder.
bool MakeLocalFilePaths(const FtsFileInfo& file, LocalFilePaths* paths);

// A non-empty relative name (sub-folders allowed) without ':', a leading separator, ".." or a
// step naming a device.
bool IsSafeRelativeName(const std::string& name);

// Whether the full form of path lies strictly inside the full form of folder.
bool StaysInside(const std::string& folder, const std::string& path);

// The path as the system tells files apart: its full form (separators, "." steps and a name's
// trailing dots and blanks resolved as the job's opens resolve them) in the wide characters the
// system opens; empty when it has none.
std::wstring ComparableName(const std::string& path);

// Orders comparable names as the file system does: case ignored by the system's own upper-case
// table, one wide character at a time (never a byte of a double-byte character on its own).
struct FileNameLess {
    bool operator()(const std::wstring& a, const std::wstring& b) const;
};

}  // namespace ferrix
